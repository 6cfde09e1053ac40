#pragma once
// The drift level catalogue: the barrier layouts several levels share, and
// per level its track, barrier layout, reward, target score and time limit.
// Past the last level the catalogue goes round again with higher targets.
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct LevelsDrift {
  std::string levelName;
  int barrierMapIndex = 0;
  int levelBonus = 0;
  int targetScore = 0;
  int maxTargetScore = 0;  // the target from the fourth round on
  float levelTime = 60;    // seconds
  std::string levelTemplate;
};

struct LevelDataDrift {
  std::vector<std::string> barrierMaps;  // registered template names
  std::vector<LevelsDrift> levels;

  // The target of level number `level`: the entry's own within the
  // catalogue, a third and then half of the way to its maximum in the second
  // and third rounds, the maximum after that; rounded down to hundreds.
  static int TargetScore(const LevelsDrift& entry, int level, int levelCount);
  // The money a won run pays: the level's bonus (plus 10 a level up to 1000),
  // a tenth of the score (a twentieth above 5000) and 120 a combo step.
  static int Bonus(int levelBonus, int levelIndex);
  static int Earnings(int driftScore, int bonus, int comboCount);

  // Reads {"barrierMaps": [...], "levels": [{...}, ...]}; nullopt with
  // `error` saying what is wrong.
  static std::optional<LevelDataDrift> Parse(const std::string& json, std::string* error);
  static std::optional<LevelDataDrift> LoadFile(const std::string& path, std::string* error);
};

}  // namespace orv
