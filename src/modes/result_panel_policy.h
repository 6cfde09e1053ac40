#pragma once
// How each level mode ends a run on screen: how far the background dims and
// how often an interstitial ad follows, on success and on failure.
namespace orv {

enum class LevelMode { Parking, Slalom, Drift, Stunt };

struct ResultPanelPolicy {
  // An interstitial chance: never, always, or one draw of {0, .., n-1} that
  // must come out as 1 (n = 2 is one half, n = 3 one third).
  struct Chance {
    int draws = 0;  // 0 never, 1 always
    bool Draw() const;
  };

  float dimSuccess = 0.8f;
  float dimFailure = 0.8f;
  float dimContinueOffer = 0.8f;
  Chance interstitialOnSuccess;
  Chance interstitialOnFailure;

  static ResultPanelPolicy For(LevelMode mode);
};

}  // namespace orv
