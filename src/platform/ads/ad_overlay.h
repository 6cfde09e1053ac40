#pragma once
// The full-screen ad the local provider shows: a shade over the whole game, a
// rounded panel with the creative, and a countdown on unscaled time (so a
// paused game still runs it). The close button appears once the countdown has
// run out; for a rewarded ad that is also the moment the reward is earned.
#include <functional>

#include "platform/ads/ad_types.h"
#include "platform/ads/local_ad_catalogue.h"
#include "platform/core/component.h"

namespace orv {

class Image;
class Text;

class AdOverlay : public Component {
 public:
  // Above every canvas of the game.
  static constexpr int kSortingOrder = 32000;
  static constexpr const char* kCloseOperation = "Ads.CloseAd";

  // Builds the overlay as a root canvas that survives scene loads while shown.
  static AdOverlay* Create(const LocalAdCreative& creative, AdFormat format, float seconds);
  // Binds "Ads.CloseAd" (the close button) to the live overlay.
  static void RegisterOperations();

  std::function<void()> onCountdownComplete;
  std::function<void()> onClose;
  std::function<void()> onClick;

  void Update() override;
  // The close button: does nothing until the countdown has run out.
  void Close();
  // The call to action.
  void Click();
  // Stops every callback; they may be running, so they are kept, not cleared.
  void Detach() { detached_ = true; }

  AdFormat format() const { return format_; }
  float remaining() const { return remaining_; }
  bool countdownComplete() const { return complete_; }
  GameObject* closeButton() const { return closeButton_; }
  Text* countdownText() const { return countdownText_; }

 private:
  void ShowRemaining();

  AdFormat format_ = AdFormat::Interstitial;
  float seconds_ = 0;
  float remaining_ = 0;
  bool complete_ = false;
  bool closed_ = false;
  bool detached_ = false;
  GameObject* countdown_ = nullptr;
  Text* countdownText_ = nullptr;
  Image* progress_ = nullptr;
  GameObject* closeButton_ = nullptr;
};

}  // namespace orv
