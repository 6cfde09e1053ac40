#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

TEST(Options, ParseTheDriverFlagsAndRejectBadOnes) {
  const char* good[] = {"orvane",   "--headless", "--data-dir", "/tmp/x", "--scene", "Demo",
                        "--frames", "10",         "--fixed-dt", "0.02",   "--seed",  "3",
                        "--script", "s.json",     "--dump",     "d.json"};
  std::string err;
  auto o = ParseOptions(16, const_cast<char**>(good), &err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "Demo");
  EXPECT_EQ(o->frames, 10);
  EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
  EXPECT_EQ(o->seed, 3u);
  const std::vector<std::vector<const char*>> bad = {{"orvane", "--frames"},
                                                     {"orvane", "--frames", "-1"},
                                                     {"orvane", "--fixed-dt", "0"},
                                                     {"orvane", "--bogus"},
                                                     {"orvane", "--server", "nohostport"}};
  for (auto args : bad)
    EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), &err))
        << args[1];
}

}  // namespace
}  // namespace orv
