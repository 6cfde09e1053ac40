#pragma once
// The stored graphics choice and what it does to the renderer.
//
// The preferences store keeps the settings panel's choice under "quality"
// (0 high, 1 medium, 2 low; default 0, any other value counts as high). The
// renderer counts its levels the other way round (0 low .. 2 high); see
// QualitySettings for what each level draws.
namespace orv {

class QualityChoice {
 public:
  static constexpr const char* kPrefKey = "quality";
  static constexpr int kHigh = 0;
  static constexpr int kMedium = 1;
  static constexpr int kLow = 2;

  // 1 medium, 2 low; 0 and every other value high.
  static int Normalized(int stored);
  // The renderer's level for a stored choice.
  static int RendererLevel(int stored);
  // Sets the renderer's level from a stored choice.
  static void Apply(int stored);
};

}  // namespace orv
