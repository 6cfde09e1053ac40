# Shared helpers for the project's CMake files.

# ORV_PARTS limits the build to some parts ("core;net"), so work on one part
# is not held up by another; "all" builds everything.
set(ORV_PARTS "all" CACHE STRING "Parts to build: all, or a list such as core;net")

# orv_subdir(dir [PART name]): adds dir when it has a CMakeLists.txt and its
# part is selected.
function(orv_subdir dir)
  cmake_parse_arguments(A "" "PART" "" ${ARGN})
  if(A_PART AND NOT ORV_PARTS STREQUAL "all" AND NOT A_PART IN_LIST ORV_PARTS)
    return()
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Warnings and sanitizers for one of our own targets.
function(orv_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                         -Wno-missing-field-initializers)
  if(ORV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ORV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# orv_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(orv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  orv_target_options(${name})
  if(ORV_SANITIZE)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# orv_test(name SOURCES ... LIBS ...): one GoogleTest executable, its cases
# discovered by CTest. Tests run from the source tree so assets/ resolves.
function(orv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  orv_target_options(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# orv_bench(name SOURCES ... LIBS ...): a Google Benchmark executable.
function(orv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  orv_target_options(${name})
endfunction()
