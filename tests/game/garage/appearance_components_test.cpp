// The dressing components on real cars: the driven car's start sequence with
// its balance rule and "Drift" paint, plates and window text.
#include <gtest/gtest.h>

#include "content/catalogue_templates.h"
#include "core/save_manager.h"
#include "game/core/game_fixture.h"
#include "garage/apply_customization.h"
#include "garage/car_materials.h"
#include "garage/car_plate.h"
#include "garage/car_text.h"
#include "platform/core/prefs.h"
#include "platform/core/templates.h"
#include "platform/scene_render/text_mesh.h"

namespace orv::gametest {
namespace {

class AppearanceComponents : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterCatalogueTemplates();
    CarMaterials::ResetPaint();
  }
  GameObject* SpawnCar() {
    GameObject* car = Instantiate("PlayerCar", Vector3{0, 0.5f, 0}, Quaternion{});
    Frames(2);
    return car;
  }
  static int RimsUnder(GameObject* car, const std::string& name) {
    int n = 0;
    for (const char* w : {"FL", "FR", "RL", "RR"})
      if (GameObject* wp = car->FindChild(w))
        for (const auto& c : wp->children())
          if (c->name == name && c->activeSelf()) ++n;
    return n;
  }
};

TEST_F(AppearanceComponents, DrivenCarAppliesTheBalanceRuleAndFitsTheSavedParts) {
  PlayerPrefs::SetFloat("sf0", 0.15f);
  PlayerPrefs::SetFloat("sb0", 0.30f);
  CarDataSlots& s = SaveManager::LiveCarData().carDatas.at(0);
  s.rm = 3;
  s.sp = 5;
  s.cc = 1;
  GameObject* car = SpawnCar();
  auto* apply = car->GetComponent<ApplyCustomization>();
  ASSERT_NE(apply, nullptr);
  EXPECT_FLOAT_EQ(apply->suspensionFront, 0.24f);
  EXPECT_FLOAT_EQ(apply->suspensionBack, 0.30f);
  EXPECT_EQ(RimsUnder(car, "RimMesh"), 4);
  EXPECT_NE(car->FindChild("Visual/Body/Baggage/SpoilerPoint/SpoilerHighWing"), nullptr);
  EXPECT_EQ(CarMaterials::Paint()->color(), Catalogue::Get().carColors.colors.at(1));
}

TEST_F(AppearanceComponents, TailDownExtremeLiftsTheRear) {
  PlayerPrefs::SetFloat("sf0", 0.30f);
  PlayerPrefs::SetFloat("sb0", 0.15f);
  auto* apply = SpawnCar()->GetComponent<ApplyCustomization>();
  EXPECT_FLOAT_EQ(apply->suspensionFront, 0.30f);
  EXPECT_FLOAT_EQ(apply->suspensionBack, 0.2f);
}

TEST_F(AppearanceComponents, DriftSceneMakesThePaintShinyAndOtherScenesKeepItAuthored) {
  const float authoredMetallic = CarMaterials::Paint()->GetFloat("_Metallic");
  const float authoredGloss = CarMaterials::Paint()->GetFloat("_Glossiness");
  SceneManager::CreateEmptyScene("Drift");
  SpawnCar();
  EXPECT_FLOAT_EQ(CarMaterials::Paint()->GetFloat("_Metallic"), 0.4f);
  EXPECT_FLOAT_EQ(CarMaterials::Paint()->GetFloat("_Glossiness"), 0.92f);

  SceneManager::CreateEmptyScene("Parking");
  SpawnCar();
  EXPECT_FLOAT_EQ(CarMaterials::Paint()->GetFloat("_Metallic"), authoredMetallic);
  EXPECT_FLOAT_EQ(CarMaterials::Paint()->GetFloat("_Glossiness"), authoredGloss);
}

TEST_F(AppearanceComponents, PlateShowsTheDefaultOnlyWhenNothingWasStored) {
  struct Case {
    bool stored;
    std::string value, shown;
  } cases[] = {{false, "", "Orvane"}, {true, "", ""}, {true, "34 ORV 34", "34 ORV 34"}};
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString("plate0", c.value);
    GameObject* go = GameObject::Create("Plate");
    auto* tm = go->AddComponent<TextMesh>();
    go->AddComponent<CarPlate>();
    Frames(1);
    EXPECT_EQ(tm->text.text, c.shown);
  }
}

TEST_F(AppearanceComponents, WindowTextIsHiddenUntilItsKeyIsWritten) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<TextMesh>();
  hidden->AddComponent<CarText>()->key = "windowText0";
  Frames(1);
  EXPECT_FALSE(hidden->activeSelf());

  PlayerPrefs::SetString("windowText0", "TURBO");
  GameObject* shown = GameObject::Create("Shown");
  auto* tm = shown->AddComponent<TextMesh>();
  shown->AddComponent<CarText>()->key = "windowText0";
  Frames(1);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(tm->text.text, "TURBO");
}

}  // namespace
}  // namespace orv::gametest
