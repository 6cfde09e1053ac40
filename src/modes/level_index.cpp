#include "modes/level_index.h"

#include "platform/core/debug.h"

namespace orv {

namespace {
// The remainder of a division, never negative, so a short catalogue still
// yields an index inside it.
int Wrap(int value, int count) {
  int r = value % count;
  return r < 0 ? r + count : r;
}

bool Empty(int count) {
  if (count > 0) return false;
  Debug::LogError("level index: the level catalogue is empty; playing entry 0");
  return true;
}

LevelIndex::Cycled Cycle(int level, int count) {
  if (Empty(count)) return {};
  const int n = level < 1 ? 1 : level;
  return {Wrap(n - 1, count), (n - 1) / count};
}
}  // namespace

int LevelIndex::Parking(int level, int count) {
  if (Empty(count)) return 0;
  if (level <= count) return level < 1 ? 0 : level - 1;
  if (count <= 4) {
    // The rule below skips four entries per round; a catalogue this short
    // simply goes round.
    Debug::LogWarning("level index: a parking catalogue needs more than 4 levels");
    return Wrap(level - 1, count);
  }
  const int t = level <= 56 ? level + 3 : level + 7 + 4 * ((level - 57) / (count - 4));
  return Wrap(t, count);
}

int LevelIndex::Stunt(int level, int count) {
  if (Empty(count)) return 0;
  if (level <= count) return level < 1 ? 0 : level - 1;
  return Wrap(level - 4, count);
}

LevelIndex::Cycled LevelIndex::Drift(int level, int count) { return Cycle(level, count); }

LevelIndex::Cycled LevelIndex::Slalom(int level, int count) { return Cycle(level, count); }

}  // namespace orv
