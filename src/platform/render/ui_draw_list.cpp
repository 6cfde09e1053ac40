#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/text_layout.h"
#include "platform/render/texture2d.h"

namespace orv {

namespace {
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
  float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

// Where a ray from the rectangle's centre at `deg` (counter-clockwise from +x) leaves it.
Vector2 EdgePoint(const Rect& r, float deg) {
  float a = deg * Mathf::Deg2Rad;
  float dx = std::cos(a), dy = std::sin(a);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float sx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float sy = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float s = std::min(sx, sy);
  return r.center() + Vector2(dx, dy) * s;
}
}  // namespace

void UiDrawList::Begin(Vector2 canvasSize, float pixelScale) {
  canvasSize_ = canvasSize;
  pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
  alphas_.clear();
}

float UiDrawList::CanvasScale(Vector2 ref, Vector2 screen, float match) {
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(match));
}

Color UiDrawList::Tint(Color c) const {
  for (float a : alphas_) c.a *= a;
  return c;
}

bool UiDrawList::ClippedOut(const Rect& r) const {
  return !clips_.empty() && !clips_.back().Overlaps(r);
}

void UiDrawList::PushClipRect(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : Rect::Intersect(clips_.back(), rect));
}

void UiDrawList::PopClipRect() {
  assert(!clips_.empty() && "PopClipRect without a PushClipRect");
  clips_.pop_back();
}

void UiDrawList::PushAlpha(float alpha) { alphas_.push_back(Mathf::Clamp01(alpha)); }

void UiDrawList::PopAlpha() {
  assert(!alphas_.empty() && "PopAlpha without a PushAlpha");
  alphas_.pop_back();
}

void UiDrawList::UseBatch(const std::shared_ptr<Texture>& tex) {
  std::optional<Rect> clip;
  if (!clips_.empty()) clip = clips_.back();
  if (!batches_.empty()) {
    UiBatch& last = batches_.back();
    bool sameClip = last.clip.has_value() == clip.has_value() && (!clip || *last.clip == *clip);
    if (last.texture == tex && sameClip) return;
  }
  batches_.push_back(UiBatch{tex, clip, static_cast<uint32_t>(indices_.size()), 0});
}

void UiDrawList::Quad(const Rect& r, const Rect& uv, Color c, const std::shared_ptr<Texture>& tex) {
  if (r.width <= 0 || r.height <= 0 || ClippedOut(r)) return;
  Vector2 pts[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  Polygon(pts, 4, r, uv, c, tex);
}

// A convex polygon as a fan; texture coordinates follow the position inside r.
void UiDrawList::Polygon(const Vector2* pts, int count, const Rect& r, const Rect& uv, Color c,
                         const std::shared_ptr<Texture>& tex) {
  if (count < 3 || c.a <= 0.0f) return;
  UseBatch(tex);
  Color32 c32 = Color32::From(c);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < count; ++i) {
    Vector2 t = UvAt(r, uv, pts[i]);
    vertices_.push_back(UiVertex{pts[i].x, pts[i].y, t.x, t.y, c32.r, c32.g, c32.b, c32.a});
  }
  for (int i = 1; i + 1 < count; ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
  batches_.back().indexCount = static_cast<uint32_t>(indices_.size()) - batches_.back().firstIndex;
}

void UiDrawList::DrawRect(const Rect& rect, Color color) {
  UiImage img;
  img.rect = rect;
  img.color = color;
  DrawImage(img);
}

void UiDrawList::DrawImage(const UiImage& image) {
  Color c = Tint(image.color);
  if (c.a <= 0.0f || ClippedOut(image.rect)) return;
  std::shared_ptr<Texture> tex = image.sprite ? image.sprite->texture() : image.texture;
  Rect uv = image.sprite ? image.sprite->uvRect() : image.uvRect;
  switch (image.type) {
    case ImageType::Sliced:
      if (image.sprite) {
        Sliced(image, c);
        return;
      }
      break;
    case ImageType::Filled:
      Filled(image, uv, c, tex);
      return;
    case ImageType::Simple:
      break;
  }
  Quad(image.rect, uv, c, tex);
}

void UiDrawList::Sliced(const UiImage& image, Color c) {
  const Sprite& s = *image.sprite;
  const Rect& r = image.rect;
  float k = 1.0f / std::max(image.pixelsPerUnitMultiplier, 1e-3f);
  Vector4 b = s.border();  // left, bottom, right, top
  float bl = b.x * k, bb = b.y * k, br = b.z * k, bt = b.w * k;
  // Borders wider than the image shrink together so the corners still meet.
  float sx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1.0f;
  float sy = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1.0f;
  bl *= sx, br *= sx, bb *= sy, bt *= sy;
  float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  float tw = static_cast<float>(s.texture()->width()),
        th = static_cast<float>(s.texture()->height());
  const Rect& sr = s.rect();
  float us[4] = {sr.xMin() / tw, (sr.xMin() + b.x) / tw, (sr.xMax() - b.z) / tw, sr.xMax() / tw};
  float vs[4] = {sr.yMin() / th, (sr.yMin() + b.y) / th, (sr.yMax() - b.w) / th, sr.yMax() / th};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Quad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
           Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), c, s.texture());
    }
  }
}

void UiDrawList::Filled(const UiImage& image, const Rect& uv, Color c,
                        const std::shared_ptr<Texture>& tex) {
  float amount = Mathf::Clamp01(image.fillAmount);
  if (amount <= 0.0f) return;
  const Rect& r = image.rect;
  if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    bool horizontal = image.fillMethod == FillMethod::Horizontal;
    bool fromEnd = image.fillOrigin == 1;  // Right or Top
    Rect part = r, partUv = uv;
    if (horizontal) {
      part.width = r.width * amount;
      partUv.width = uv.width * amount;
      if (fromEnd) {
        part.x = r.xMax() - part.width;
        partUv.x = uv.xMax() - partUv.width;
      }
    } else {
      part.height = r.height * amount;
      partUv.height = uv.height * amount;
      if (fromEnd) {
        part.y = r.yMax() - part.height;
        partUv.y = uv.yMax() - partUv.height;
      }
    }
    Quad(part, partUv, c, tex);
    return;
  }
  if (amount >= 1.0f) {
    Quad(r, uv, c, tex);
    return;
  }
  // Radial: a fan from the centre sweeping `amount` of a turn from the origin side.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
  float dir = image.fillClockwise ? -1.0f : 1.0f;
  float sweep = amount * 360.0f;
  float cornerT[4];
  int n = 0;
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float cornerDeg[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, std::atan2(hh, -hw) * Mathf::Rad2Deg,
                        std::atan2(-hh, -hw) * Mathf::Rad2Deg,
                        std::atan2(-hh, hw) * Mathf::Rad2Deg};
  for (float cd : cornerDeg) {
    float t = Mathf::Repeat360((cd - start) * dir);
    if (t > 0.0f && t < sweep) cornerT[n++] = t;
  }
  for (int i = 1; i < n; ++i) {  // at most four: insertion sort
    for (int j = i; j > 0 && cornerT[j] < cornerT[j - 1]; --j)
      std::swap(cornerT[j], cornerT[j - 1]);
  }
  Vector2 pts[8];
  int count = 0;
  pts[count++] = r.center();
  pts[count++] = EdgePoint(r, start);
  for (int i = 0; i < n; ++i) pts[count++] = EdgePoint(r, start + dir * cornerT[i]);
  pts[count++] = EdgePoint(r, start + dir * sweep);
  Polygon(pts, count, r, uv, c, tex);
}

void UiDrawList::DrawText(Font& font, std::string_view utf8, const Rect& rect,
                          const TextStyle& style) {
  Color c = Tint(style.color);
  if (c.a <= 0.0f || utf8.empty() || ClippedOut(rect)) return;
  TextLayoutResult layout = TextLayout::Layout(font, utf8, rect, style, pixelScale_);
  for (const GlyphQuad& q : layout.quads) {
    std::shared_ptr<Texture> page = font.pages()[static_cast<size_t>(q.page)];
    Quad(q.rect, q.uv, c, page);
  }
}

}  // namespace orv
