#pragma once
// Builds the radio: a persistent object carrying the stream player and the
// RadioSystem, and under it the radio's canvas: the radio button (its icon
// turns green while sound plays), the pop-up with the station name, the data
// received, the last error and the play and stop buttons, and the
// no-internet notice. The canvas starts hidden; the driving scenes show it.
#include <string>
#include <vector>

namespace orv {

class AudioEngine;
class RadioSystem;
struct RadioStation;

class RadioCanvas {
 public:
  // The live radio, or a new one playing through `engine` (which must
  // outlive it) with the stations of the station list.
  static RadioSystem* Create(AudioEngine& engine);
  // The same through the process's audio system.
  static RadioSystem* Create();

  // assets/data/radio_stations.json; empty (logged) when missing or damaged.
  static std::vector<RadioStation> LoadStations();
  static std::string StationListPath();
};

}  // namespace orv
