#pragma once
// An HSV colour picker of three sliders (hue, saturation, value, each 0..1)
// whose track images show the colours a slider would give.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event.h"

namespace orv {

class Image;
class Slider;

class ColorPicker : public Component {
 public:
  Ref<Slider> sliderH, sliderS, sliderV;
  // S1 / S2: the saturation track's ends; V2: the value track's bright end.
  // V1 (the dark end) is never tinted.
  Ref<Image> backgroundS1, backgroundS2, backgroundV1, backgroundV2;
  UIEvent<Color> onColorChanged;

  const Color& currentColor() const { return currentColor_; }
  // Sets the sliders to the colour's hue, saturation and value, in that order.
  void SetCurrentColor(Color c);

  // Hue as a fraction of the circle.
  static Color HSV(float h, float s, float v);
  static void ToHSV(Color c, float& h, float& s, float& v);

  void Start() override;

 private:
  void HueChanged(float h);
  void SaturationChanged(float s);
  void ValueChanged(float v);
  void Changed();
  float h() const;
  float s() const;
  float v() const;
  Color currentColor_ = Color::white();
  bool hooked_ = false;
};

}  // namespace orv
