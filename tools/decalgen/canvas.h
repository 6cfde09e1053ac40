#pragma once
// A straight-alpha RGBA picture painted with anti-aliased shapes: each shape
// is a signed distance (negative inside) in pixels, sampled per pixel.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace decalgen {

using orv::Color;
using orv::Vector2;

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }

  // Lays `colour` over the picture where `dist(p)` < 0 (p in pixels, y down).
  void Fill(const std::function<float(Vector2)>& dist, Color colour);
  // The same with a colour that varies over the picture.
  void FillShaded(const std::function<float(Vector2)>& dist,
                  const std::function<Color(Vector2)>& shade);
  // Coverage of a text mask (0..1 per pixel), laid over in `colour`.
  void FillMask(const std::vector<float>& mask, Color colour);

  // Colour keeps the nearest painted colour under transparent pixels, so
  // filtered sampling shows no dark fringe.
  void BleedEdges();
  std::vector<uint8_t> Rgba() const;
  // A `size` x `size` preview, the picture fitted and centred.
  Canvas Thumbnail(int size) const;
  bool WritePng(const std::string& path) const;

  Color& at(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
  const Color& at(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }

 private:
  int w_, h_;
  std::vector<Color> px_;
};

// Distances.
float Circle(Vector2 p, Vector2 c, float r);
float Box(Vector2 p, Vector2 c, Vector2 half, float radius = 0);
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
float Polygon(Vector2 p, const std::vector<Vector2>& pts);
float Star(Vector2 p, Vector2 c, float outer, float inner, int points, float turn = 0);
float Ring(Vector2 p, Vector2 c, float r, float halfWidth);

// A text mask of `w` x `h` pixels: the text fitted into the box
// (x0, y0)-(x1, y1), centred, bold DejaVu Sans.
std::vector<float> TextMask(int w, int h, const std::string& text, float x0, float y0, float x1,
                            float y1, bool condensed = false);
// Grows (radius > 0) a mask, for outlines.
std::vector<float> Dilate(const std::vector<float>& mask, int w, int h, int radius);

}  // namespace decalgen
