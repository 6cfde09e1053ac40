// Loading the three save records at menu start, each a few hundred bytes of
// JSON, encoded with the shipped password. Goal: under 5 ms for all three.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/save/build_settings.h"
#include "platform/save/save_game_store.h"

namespace {

nlohmann::json Progress() {
  return {{"ownedCarIndex", 0},    {"playerMoney", 1234567}, {"skillLevel", 0},
          {"unlockedParking", 12}, {"unlockedSlalom", 7},    {"unlockedDrift", 5},
          {"unlockedStunt", 3},    {"isAirport", true},      {"isCity", false}};
}

nlohmann::json Cars() {
  nlohmann::json slots = {{"iscu", false}};
  for (const char* k : {"sp", "cc", "rm", "st", "hd", "ex", "bg", "wc", "gr", "es"}) slots[k] = 1;
  for (const char* k : {"spoilers", "colors", "rims", "stickers", "hoods", "exhausts", "baggages",
                        "windowColors", "grills", "engineSounds"}) {
    slots[k] = std::vector<bool>(10, false);
    slots[k][0] = true;
  }
  return {{"carDatas", {slots}}};
}

nlohmann::json FirstCar() {
  return {{"model", 3}, {"year", 2009}, {"fuelType", 1}, {"km", 184000}, {"hp", 2}, {"cc", 4}};
}

void BM_LoadThreeRecords(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "orv-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  orv::SaveGameStore store(folder);
  store.SetEncoding(true, std::string(orv::BuildSettings::SavePassword()));
  store.Save("gd", Progress());
  store.Save("cd", Cars());
  store.Save("fc", FirstCar());
  state.counters["jsonBytes"] = static_cast<double>(
      Progress().dump().size() + Cars().dump().size() + FirstCar().dump().size());

  for (auto _ : state) {
    for (const char* id : {"gd", "cd", "fc"}) {
      benchmark::DoNotOptimize(store.Exists(id));
      benchmark::DoNotOptimize(store.Load(id, nlohmann::json::object()));
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadThreeRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
