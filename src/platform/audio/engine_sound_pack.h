#pragma once
// The character of one engine sound the garage sells: how the synthesiser
// shapes firing pulses, noise and extras. Pack number = index in the table.
#include <array>
#include <string>
#include <vector>

namespace orv {

struct EngineSoundPack {
  std::string name;
  int cylinders = 4;  // firing pulses per crank cycle (two turns); even
  // Levels of harmonics 1..8 of the firing frequency: the tone of the pulse.
  std::array<float, 8> harmonics{};
  float unevenness = 0;       // 0..1: pulse-to-pulse level difference (burble)
  float subOctave = 0;        // level of half the firing frequency (exhaust boom)
  float noise = 0;            // exhaust rasp, riding on the pulses
  float noiseBrightness = 0;  // 0 dull .. 1 hissy
  float drive = 0;            // 0..1 base distortion; aggressiveness adds to it
  float turbo = 0;            // whistle level under boost
  float crackle = 0;          // chance of overrun pops off the throttle at high revs
  float idleRpm = 800;        // revs are held inside idleRpm..maxRpm
  float maxRpm = 8000;
  float gain = 1;
};

// The built-in packs: stock, sport, racing, rally, muscle, grand tourer.
const std::vector<EngineSoundPack>& EngineSoundPacks();
// The pack at index, or the first one (with a log line) when out of range:
// the index comes from saved data.
const EngineSoundPack& EngineSoundPackAt(int index);

}  // namespace orv
