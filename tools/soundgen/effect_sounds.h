#pragma once
// The game's short sound effects, as mono float samples at the given rate.
#include <vector>

namespace orv::soundgen {

std::vector<float> ButtonClick(int rate);
std::vector<float> ResultSlide(int rate);  // a whoosh
std::vector<float> DoorOpen(int rate);
std::vector<float> DoorClose(int rate);
std::vector<float> Horn(int rate);  // loops seamlessly while the horn is held
std::vector<float> IndicatorTick(int rate);
std::vector<float> CrashThud(int rate);
std::vector<float> CoinPickup(int rate);
std::vector<float> SuccessJingle(int rate);
std::vector<float> FailSound(int rate);

}  // namespace orv::soundgen
