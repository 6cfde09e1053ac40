#pragma once
// Which catalogue entry a level number plays. Past the end of a catalogue the
// modes go round again in their own ways; parking and stunt skip the first
// few (tutorial) levels, drift and slalom count cycles that make a level
// harder.
namespace orv {

class LevelIndex {
 public:
  struct Cycled {
    int index = 0;
    int cycle = 0;  // 0 on the first pass through the catalogue
  };
  // `level` is the 1-based level number, `count` the catalogue size.
  static int Parking(int level, int count);
  static int Stunt(int level, int count);
  static Cycled Drift(int level, int count);
  static Cycled Slalom(int level, int count);
};

}  // namespace orv
