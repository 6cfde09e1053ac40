// The skill ladder: the panel's progress and name, the counter lines, the
// master row, and the announcement that pays a level's reward once.
#include <gtest/gtest.h>

#include "content/menu_scene.h"
#include "core/const.h"
#include "game/core/game_fixture.h"
#include "garage/ui_manager.h"
#include "modes/set_skill_state.h"
#include "modes/set_skill_text.h"
#include "modes/skill_manager.h"
#include "modes/skill_pop.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/save/save_game_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv::gametest {
namespace {

class SkillTest : public GameTest {
 protected:
  SaveManager& Save(int parking, int slalom, int drift) {
    if (!SaveManager::instance) GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    SaveManager::instance->SetUnlockedParking(parking);
    SaveManager::instance->SetUnlockedSlalom(slalom);
    SaveManager::instance->SetUnlockedDrift(drift);
    return *SaveManager::instance;
  }
  Text* NewText(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Text>();
  }
};

// Eight levels; the first asks for 20 parking and 20 slalom levels, the
// second for 10 slalom and 10 drift.
SkillData Ladder() {
  SkillData d = SkillData::Get();
  d.skillLevels[0] = {"Beginner", Enums::LevelTypes::Parking, Enums::LevelTypes::Slalom, 20, 20,
                      100};
  d.skillLevels[1] = {"Amateur", Enums::LevelTypes::Slalom, Enums::LevelTypes::Drift, 10, 10, 200};
  return d;
}

TEST_F(SkillTest, ThePanelShowsTheProgressOfTheFirstLevelNotYetDone) {
  struct Case {
    int current, parking, slalom, drift;
    int shownLevel;
    const char* percent;
    float fill;
  } cases[] = {
      {0, 10, 30, 1, 0, "75", 0.75f},   // 0.25 + 0.5
      {0, 1, 1, 1, 0, "5", 0.05f},      // 0.025 + 0.025
      {0, 20, 19, 1, 0, "98", 0.975f},  // one level short of the level's end
      {0, 20, 20, 4, 1, "70", 0.7f},    // done: on to Amateur, 0.5 + 0.2
      {0, 150, 150, 150, 7, "100", 1},  // every level done: master, full
      {7, 150, 149, 150, 7, "100", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parking << "/" << c.slalom << "/" << c.drift);
    Save(c.parking, c.slalom, c.drift);
    GameObject* panel = GameObject::Create("Skill");
    auto* m = panel->AddComponent<SkillManager>();
    m->skillData = Ladder();
    m->currentSkill = c.current;
    m->skillProcess = NewText("Process");
    m->skillLevelName = NewText("Name");
    GameObject* bar = GameObject::Create("Fill");
    bar->AddComponent<RectTransform>();
    m->skillFillImg = bar->AddComponent<Image>();
    Frames(1);
    EXPECT_EQ(m->currentSkill, c.shownLevel);
    EXPECT_EQ(m->skillProcess->text, c.percent);
    EXPECT_NEAR(m->skillFillImg->fillAmount, c.fill, 1e-5f);
    EXPECT_EQ(m->skillLevelName->color, SkillData::NameColor(c.shownLevel));
  }
}

TEST_F(SkillTest, ALevelOutsideTheLadderShowsNothing) {
  Save(10, 30, 1);
  for (int current : {-1, 8}) {
    GameObject* panel = GameObject::Create("Skill");
    auto* m = panel->AddComponent<SkillManager>();
    m->skillData = Ladder();
    m->currentSkill = current;
    m->skillProcess = NewText("Process");
    m->skillLevelName = NewText("Name");
    m->skillProcess->text = "-";
    Frames(1);
    EXPECT_EQ(m->skillProcess->text, "-");
    EXPECT_EQ(m->skillLevelName->text, "");
  }
}

TEST_F(SkillTest, ACounterLineIsCappedAtWhatTheLevelAsksFor) {
  struct Case {
    int slalom;
    const char* shown;
  } cases[] = {{12, "12/50"}, {50, "50/50"}, {73, "50/50"}};
  for (const Case& c : cases) {
    Save(1, c.slalom, 1);
    Text* t = NewText("Line");
    t->gameObject()->SetActive(false);
    auto* line = t->gameObject()->AddComponent<SetSkillText>();
    line->levelType = Enums::LevelTypes::Slalom;
    line->maxRate = 50;
    t->gameObject()->SetActive(true);
    EXPECT_EQ(t->text, c.shown);
  }
}

TEST_F(SkillTest, TheMasterRowShowsItsTickOnlyAt150ParkingAnd150Drift) {
  struct Case {
    int parking, drift, row;
    bool tick;
  } cases[] = {{150, 149, 7, false},
               {149, 150, 7, false},
               {150, 150, 7, true},
               {300, 151, 7, true},
               {150, 150, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parking << "/" << c.drift << " row " << c.row);
    Save(c.parking, 1, c.drift);
    GameObject* row = GameObject::Create("Row");
    row->SetActive(false);
    GameObject* tick = GameObject::Create("Tick", row);
    GameObject* lock = GameObject::Create("Lock", row);
    GameObject* bonus = GameObject::Create("Bonus", row);
    Text* info = NewText("Info");
    info->gameObject()->SetParent(row);
    tick->SetActive(false);
    auto* state = row->AddComponent<SetSkillState>();
    state->skillIndex = c.row;
    state->tickObj = tick;
    state->lockObj = lock;
    state->bonusObj = bonus;
    state->infoText = info;
    row->SetActive(true);
    EXPECT_EQ(tick->activeSelf(), c.tick);
    EXPECT_EQ(lock->activeSelf(), !c.tick);
    EXPECT_EQ(bonus->activeSelf(), !c.tick);
    EXPECT_EQ(info->gameObject()->activeSelf(), !c.tick);
  }
}

// ---- the announcement in the real menu -----------------------------------------

class SkillMenuTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    RegisterMenuScene();
    PlayerPrefs::SetInt("firstCar", 1);
  }
  void EnterMenu() {
    SceneManager::LoadScene(0);
    Frames(3);
    ASSERT_TRUE(UIManager::instance);
  }
  SkillPop* Pop() { return FindObjectOfType<SkillPop>(true); }
  int StoredMoney() {
    SaveGameStore store(dir.path());
    store.SetEncoding(true, Const::ENCODE_PASSWORD);
    auto text = store.LoadText(Const::GAME_DATA_FILE);
    return text ? nlohmann::json::parse(*text)["playerMoney"].get<int>() : -1;
  }
  int Reward(int level) { return SkillData::Get().skillLevels[static_cast<size_t>(level)].reward; }
};

TEST_F(SkillMenuTest, ANewLevelIsAnnouncedAndPaidOnceAcrossMenuVisits) {
  const Skill& first = SkillData::Get().skillLevels[0];
  ASSERT_EQ(first.levelType_1, Enums::LevelTypes::Parking);
  ASSERT_EQ(first.levelType_2, Enums::LevelTypes::Slalom);
  Save(1, 1, 1).SetPlayerMoney(500);
  EnterMenu();
  EXPECT_FALSE(Pop()->gameObject()->activeSelf()) << "a new player has reached nothing";

  Save(first.max_1, first.max_2, 1);
  EnterMenu();
  ASSERT_TRUE(Pop()->gameObject()->activeSelf());
  EXPECT_EQ(Pop()->newSkill, 0);
  Seconds(4);  // the stars come in
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 500 + Reward(0));
  EXPECT_EQ(StoredMoney(), 500 + Reward(0));
  EXPECT_EQ(Pop()->rewardText->text, Format::N0(Reward(0)));
  EXPECT_TRUE(Pop()->stars.back()->gameObject()->activeSelf());
  ASSERT_TRUE(Ops::Call("SkillPop.Close"));
  EXPECT_FALSE(Pop()->gameObject()->activeSelf());

  // The next visit, and the one after: nothing more.
  for (int visit = 0; visit < 2; ++visit) {
    EnterMenu();
    Seconds(1);
    EXPECT_FALSE(Pop()->gameObject()->activeSelf()) << "visit " << visit;
    EXPECT_EQ(SaveManager::instance->PlayerMoney(), 500 + Reward(0));
  }

  // Two more levels reached at once: announced as the higher, both paid, once.
  const SkillData& d = SkillData::Get();
  int parking = 1, slalom = 1, drift = 1;
  for (int level = 0; level <= 2; ++level)
    for (auto [type, max] : {std::pair{d.skillLevels[static_cast<size_t>(level)].levelType_1,
                                       d.skillLevels[static_cast<size_t>(level)].max_1},
                             std::pair{d.skillLevels[static_cast<size_t>(level)].levelType_2,
                                       d.skillLevels[static_cast<size_t>(level)].max_2}}) {
      int& counter = type == Enums::LevelTypes::Parking  ? parking
                     : type == Enums::LevelTypes::Slalom ? slalom
                                                         : drift;
      counter = std::max(counter, max);
    }
  Save(parking, slalom, drift);
  ASSERT_EQ(d.ReachedLevel(*SaveManager::instance), 2);
  EnterMenu();
  ASSERT_TRUE(Pop()->gameObject()->activeSelf());
  EXPECT_EQ(Pop()->newSkill, 2);
  Frames(2);
  const int paid = 500 + Reward(0) + Reward(1) + Reward(2);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), paid);
  EnterMenu();
  Frames(2);
  EXPECT_FALSE(Pop()->gameObject()->activeSelf());
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), paid);
  EXPECT_EQ(StoredMoney(), paid);
}

}  // namespace
}  // namespace orv::gametest
