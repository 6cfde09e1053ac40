#pragma once
// The menu music: a 24 s loop (12 bars at 120 beats per minute) of pad
// chords, bass, drums and an arpeggio. Interleaved stereo float at `rate`;
// the last sample runs on into the first.
#include <vector>

namespace orv::soundgen {

std::vector<float> MusicLoop(int rate);

}  // namespace orv::soundgen
