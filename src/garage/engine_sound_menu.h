#pragma once
// The garage's engine-sound panel: every pack can be heard on a revving engine
// standing still; an owned or rented pack is fitted at once, another one can be
// bought with money or rented for this visit by a rewarded ad.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class Button;
class EngineSoundSource;
class GameObject;
class Image;
class RevSimulator;
class Slider;
class Text;
class Transform;

class EngineSoundMenu : public Component {
 public:
  static inline Ref<EngineSoundMenu> instance;
  static constexpr Color kSelectedColor{255 / 255.0f, 190 / 255.0f, 0, 1};
  static constexpr float kMaxCarSpeed = 250;

  std::vector<EngineSoundSource*> allChildren;  // found at start, pack number = position
  Ref<GameObject> gasPedalButton;               // carries the rev simulator
  Slider* rpmSlider = nullptr;
  std::vector<Image*> carSoundButtons;
  std::vector<Ref<GameObject>> carSoundLocks, carSoundTicks;
  Button* rentButton = nullptr;
  Button* buyButton = nullptr;
  Text* priceText = nullptr;
  Transform* RPMNeedle = nullptr;  // optional
  int currentSoundpackID = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ChangeCarSound(int a);
  void RentES();
  void BuyES();
  // The shown pack's pedal follows an authored toggle.
  void UpdateGasPedal(bool toggle);

  RevSimulator* revSimulator() const { return rev_; }
  static void RegisterOps();

 private:
  bool Owned(int a) const;
  int Price(int a) const;
  void ShowOwned(int a);
  void SetBuyRentActive(bool active);
  void OnRentGranted();
  void OnRentFailed();
  void UnsubscribeRent();
  RevSimulator* rev_ = nullptr;
};

}  // namespace orv
