#include "platform/ads/local_ad_catalogue.h"

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv::testing {
namespace {

TEST(LocalAdCatalogue, TheShippedCatalogueParsesWithItsCreatives) {
  auto text = Files::ReadAll("assets/ads/ads.json");
  ASSERT_TRUE(text) << "tests run from the source tree";
  std::string error;
  auto cat = LocalAdCatalogue::Parse(*text, &error);
  ASSERT_TRUE(cat) << error;
  ASSERT_GE(cat->creatives.size(), 2u);
  for (const LocalAdCreative& c : cat->creatives) {
    EXPECT_FALSE(c.id.empty());
    EXPECT_FALSE(c.action.empty()) << c.id;
  }
  EXPECT_GT(cat->settings.fillRate, 0);
  EXPECT_LE(cat->settings.fillRate, 1);
}

TEST(LocalAdCatalogue, ReadsSettingsAndColours) {
  auto cat = LocalAdCatalogue::Parse(
      R"({"settings": {"fillRate": 0.25, "loadLatency": 3, "rewardedSeconds": 9, "seed": 4},
          "ads": [{"id": "a", "title": "A", "background": "#FF000080"}]})",
      nullptr);
  ASSERT_TRUE(cat);
  EXPECT_FLOAT_EQ(cat->settings.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(cat->settings.loadLatency, 3);
  EXPECT_FLOAT_EQ(cat->settings.rewardedSeconds, 9);
  EXPECT_EQ(cat->settings.seed, 4u);
  EXPECT_FLOAT_EQ(cat->settings.interstitialSeconds, LocalAdSettings{}.interstitialSeconds);
  ASSERT_EQ(cat->creatives.size(), 1u);
  EXPECT_FLOAT_EQ(cat->creatives[0].background.r, 1);
  EXPECT_FLOAT_EQ(cat->creatives[0].background.g, 0);
  EXPECT_NEAR(cat->creatives[0].background.a, 128 / 255.0f, 1e-6);
}

TEST(LocalAdCatalogue, RejectsDamagedText) {
  const struct {
    const char* json;
    const char* errorMentions;
  } cases[] = {
      {"not json", "JSON"},
      {"[1, 2]", "JSON"},
      {R"({"settings": {"fillRate": 1.5}})", "fillRate"},
      {R"({"settings": {"loadLatency": -1}})", "loadLatency"},
      {R"({"settings": {"rewardedSeconds": "long"}})", "rewardedSeconds"},
      {R"({"settings": {"seed": -3}})", "seed"},
      {R"({"ads": {"id": "a"}})", "ads"},
      {R"({"ads": [{"title": "no id"}]})", "id"},
      {R"({"ads": [{"id": "a", "title": "A", "accent": "#12345"}]})", "accent"},
      {R"({"ads": [{"id": "a", "title": "A", "accent": "#GG0000"}]})", "accent"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LocalAdCatalogue::Parse(c.json, &error)) << c.json;
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(LocalAdCatalogue, AMissingFileFallsBackToTheBuiltInAdWithALogLine) {
  LogCapture log;
  LocalAdCatalogue cat = LocalAdCatalogue::Load("/nonexistent/ads.json");
  EXPECT_EQ(cat.creatives.size(), 1u);
  EXPECT_TRUE(log.Contains("no ad catalogue"));
}

}  // namespace
}  // namespace orv::testing
