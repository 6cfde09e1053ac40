#include "modes/skill_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/save_manager.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

std::optional<SkillData> SkillData::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SkillData> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("skillLevels") || !j["skillLevels"].is_array())
    return fail("needs a \"skillLevels\" array");
  SkillData data;
  for (const auto& s : j["skillLevels"]) {
    Skill k;
    if (!s.is_object()) return fail("a skill level must be an object");
    k.skillName = s.value("skillName", "");
    k.levelType_1 = static_cast<Enums::LevelTypes>(s.value("levelType_1", 0));
    k.levelType_2 = static_cast<Enums::LevelTypes>(s.value("levelType_2", 1));
    k.max_1 = s.value("max_1", 1);
    k.max_2 = s.value("max_2", 1);
    k.reward = s.value("reward", 0);
    if (k.max_1 <= 0 || k.max_2 <= 0)
      return fail(k.skillName + ": the counters to reach must be above 0");
    data.skillLevels.push_back(k);
  }
  if (static_cast<int>(data.skillLevels.size()) != kLevels)
    return fail("the ladder has " + std::to_string(data.skillLevels.size()) + " levels, not 8");
  return data;
}

const SkillData& SkillData::Get() {
  static const SkillData data = [] {
    std::string error;
    auto text = Files::ReadAll(Application::AssetPath(kFile));
    auto parsed = text ? Parse(*text, &error) : std::nullopt;
    if (!parsed) {
      Debug::LogError(std::string("skills: ") + (text ? error : "cannot read the file"));
      return SkillData{};
    }
    return *parsed;
  }();
  return data;
}

int SkillData::Counter(const SaveManager& save, Enums::LevelTypes type) {
  switch (type) {
    case Enums::LevelTypes::Parking:
      return save.UnlockedParking();
    case Enums::LevelTypes::Slalom:
      return save.UnlockedSlalom();
    case Enums::LevelTypes::Drift:
      return save.UnlockedDrift();
  }
  return 0;
}

float SkillData::Progress(int i, int u1, int u2) const {
  if (i < 0 || i >= static_cast<int>(skillLevels.size())) return 0;
  const Skill& s = skillLevels[static_cast<size_t>(i)];
  const float a = std::min(0.5f / static_cast<float>(s.max_1) * static_cast<float>(u1), 0.5f);
  const float b = std::min(0.5f / static_cast<float>(s.max_2) * static_cast<float>(u2), 0.5f);
  return a + b;
}

float SkillData::Progress(int i, const SaveManager& save) const {
  if (i < 0 || i >= static_cast<int>(skillLevels.size())) return 0;
  const Skill& s = skillLevels[static_cast<size_t>(i)];
  return Progress(i, Counter(save, s.levelType_1), Counter(save, s.levelType_2));
}

int SkillData::ShownLevel(const SaveManager& save) const {
  int level = 0;
  while (level < kMaster && level < static_cast<int>(skillLevels.size()) &&
         Progress(level, save) >= 1)
    ++level;
  return level;
}

int SkillData::ReachedLevel(const SaveManager& save) const {
  const int shown = ShownLevel(save);
  return Progress(shown, save) >= 1 ? shown : shown - 1;
}

const char* SkillData::NameKey(int level) {
  static const char* const kKeys[] = {"beginner",  "amateur", "disciple", "rookie",
                                      "driftking", "f1racer", "pilot",    "master"};
  return level >= 0 && level < kLevels ? kKeys[level] : "";
}

Color SkillData::NameColor(int level) {
  static const int kRgb[][3] = {{255, 140, 140}, {255, 175, 140}, {255, 200, 140}, {255, 220, 140},
                                {255, 255, 140}, {220, 255, 140}, {200, 255, 140}, {0, 255, 0}};
  if (level < 0 || level >= kLevels) return {1, 1, 1, 1};
  const int* c = kRgb[level];
  return {static_cast<float>(c[0]) / 255, static_cast<float>(c[1]) / 255,
          static_cast<float>(c[2]) / 255, 1};
}

}  // namespace orv
