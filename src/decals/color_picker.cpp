#include "decals/color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace orv {

Color ColorPicker::HSV(float h, float s, float v) {
  h = h - std::floor(h);
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h * 6) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, 1};
}

void ColorPicker::ToHSV(Color c, float& h, float& s, float& v) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == c.r)
    h = std::fmod((c.g - c.b) / d, 6.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  h /= 6;
  if (h < 0) h += 1;
}

float ColorPicker::h() const { return sliderH ? sliderH->value() : 0; }
float ColorPicker::s() const { return sliderS ? sliderS->value() : 0; }
float ColorPicker::v() const { return sliderV ? sliderV->value() : 1; }

void ColorPicker::Start() {
  if (hooked_) return;
  hooked_ = true;
  Ref<ColorPicker> self(this);
  auto hook = [&](Ref<Slider>& slider, void (ColorPicker::*fn)(float)) {
    if (slider)
      slider->onValueChanged.AddListener([self, fn](float x) {
        if (ColorPicker* p = self.get()) (p->*fn)(x);
      });
  };
  hook(sliderH, &ColorPicker::HueChanged);
  hook(sliderS, &ColorPicker::SaturationChanged);
  hook(sliderV, &ColorPicker::ValueChanged);
}

void ColorPicker::SetCurrentColor(Color c) {
  Start();  // the sliders must be heard even before the first frame
  currentColor_ = c;
  float hh, ss, vv;
  ToHSV(c, hh, ss, vv);
  if (sliderH) sliderH->SetValue(hh);
  if (sliderS) sliderS->SetValue(ss);
  if (sliderV) sliderV->SetValue(vv);
}

void ColorPicker::HueChanged(float hh) {
  if (backgroundS1) backgroundS1->color = HSV(hh, 0, v());
  if (backgroundS2) backgroundS2->color = HSV(hh, 1, v());
  if (backgroundV2) backgroundV2->color = HSV(hh, s(), 1);
  Changed();
}

void ColorPicker::SaturationChanged(float ss) {
  if (backgroundV2) backgroundV2->color = HSV(h(), ss, 1);
  Changed();
}

void ColorPicker::ValueChanged(float vv) {
  if (backgroundS1) backgroundS1->color = HSV(h(), 0, vv);
  if (backgroundS2) backgroundS2->color = HSV(h(), 1, vv);
  Changed();
}

void ColorPicker::Changed() {
  currentColor_ = HSV(h(), s(), v());
  onColorChanged.Invoke(currentColor_);
}

}  // namespace orv
