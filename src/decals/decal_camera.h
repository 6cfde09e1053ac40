#pragma once
// The camera that draws decal quads into a decal texture: orthographic over
// the 1 x 1 texture square, clearing to transparent, seeing one render layer.
// It draws only when something under its "Layers" object changed since the
// last drawing (a quad moved, turned, was tinted, got its image, came or
// went), so a still picture costs nothing per frame.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/render_texture.h"

namespace orv {

class Camera;

class DecalCamera : public Component {
 public:
  // Builds a camera object `name` at `position` (keep it away from what
  // other cameras see) with its texture and its "Layers" child, whose origin
  // is the texture's top-left corner.
  static DecalCamera* Create(const std::string& name, int resolution, int renderLayer,
                             Vector3 position);

  Ref<Camera> camera;
  std::shared_ptr<RenderTexture> texture;
  Ref<GameObject> layers;

  // Draws the texture now, changed or not (before reading it back).
  void RenderNow();
  // Drawings asked for so far: one per change seen, plus RenderNow calls.
  int renders() const { return renders_; }

  void LateUpdate() override;

 private:
  uint64_t Signature() const;
  uint64_t drawn_ = 0;
  bool drawnOnce_ = false;
  int renders_ = 0;
};

}  // namespace orv
