#pragma once
// A fresh engine and physics world with an empty scene, run at 60 frames a
// second over 120 physics steps a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/collision.h"
#include "platform/scene_physics/physics_system.h"

namespace orv::testing {

// Writes down every physics notification its object receives.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> log;  // "trigger+ Tag", "collision- Tag", ...
  std::vector<Collision> enters;
  void OnTriggerEnter(Collider* c) override { log.push_back("trigger+ " + c->tag()); }
  void OnTriggerExit(Collider* c) override { log.push_back("trigger- " + c->tag()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("collision+ " + c.tag);
    enters.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { log.push_back("collision- " + c.tag); }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& l : log) n += l == entry;
    return n;
  }
};

class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ASSERT_TRUE(PhysicsSystem::ResetWorld());
    Engine::AddSystem(&PhysicsSystem::instance());
    Time::SetTimeScale(1);
    SceneManager::CreateEmptyScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static constexpr double kDt = 1.0 / 60.0;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(kDt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  // A static box whose top face is at y = top.
  GameObject* Ground(float top = 0, float size = 400, std::string tag = "Ground") {
    GameObject* g = GameObject::Create("Ground");
    g->tag = std::move(tag);
    g->transform().SetPosition({0, top - 0.5f, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {size, 1, size};
    return g;
  }
};

}  // namespace orv::testing
