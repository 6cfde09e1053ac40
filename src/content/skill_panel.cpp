#include "content/skill_panel.h"

#include <string>

#include "garage/ui_manager.h"
#include "modes/set_skill_state.h"
#include "modes/set_skill_text.h"
#include "modes/skill_announcement.h"
#include "modes/skill_data.h"
#include "modes/skill_manager.h"
#include "modes/skill_pop.h"
#include "platform/core/format.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"

namespace orv::menu_layout {

namespace {

constexpr Color kRow{0.16f, 0.20f, 0.28f, 1};
constexpr Color kGold{0.98f, 0.80f, 0.22f, 1};
constexpr Color kShade{0, 0, 0, 0};

const char* ModeKey(Enums::LevelTypes t) {
  switch (t) {
    case Enums::LevelTypes::Parking:
      return "mode.parking";
    case Enums::LevelTypes::Slalom:
      return "mode.slalom";
    case Enums::LevelTypes::Drift:
      return "mode.drift";
  }
  return "";
}
const char* ModeName(Enums::LevelTypes t) {
  switch (t) {
    case Enums::LevelTypes::Parking:
      return "Parking";
    case Enums::LevelTypes::Slalom:
      return "Slalom";
    case Enums::LevelTypes::Drift:
      return "Drift";
  }
  return "";
}

// A mode's name and its counter line "reached/asked".
Text* Counter(GameObject* row, const char* name, Enums::LevelTypes type, int max, float y) {
  UIFactory::CreateText(row, std::string(name) + "Mode", Localize(ModeKey(type), ModeName(type)),
                        {0.5f, 0.5f}, {-15, y}, {100, 26}, 19, TextAnchor::MiddleLeft,
                        UIPalette::kTextDim);
  Text* t = UIFactory::CreateText(row, name, "0/0", {0.5f, 0.5f}, {66, y}, {86, 26}, 20,
                                  TextAnchor::MiddleRight, UIPalette::kText);
  auto* line = t->gameObject()->AddComponent<SetSkillText>();
  line->levelType = type;
  line->maxRate = max;
  line->text = t;
  return t;
}

void Row(GameObject* panel, const SkillData& data, int i) {
  const Skill& s = data.skillLevels[static_cast<size_t>(i)];
  const float x = i < 4 ? -245.0f : 245.0f;
  const float y = 60 - 75.0f * static_cast<float>(i % 4);
  Image* row = UIFactory::CreateImage(panel, "Level" + std::to_string(i), {0.5f, 0.5f}, {x, y},
                                      {470, 66}, kRow, 16);
  GameObject* r = row->gameObject();
  Text* name =
      UIFactory::CreateText(r, "Name", Localize(SkillData::NameKey(i), s.skillName), {0, 0.5f},
                            {i == SkillData::kMaster ? 115.0f : 95.0f, 0}, {170, 40}, 22,
                            TextAnchor::MiddleLeft, SkillData::NameColor(i));
  name->fontStyle = FontStyle::Bold;
  Text* first = Counter(r, "First", s.levelType_1, s.max_1, 14);
  Text* second = Counter(r, "Second", s.levelType_2, s.max_2, -14);
  GameObject* bonus =
      UIFactory::CreateRect(r, "Bonus", {1, 0.5f}, {-62, 0}, {120, 60})->gameObject();
  Text* reward = UIFactory::CreateText(bonus, "Reward", "+" + Format::N0(s.reward), {0.5f, 0.5f},
                                       {0, 4}, {120, 36}, 21, TextAnchor::MiddleCenter, kGold);
  reward->fontStyle = FontStyle::Bold;
  auto* state = r->AddComponent<SetSkillState>();
  state->skillData = data;
  state->skillIndex = i;
  state->bonusObj = bonus;
  state->firstText = first;
  state->secondText = second;
  state->rewardText = reward;
  if (i != SkillData::kMaster) return;
  // The master row: a lock until parking and drift both reach 150, then a tick.
  Image* lock = UIFactory::CreateImage(r, "Lock", {0, 0.5f}, {20, -3}, {22, 20}, kGold, 5);
  UIFactory::CreateImage(lock->gameObject(), "Shackle", {0.5f, 1}, {0, 6}, {14, 14}, kGold, 7);
  Text* tick = UIFactory::CreateText(r, "Tick", "\u2714", {0, 0.5f}, {20, 0}, {36, 40}, 30,
                                     TextAnchor::MiddleCenter, UIPalette::kGreen);
  tick->gameObject()->SetActive(false);
  Text* info =
      UIFactory::CreateText(bonus, "Info", Localize("skill.masterinfo", "150 + 150"), {0.5f, 0},
                            {0, 2}, {120, 18}, 14, TextAnchor::MiddleCenter, UIPalette::kTextDim);
  state->lockObj = lock->gameObject();
  state->tickObj = tick->gameObject();
  state->infoText = info;
}

}  // namespace

void BuildSkillPanel(RectTransform* panelRect, UIManager& ui) {
  GameObject* s = panelRect->gameObject();
  const SkillData& data = SkillData::Get();
  ui.skillLevelName =
      UIFactory::CreateText(s, "Name", Localize("beginner", "Beginner"), {0.5f, 0.5f}, {-150, 180},
                            {420, 56}, 40, TextAnchor::MiddleLeft);
  ui.skillLevelName->fontStyle = FontStyle::Bold;
  UIFactory::CreateImage(s, "Bar", {0.5f, 0.5f}, {40, 134}, {760, 26}, UIPalette::kPanelLight, 15);
  Image* fill =
      UIFactory::CreateImage(s, "Fill", {0.5f, 0.5f}, {40, 134}, {760, 26}, UIPalette::kGreen, 15);
  fill->type = ImageType::Filled;
  fill->fillAmount = 0;
  ui.skillFillImg = fill;
  ui.skillProcess = UIFactory::CreateText(s, "Process", "0", {0.5f, 0.5f}, {320, 180}, {120, 56},
                                          40, TextAnchor::MiddleRight, UIPalette::kAccent);
  ui.skillProcess->fontStyle = FontStyle::Bold;
  UIFactory::CreateText(s, "Percent", "%", {0.5f, 0.5f}, {400, 180}, {40, 56}, 34,
                        TextAnchor::MiddleLeft, UIPalette::kAccent);
  if (static_cast<int>(data.skillLevels.size()) != SkillData::kLevels) return;
  for (int i = 0; i < SkillData::kLevels; ++i) Row(s, data, i);
  auto* manager = s->AddComponent<SkillManager>();
  manager->skillData = data;
  manager->skillProcess = ui.skillProcess;
  manager->skillLevelName = ui.skillLevelName;
  manager->skillFillImg = ui.skillFillImg;
}

void BuildSkillPop(GameObject* canvas) {
  RectTransform* root = UIFactory::CreateFill(canvas, "SkillPop");
  GameObject* r = root->gameObject();
  Image* back = UIFactory::CreateImage(r, "Background", {0.5f, 0.5f}, {}, {}, kShade);
  back->rectTransform()->Stretch();
  back->gameObject()->SetActive(false);
  Image* card =
      UIFactory::CreateImage(r, "Info", {0.5f, 0.5f}, {0, 20}, {620, 420}, UIPalette::kPanel, 30);
  GameObject* c = card->gameObject();
  Text* title = UIFactory::CreateText(c, "Title", Localize("skill.new", "New skill level!"),
                                      {0.5f, 1}, {0, -56}, {560, 60}, 40);
  title->fontStyle = FontStyle::Bold;
  Text* level = UIFactory::CreateText(c, "NewSkill", "", {0.5f, 0.5f}, {0, 60}, {560, 70}, 54);
  level->fontStyle = FontStyle::Bold;
  UIFactory::CreateText(c, "RewardLabel", Localize("skill.reward", "Reward"), {0.5f, 0.5f},
                        {-120, -30}, {220, 50}, 30, TextAnchor::MiddleRight, UIPalette::kTextDim);
  Text* reward = UIFactory::CreateText(c, "Reward", "0", {0.5f, 0.5f}, {110, -30}, {200, 56}, 40,
                                       TextAnchor::MiddleLeft, kGold);
  reward->fontStyle = FontStyle::Bold;
  auto* pop = r->AddComponent<SkillPop>();
  // Ten stars; the first keeps its look, the rest come one by one.
  for (int i = 0; i < 10; ++i) {
    Text* star = UIFactory::CreateText(c, "Star" + std::to_string(i), "\u2605", {0.5f, 0.5f},
                                       {-243 + 54.0f * static_cast<float>(i), -100}, {50, 50}, 44,
                                       TextAnchor::MiddleCenter, kGold);
    if (i > 0) star->gameObject()->SetActive(false);
    pop->stars.emplace_back(star->rectTransform());
  }
  Button* ok = UIFactory::CreateButton(r, "Ok", Localize("skill.ok", "OK"), {0.5f, 0.5f}, {0, -240},
                                       {240, 84}, UIPalette::kGreen, 32);
  ok->onClick.AddOperation("SkillPop.Close");
  pop->titleText = title;
  pop->newSkillText = level;
  pop->rewardText = reward;
  pop->background = back->rectTransform();
  pop->infoImg = card->rectTransform();
  pop->okBtn = ok->GetComponent<RectTransform>();
  r->SetActive(false);
  GameObject::Create("SkillAnnouncement")->AddComponent<SkillAnnouncement>()->pop = pop;
}

}  // namespace orv::menu_layout
