#include "platform/core/object.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<int>(0)), id_(g_nextId++) {}
Object::~Object() = default;

}  // namespace orv
