#include "garage/car_materials.h"

#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {

std::shared_ptr<Material> Make(const char* shader, const char* name, Color c, float metallic,
                               float gloss) {
  auto m = Material::Create(shader);
  m->name = name;
  m->SetColor(c);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

}  // namespace

const std::shared_ptr<Material>& CarMaterials::Paint() {
  static const std::shared_ptr<Material> m = [] {
    auto p = Make("Orvane/Car Decal", "CarPaint", Color(0.94f, 0.94f, 0.92f), 0.1f, 0.72f);
    return p;
  }();
  return m;
}

const std::shared_ptr<Material>& CarMaterials::Window() {
  static const std::shared_ptr<Material> m = [] {
    auto w = Make("Standard", "CarWindow", Color(0.1f, 0.12f, 0.14f, 0.25f), 0.0f, 0.95f);
    w->SetRenderQueue(RenderQueue::Transparent);
    w->doubleSided = true;
    return w;
  }();
  return m;
}

const std::shared_ptr<Material>& CarMaterials::Body() {
  static const std::shared_ptr<Material> m =
      Make("Standard", "CarBody", Color(0.09f, 0.095f, 0.1f), 0.0f, 0.35f);
  return m;
}

const std::shared_ptr<Material>& CarMaterials::Chrome() {
  static const std::shared_ptr<Material> m =
      Make("Standard", "CarChrome", Color(0.86f, 0.88f, 0.9f), 0.9f, 0.85f);
  return m;
}

const std::shared_ptr<Material>& CarMaterials::Rubber() {
  static const std::shared_ptr<Material> m =
      Make("Standard", "CarRubber", Color(0.055f, 0.055f, 0.06f), 0.0f, 0.15f);
  return m;
}

void CarMaterials::ResetPaint() {
  Paint()->SetFloat("_Metallic", 0.1f);
  Paint()->SetFloat("_Glossiness", 0.72f);
}

void CarMaterials::AdoptCarMaterials(GameObject* root, const std::shared_ptr<Material>& paint,
                                     const std::shared_ptr<Material>& window) {
  if (!root) return;
  root->ForEachInTree([&](GameObject& go) {
    for (MeshRenderer* r : go.GetComponents<MeshRenderer>())
      for (auto& m : r->materials) {
        if (paint && m == Paint()) m = paint;
        if (window && m == Window()) m = window;
      }
  });
}

}  // namespace orv
