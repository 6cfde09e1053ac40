#pragma once
// One off-screen GL ES surface shared by a test suite (contexts are slow to
// make on a software rasteriser), a fresh renderer per test, and pixel helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/offscreen_surface.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/renderer.h"

namespace orv::testing {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  static void SetUpTestSuite() {
    surface_ = OffscreenSurface::Create(kSize, kSize, &error_).release();
  }
  static void TearDownTestSuite() {
    delete surface_;
    surface_ = nullptr;
  }
  void SetUp() override {
    if (!surface_) GTEST_SKIP() << "no EGL device for off-screen GL ES 3: " << error_;
    surface_->MakeCurrent();
    if (surface_->width() != kSize) surface_->Resize(kSize, kSize);
    renderer_ = std::make_unique<Renderer>(*surface_);
    ASSERT_TRUE(renderer_->ok());
  }
  void TearDown() override { renderer_.reset(); }

  // An orthographic camera at z = -5 looking along +Z: the view spans
  // x, y in -1..1, so pixel (px, py) sees world ((px + 0.5) / 32 - 1, ...).
  static RenderCamera FrontCamera(Color background = Color::black()) {
    RenderCamera cam;
    cam.SetPose({0, 0, -5}, Quaternion::identity());
    cam.orthographic = true;
    cam.orthographicSize = 1;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 20;
    cam.backgroundColor = background;
    return cam;
  }
  static float WorldX(int px) { return (px + 0.5f) / (kSize / 2.0f) - 1.0f; }
  static float WorldY(int py) { return WorldX(py); }
  static Matrix4x4 QuadAt(float x0, float y0, float x1, float y1, float z = 0) {
    return Matrix4x4::TRS({(x0 + x1) / 2, (y0 + y1) / 2, z}, Quaternion::identity(),
                          {x1 - x0, y1 - y0, 1});
  }
  static bool Near(Color32 a, Color32 b, int tol = 24) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  // Number of pixels of `tex` for which `pred(x, y, colour)` holds.
  static int Count(const Texture2D& tex, const std::function<bool(int, int, Color32)>& pred) {
    int n = 0;
    for (int y = 0; y < tex.height(); ++y) {
      for (int x = 0; x < tex.width(); ++x) n += pred(x, y, tex.GetPixel32(x, y)) ? 1 : 0;
    }
    return n;
  }

  static inline OffscreenSurface* surface_ = nullptr;
  static inline std::string error_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<Mesh> quad_ = PrimitiveMeshes::Quad();
};

}  // namespace orv::testing
