#pragma once
// What the local ad provider serves and how it behaves: its settings (fill
// rate, load latency, countdowns) and its creatives, read from one JSON file
// (assets/ads/ads.json).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace orv {

struct LocalAdSettings {
  float fillRate = 1;             // share of loads answered with an ad, 0..1
  float loadLatency = 1;          // unscaled seconds before a load is answered
  float initLatency = 0.25f;      // unscaled seconds before initialisation is reported
  float displayFailRate = 0;      // share of shows that fail to display, 0..1
  float interstitialSeconds = 5;  // countdown before an interstitial can be closed
  float rewardedSeconds = 15;     // countdown that earns the reward
  std::string rewardLabel = "reward";
  int rewardAmount = 1;
  double revenuePerImpression = 0.002;
  std::uint32_t seed = 1;  // of the fill and display draws
};

struct LocalAdCreative {
  std::string id;
  std::string title;
  std::string body;
  std::string action;  // label of the call-to-action button
  Color background{0.10f, 0.13f, 0.20f, 1};
  Color accent{0.98f, 0.62f, 0.16f, 1};
  Color text{0.96f, 0.97f, 1.0f, 1};
};

class LocalAdCatalogue {
 public:
  LocalAdSettings settings;
  std::vector<LocalAdCreative> creatives;

  // Reads the file; a missing or damaged one logs why and gives Default().
  static LocalAdCatalogue Load(const std::string& path);
  // Nullopt (with `error` set) when the text is not a valid catalogue.
  static std::optional<LocalAdCatalogue> Parse(const std::string& jsonText, std::string* error);
  // The settings' defaults and one built-in creative.
  static LocalAdCatalogue Default();
};

// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<Color> ParseHexColor(const std::string& hex);

}  // namespace orv
