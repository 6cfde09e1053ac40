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
  // The strict number rules still take every good value, up to the limits.
  const char* edge[] = {"orvane",         "--seed",     "18446744073709551615", "--frames",
                        "0",              "--size",     "8192x64",              "--server",
                        "10.0.0.2:65535", "--fixed-dt", "1"};
  o = ParseOptions(11, const_cast<char**>(edge), &err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->frames, 0);
  EXPECT_EQ(o->width, 8192);
  EXPECT_EQ(o->height, 64);
  EXPECT_EQ(o->server, "10.0.0.2:65535");
  EXPECT_EQ(WholeNumber("-7", -10, 10), -7);
  EXPECT_EQ(WholeNumber("+7", -10, 10), std::nullopt);
  EXPECT_EQ(WholeNumber(" 7", -10, 10), std::nullopt);
  EXPECT_EQ(WholeNumber("11", -10, 10), std::nullopt);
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
