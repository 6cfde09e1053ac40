// The appearance steps: the balance rule, S9's suspension conversion, the
// sticker step and the catalogue's templates.
#include "garage/appearance_steps.h"

#include <gtest/gtest.h>

#include "content/catalogue_templates.h"
#include "core/catalogue.h"
#include "game/core/game_fixture.h"
#include "platform/core/templates.h"
#include "platform/render/texture2d.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv::gametest {
namespace {

struct StanceCase {
  CarStance in;
  CarStance out;
};

void ExpectStance(const CarStance& got, const CarStance& want) {
  EXPECT_NEAR(got.front, want.front, 1e-5f);
  EXPECT_NEAR(got.back, want.back, 1e-5f);
  EXPECT_NEAR(got.camber, want.camber, 1e-5f);
}

TEST(AppearanceSteps, BalanceRuleEvensOutOnlyTheTwoExtremes) {
  const StanceCase cases[] = {
      {{0, 0.15f, 0.30f}, {0, 0.24f, 0.30f}},  // nose down, tail up: front back to 0.24
      {{0, 0.30f, 0.15f}, {0, 0.30f, 0.2f}},   // nose up, tail down: rear to 0.2
      {{0, 0.24f, 0.24f}, {0, 0.24f, 0.24f}},
      {{0, 0.17f, 0.29f}, {0, 0.17f, 0.29f}},  // rear not above 0.29
      {{0, 0.18f, 0.35f}, {0, 0.18f, 0.35f}},  // front not below 0.18
      {{5, 0.35f, 0.10f}, {5, 0.35f, 0.2f}},
  };
  for (const auto& c : cases) ExpectStance(AppearanceSteps::BalanceRule(c.in), c.out);
}

TEST(AppearanceSteps, SuspensionForCarFollowsTheFourSteps) {
  const StanceCase cases[] = {
      {{0, 0.24f, 0.24f}, {0, 0.09f, 0.09f}},   // the defaults
      {{0, 0.05f, 0.40f}, {0, -0.08f, 0.33f}},  // step 3 moves 0.02 to the front
      {{0, 0.40f, 0.05f}, {0, 0.33f, -0.08f}},  // step 4 moves 0.02 to the rear
      {{0, 0.25f, 0.25f}, {0, 0.20f, 0.20f}},   // 0.25 takes the small cut
      {{3, 0.30f, 0.20f}, {3, 0.23f, 0.07f}},   // 0.25 / 0.05, then step 4
  };
  for (const auto& c : cases) ExpectStance(AppearanceSteps::SuspensionForCar(c.in), c.out);
}

class AppearanceStepsScene : public GameTest {};

TEST_F(AppearanceStepsScene, StickerZeroHidesAndEntryOneShowsTheFirstTexture) {
  RegisterCatalogueTemplates();
  const Catalogue& cat = Catalogue::Get();
  GameObject* sticker = GameObject::Create("Sticker");
  auto* r = sticker->AddComponent<MeshRenderer>();
  AppearanceSteps::Sticker(sticker, 0, cat.stickerData);
  EXPECT_FALSE(sticker->activeSelf());
  AppearanceSteps::Sticker(sticker, 1, cat.stickerData);
  EXPECT_TRUE(sticker->activeSelf());
  EXPECT_EQ(r->material()->mainTexture(), StickerTexture(cat.stickerData.stickers.at(0)));
  ASSERT_NE(r->material()->mainTexture(), nullptr);
}

TEST_F(AppearanceStepsScene, EveryCatalogueNameHasATemplateOrAPicture) {
  RegisterCatalogueTemplates();
  const Catalogue& cat = Catalogue::Get();
  for (const auto* list : {&cat.spoilerData.spoilers, &cat.rimData.rims, &cat.hoodData.hoods,
                           &cat.exhaustData.exhausts, &cat.grillData.grills, &cat.playerCars.cars})
    for (const std::string& name : *list) {
      EXPECT_TRUE(Template::Has(name)) << name;
      GameObject* copy = AppearanceSteps::CopyTemplate(name, nullptr);
      ASSERT_NE(copy, nullptr) << name;
    }
  for (const std::string& name : cat.stickerData.stickers) {
    auto tex = StickerTexture(name);
    ASSERT_NE(tex, nullptr) << name;
    // Something is drawn and something is left clear.
    int opaque = 0, clear = 0;
    for (const Color& c : tex->GetPixels()) (c.a > 0.5f ? opaque : clear) += 1;
    EXPECT_GT(opaque, 500) << name;
    EXPECT_GT(clear, 500) << name;
  }
}

TEST_F(AppearanceStepsScene, ACopyKeepsTheTemplatePlacementUnderItsPoint) {
  RegisterCatalogueTemplates();
  GameObject* point = GameObject::Create("Point");
  point->transform().SetPosition({1, 2, 3});
  GameObject* copy = AppearanceSteps::Exhaust(point, 2, Catalogue::Get().exhaustData);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), point);
  EXPECT_EQ(copy->transform().localPosition(), Vector3::zero());
  EXPECT_EQ(AppearanceSteps::Exhaust(point, 99, Catalogue::Get().exhaustData), nullptr);
}

}  // namespace
}  // namespace orv::gametest
