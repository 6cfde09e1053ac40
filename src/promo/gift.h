#pragma once
// The menu's gift panel: four buttons open the game's social pages and its
// store page; the first visit through each pays a one-time gift a moment after
// the link opens, and its tick stays for good.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orv {

class GameObject;

class Gift : public Component {
 public:
  static constexpr int kReward = 3000;
  static constexpr float kRewardDelay = 1.5f;
  // Preference names, in the order of the buttons and the ticks.
  static constexpr std::array<const char*, 4> kPrefs = {"facebook", "instagram", "youtube", "rate"};

  std::array<Ref<GameObject>, 4> ticks;  // Facebook, Instagram, YouTube, rate
  std::string facebook, instagram, youtube, rateLink;

  void Start() override;

  void Facebook() { Visit(0, facebook); }
  void Instagram() { Visit(1, instagram); }
  void Youtube() { Visit(2, youtube); }
  void Rate() { Visit(3, rateLink); }

  static void RegisterOps();

 private:
  void Visit(int i, const std::string& url);
  Routine PayLater(int i);
};

}  // namespace orv
