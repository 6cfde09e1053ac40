#include "content/car_model/dashboard_model.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/car_model/car_pieces.h"
#include "content/car_model/mesh_builder.h"
#include "driving/dashboard_objects.h"
#include "platform/scene_render/lamp_light.h"

namespace orv::car_model {

namespace {

constexpr float kFaceRadius = 0.06f;
constexpr float kRestAngle = 100;  // the needle at 0, degrees anticlockwise from up
constexpr float kSweep = 200;      // from 0 to full scale

// A dial at x in the pod: a backlit face with marks, and a needle on a pivot.
Transform* Dial(GameObject* pod, const char* name, float x, int marks, InteriorLight& lamp) {
  GameObject* dial = GameObject::Create(name, pod);
  dial->transform().SetLocalPosition({x, 0, 0});
  MeshBuilder face(1);
  face.Cylinder(0, {0, 0, 0}, Vector3::forward(), kFaceRadius, 0.01f, 24);
  GameObject* faceObj = MeshChild(dial, "Face", face.Build((std::string("CarDialFace") + name).c_str()),
                                  {Glow("CarDialFaceDark", Color(0.05f, 0.05f, 0.05f))});
  auto* light = faceObj->AddComponent<LampLight>();
  light->color = Color(0.55f, 0.62f, 0.72f);
  lamp.light = light;
  MeshBuilder ticks(1);
  for (int k = 0; k <= marks; ++k) {
    float deg = kRestAngle - kSweep * static_cast<float>(k) / static_cast<float>(marks);
    float a = deg * std::numbers::pi_v<float> / 180.0f;
    Vector3 at{-std::sin(a) * kFaceRadius * 0.84f, std::cos(a) * kFaceRadius * 0.84f, -0.007f};
    ticks.Box(0, at, {0.004f, 0.014f, 0.002f}, Quaternion::Euler(0, 0, deg));
  }
  MeshChild(dial, "Marks", ticks.Build((std::string("CarDialMarks") + name).c_str()),
            {Glow("CarDialMarks", Color(0.95f, 0.95f, 0.92f))});
  GameObject* pivot = GameObject::Create("Needle", dial);
  pivot->transform().SetLocalPosition({0, 0, -0.01f});
  pivot->transform().SetLocalRotation(Quaternion::Euler(0, 0, kRestAngle));
  MeshBuilder needle(1);
  needle.Box(0, {0, kFaceRadius * 0.38f, 0}, {0.005f, kFaceRadius * 0.9f, 0.003f});
  MeshChild(pivot, "Bar", needle.Build("CarDialNeedle"),
            {Glow("CarDialNeedle", Color(1.0f, 0.42f, 0.1f))});
  return &pivot->transform();
}

}  // namespace

void AddDashboardPod(GameObject* cabin) {
  GameObject* pod = GameObject::Create("InstrumentPod", cabin);
  // Faces the driver's eyes.
  pod->transform().SetLocalPosition({0, 1.09f, 0.86f});
  pod->transform().SetLocalRotation(Quaternion::Euler(16, 0, 0));
  MeshBuilder hood(1);
  hood.Box(0, {0, 0, 0.03f}, {0.3f, 0.15f, 0.05f});
  hood.Box(0, {0, 0.08f, 0.0f}, {0.32f, 0.015f, 0.1f});
  MeshChild(pod, "Housing", hood.Build("CarInstrumentPod"), {InteriorMaterial()});

  auto* dash = pod->AddComponent<DashboardObjects>();
  dash->interiorLights.resize(2);
  dash->rPMDial.dial = Dial(pod, "RevCounter", -0.07f, 8, dash->interiorLights[0]);
  dash->rPMDial.multiplier = kSweep / 8000.0f;
  dash->speedDial.dial = Dial(pod, "Speedometer", 0.07f, 10, dash->interiorLights[1]);
  dash->speedDial.multiplier = kSweep / 200.0f;
}

}  // namespace orv::car_model
