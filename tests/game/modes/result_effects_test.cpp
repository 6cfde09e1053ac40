// The self-running result-screen and level effects, timed on a fixed frame
// step: sliding panels, countdown panels, objects that switch themselves
// off, glows, the guide arrow, the scrolling texture and the mesh merger.
#include <gtest/gtest.h>

#include "game/core/game_fixture.h"
#include "modes/arrow_animation.h"
#include "modes/complete_animation.h"
#include "modes/deactivate_star.h"
#include "modes/disable.h"
#include "modes/go_on.h"
#include "modes/icon_glow_effect.h"
#include "modes/mesh_combiner.h"
#include "modes/mission_complete_anim.h"
#include "modes/tiling_offset.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"

namespace orv::gametest {
namespace {

class ResultEffectsTest : public GameTest {
 protected:
  RectTransform* Rect(GameObject* parent, const char* name, Vector2 at) {
    return UIFactory::CreateRect(parent, name, {0.5f, 0.5f}, at, {100, 40});
  }
  // The first frame (in seconds from now) at which `moved` holds, or -1.
  template <class F>
  double FirstTime(F moved, double limit) {
    for (int i = 0; i <= static_cast<int>(limit / kDt); ++i) {
      if (moved()) return static_cast<double>(i) * kDt;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(ResultEffectsTest, FourPartsSlideInEveryPointEightSecondsAndTheButtonsRiseWithTheLast) {
  GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
  GameObject* panel =
      UIFactory::CreateRect(canvas, "Panel", {0.5f, 0.5f}, {}, {600, 400})->gameObject();
  panel->SetActive(false);
  auto* anim = panel->AddComponent<CompleteAnimation>();
  std::vector<RectTransform*> parts;
  for (int i = 0; i < 4; ++i) {
    parts.push_back(Rect(panel, "Part", {900, i == 3 ? -300.0f : 0.0f}));
    anim->slidingObjects.emplace_back(parts.back());
  }
  panel->SetActive(true);
  std::vector<double> started(4, -1);
  double rise = -1;
  for (int f = 0; f < static_cast<int>(4 / kDt); ++f) {
    const double t = static_cast<double>(f) * kDt;
    for (int i = 0; i < 4; ++i)
      if (started[i] < 0 && parts[i]->anchoredPosition.x != 900) started[i] = t;
    if (rise < 0 && parts[3]->anchoredPosition.y != -300) rise = t;
    Frames(1);
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(started[i], 0.8 * i, 0.05) << "part " << i;
  EXPECT_NEAR(rise, 2.4, 0.05);
  for (RectTransform* p : parts) EXPECT_FLOAT_EQ(p->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(parts[3]->anchoredPosition.y, 0);
}

TEST_F(ResultEffectsTest, TheFailureInfoDropsInAndTheButtonsFollowAfterTheirTime) {
  GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
  GameObject* panel =
      UIFactory::CreateRect(canvas, "Panel", {0.5f, 0.5f}, {}, {600, 400})->gameObject();
  panel->SetActive(false);
  RectTransform* info = Rect(panel, "Info", {0, 300});
  RectTransform* buttons = Rect(panel, "Buttons", {0, -300});
  auto* anim = panel->AddComponent<MissionCompleteAnim>();
  anim->info = info;
  anim->buttons = buttons;
  anim->time = 1;
  panel->SetActive(true);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(info->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(buttons->anchoredPosition.y, -300);
  Seconds(1);
  EXPECT_FLOAT_EQ(buttons->anchoredPosition.y, 0);
}

TEST_F(ResultEffectsTest, SelfHidingObjectsKeepTheirTimes) {
  struct Case {
    const char* name;
    double reshowAfter;  // < 0: shown once
    double hiddenAt;     // seconds after the first showing
  } cases[] = {{"Disable", -1, 2.0},
               {"Disable shown again after 1.5 s", 1.5, 3.5},
               {"GoOn", -1, 4.0},
               {"DeactivateStar", -1, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
    Image* bar = nullptr;
    GameObject* go =
        UIFactory::CreateImage(canvas, "Obj", {0.5f, 0.5f}, {}, {100, 100}, {1, 1, 1, 1})
            ->gameObject();
    go->SetActive(false);
    const std::string name = c.name;
    if (name.rfind("Disable", 0) == 0) go->AddComponent<Disable>();
    if (name == "DeactivateStar") go->AddComponent<DeactivateStar>();
    if (name == "GoOn") {
      bar = UIFactory::CreateImage(go, "Bar", {0.5f, 0.5f}, {}, {80, 10}, {1, 1, 1, 1});
      bar->type = ImageType::Filled;
      go->AddComponent<GoOn>();
    }
    go->SetActive(true);
    if (c.reshowAfter > 0) {
      Seconds(c.reshowAfter);
      go->SetActive(false);
      go->SetActive(true);
    }
    const double start = c.reshowAfter > 0 ? c.reshowAfter : 0;
    const double hidden = FirstTime([&] { return !go->activeSelf(); }, 6) + start;
    EXPECT_NEAR(hidden, c.hiddenAt, 0.05);
    if (bar) {
      EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "a hidden countdown is ready for the next time";
      EXPECT_FLOAT_EQ(go->GetComponent<GoOn>()->time, GoOn::kTime);
    }
    DestroyImmediate(canvas);
  }
}

TEST_F(ResultEffectsTest, AGlowingIconGlowsOnHalfItsShowingsAndGoesDarkWhenHidden) {
  GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
  Image* icon = UIFactory::CreateImage(canvas, "Icon", {0.5f, 0.5f}, {}, {50, 50}, {1, 1, 1, 0});
  icon->gameObject()->SetActive(false);
  auto* glow = icon->gameObject()->AddComponent<IconGlowEffect>();
  glow->effectCount = 2;
  int glowed = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random::InitState(seed);
    icon->gameObject()->SetActive(true);
    Seconds(glow->startingDelay + 0.8);  // first fade in done
    const bool lit = icon->color.a > 0.99f;
    glowed += lit ? 1 : 0;
    icon->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(icon->color.a, 0);
  }
  EXPECT_GT(glowed, 3);
  EXPECT_LT(glowed, 17);
}

TEST_F(ResultEffectsTest, TheGuideArrowBobsTurnsAndGoesWhenThePlayerDrivesIn) {
  GameObject* arrow = GameObject::Create("Arrow");
  auto* box = arrow->AddComponent<BoxCollider>();
  box->size = {3, 3, 3};
  box->SetTrigger(true);
  GameObject* mesh = GameObject::Create("Mesh", arrow);
  arrow->AddComponent<ArrowAnimation>();
  float highest = 0;
  for (int i = 0; i < static_cast<int>(2 / kDt); ++i) {
    Frames(1);
    highest = std::max(highest, mesh->transform().localPosition().y);
  }
  EXPECT_NEAR(highest, ArrowAnimation::kHeight, 0.05f);
  EXPECT_LT(mesh->transform().localPosition().y, 0.1f) << "back down after 2 s";

  GameObject* car = GameObject::Create("Car");
  car->tag = "Player";
  car->transform().SetPosition({0, 0, 20});
  car->AddComponent<Rigidbody>()->SetKinematic(true);
  car->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4};
  Frames(3);
  EXPECT_TRUE(arrow->activeSelf());
  car->transform().SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_FALSE(Ref<GameObject>(mesh)) << "the arrow is gone";
}

TEST_F(ResultEffectsTest, TheMergerDrawsItsHierarchyAsOneMeshPerMaterial) {
  auto red = Material::Create("Standard"), blue = Material::Create("Standard");
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition({100, 0, 0});
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 6; ++i) {
    GameObject* p = GameObject::Create("Piece", root);
    p->transform().SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
    auto* r = p->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMeshes::Cube();
    r->SetMaterial(i % 2 ? red : blue);
    pieces.push_back(p);
  }
  root->AddComponent<MeshCombiner>();
  Frames(1);
  for (GameObject* p : pieces) EXPECT_FALSE(p->activeSelf());
  EXPECT_TRUE(root->activeSelf());
  auto* merged = root->GetComponent<MeshRenderer>();
  ASSERT_TRUE(merged && merged->mesh);
  ASSERT_EQ(merged->materials.size(), 2u);
  EXPECT_EQ(merged->mesh->subMeshCount(), 2);
  // In the root's own space: the pieces keep their place in the world.
  EXPECT_NEAR(merged->mesh->bounds().min().x, -0.5f, 1e-4f);
  EXPECT_NEAR(merged->mesh->bounds().max().x, 15.5f, 1e-4f);
}

TEST_F(ResultEffectsTest, ATilingOffsetScrollsItsOwnMaterialAndStartsOver) {
  auto shared = Material::Create("Standard");
  for (bool reverse : {false, true}) {
    GameObject* belt = GameObject::Create("Belt");
    auto* r = belt->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMeshes::Cube();
    r->SetMaterial(shared);
    auto* t = belt->AddComponent<TilingOffset>();
    t->time = 2;
    t->isReverse = reverse;
    Frames(1);
    Seconds(1);
    const float half = r->material()->mainTextureOffset().x;
    EXPECT_NEAR(half, reverse ? -5.0f : 5.0f, 0.2f);
    Seconds(1.5);
    EXPECT_NEAR(r->material()->mainTextureOffset().x, reverse ? -2.5f : 2.5f, 0.3f)
        << "started over";
    EXPECT_EQ(shared->mainTextureOffset().x, 0) << "the shared material stays put";
  }
}

}  // namespace
}  // namespace orv::gametest
