#pragma once
// The skill ladder: eight levels in order, each asking for progress in two
// of the level modes and naming a money reward. Read from
// assets/data/skills.json: {"skillLevels": [{"skillName": "...",
// "levelType_1": 0, "max_1": 5, "levelType_2": 1, "max_2": 3, "reward": 1000}, ...]}.
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "platform/core/math.h"

namespace orv {

class SaveManager;

struct Skill {
  std::string skillName;
  Enums::LevelTypes levelType_1 = Enums::LevelTypes::Parking;
  Enums::LevelTypes levelType_2 = Enums::LevelTypes::Slalom;
  int max_1 = 1, max_2 = 1;
  int reward = 0;
};

struct SkillData {
  static constexpr int kLevels = 8;
  static constexpr int kMaster = 7;
  static constexpr const char* kFile = "assets/data/skills.json";

  std::vector<Skill> skillLevels;

  static std::optional<SkillData> Parse(const std::string& json, std::string* error);
  // The authored ladder; an empty one (logged) when the file is unreadable.
  static const SkillData& Get();

  // The counter a level type is measured by; 0 for any other value.
  static int Counter(const SaveManager& save, Enums::LevelTypes type);
  // Progress toward level i: each of its two modes gives at most a half.
  float Progress(int i, int counter1, int counter2) const;
  float Progress(int i, const SaveManager& save) const;
  // The level the panel shows: the first one whose progress is below 1 (the
  // master level once every level below it is done).
  int ShownLevel(const SaveManager& save) const;
  // The highest level whose requirements are met, or -1.
  int ReachedLevel(const SaveManager& save) const;

  // The localisation key and colour of a level's name.
  static const char* NameKey(int level);
  static Color NameColor(int level);
};

}  // namespace orv
