#pragma once
// A small showroom: a low-poly car on a turntable under soft light and fog, a
// monitor showing a second camera's view through a render texture, a number
// plate in 3D text and a settings panel with Turkish text. Optional extra
// objects, UI quads and texts make it the benchmark's heavy scene.
#include <memory>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh_3d.h"

namespace orv {

struct DemoOptions {
  int extraObjects = 0;  // lit objects in rows around the car
  int extraUiQuads = 0;  // rounded tiles over the scene
  int extraTexts = 0;    // labels over the scene
};

class DemoScene {
 public:
  explicit DemoScene(std::shared_ptr<Font> font, DemoOptions options = {});
  // Submits and draws one frame at `time` seconds; the caller presents.
  void Frame(Renderer& renderer, float time);

 private:
  struct Object {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Matrix4x4 local;
  };
  void BuildCar();
  void BuildWorld();
  void SubmitScene(DrawList& list, float time) const;
  void DrawUi(UiDrawList& ui, float time);

  std::shared_ptr<Font> font_;
  DemoOptions options_;
  std::vector<Object> world_;
  std::vector<Object> car_;  // relative to the turntable
  std::vector<Object> extras_;
  std::shared_ptr<RenderTexture> monitorTarget_;
  TextMesh3D plate_;
  std::shared_ptr<Sprite> panel_;
  std::shared_ptr<Sprite> pill_;
  std::shared_ptr<Sprite> ring_;
};

}  // namespace orv
