#pragma once
// The UI of one frame as textured, coloured triangles in canvas units (origin
// lower left, y up), drawn after every camera, in submission order. Quads that
// share a texture and clip rectangle join one batch (one draw call).
#include <cstdint>
#include "platform/ui/ui_types.h"
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/rect.h"
#include "platform/render/sprite.h"
#include "platform/render/text_style.h"
#include "platform/render/texture.h"

namespace orv {


// Where a fill starts, per method.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;  // Horizontal
inline constexpr int Bottom = 0, Top = 1;  // Vertical
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;  // Radial360
}  // namespace FillOrigin

struct UiImage {
  Rect rect;
  Color color = Color::white();
  // Either a sprite, or a bare texture with uvRect (render textures), or
  // neither for a plain coloured rectangle.
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Canvas units per sprite border pixel are 1 / this.
  float pixelsPerUnitMultiplier = 1.0f;
};

struct UiVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

struct UiBatch {
  std::shared_ptr<Texture> texture;  // null: plain white
  std::optional<Rect> clip;          // canvas units
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiDrawList {
 public:
  // canvasSize: canvas units across the screen; pixelScale: screen pixels per
  // canvas unit (text is rasterised at that scale).
  void Begin(Vector2 canvasSize, float pixelScale);
  Vector2 canvasSize() const { return canvasSize_; }
  float pixelScale() const { return pixelScale_; }

  void DrawImage(const UiImage& image);
  void DrawRect(const Rect& rect, Color color);
  void DrawText(Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style);

  // Nested clips intersect. Clipped-out quads are dropped here; partly
  // visible ones are cut by the GPU scissor.
  void PushClipRect(const Rect& rect);
  void PopClipRect();
  // Multiplies the alpha of everything drawn until the matching pop (CanvasGroup).
  void PushAlpha(float alpha);
  void PopAlpha();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }

  // The canvas scale of a reference resolution shown on a screen, blending
  // width (0) and height (1) matching in log space.
  static float CanvasScale(Vector2 referenceResolution, Vector2 screenSize,
                           float matchWidthOrHeight);

 private:
  void Quad(const Rect& r, const Rect& uv, Color c, const std::shared_ptr<Texture>& tex);
  void Polygon(const Vector2* pts, int count, const Rect& r, const Rect& uv, Color c,
               const std::shared_ptr<Texture>& tex);
  void UseBatch(const std::shared_ptr<Texture>& tex);
  void Sliced(const UiImage& image, Color c);
  void Filled(const UiImage& image, const Rect& uv, Color c, const std::shared_ptr<Texture>& tex);
  Color Tint(Color c) const;
  bool ClippedOut(const Rect& r) const;

  Vector2 canvasSize_{1280, 720};
  float pixelScale_ = 1.0f;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  std::vector<Rect> clips_;
  std::vector<float> alphas_;
};

}  // namespace orv
