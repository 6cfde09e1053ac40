// soundgen: writes the game's generated sounds.
//   soundgen [output-dir]   (default assets/sounds)
// Everything is computed from fixed seeds, so a rerun writes the same files.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "effect_sounds.h"
#include "music_loop.h"
#include "ogg_vorbis_encoder.h"
#include "platform/audio/wav_codec.h"

namespace {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;

// The directory must already exist, because ofstream creates none. A failed open leaves the stream
// in its fail state and the write then does nothing, so the single test after the write catches
// both cases.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%-40s %8zu bytes\n", path.c_str(), bytes.size());
  return true;
}

bool WriteWav(const std::string& path, const std::vector<float>& mono, int rate) {
  orv::PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = rate;
  pcm.samples.reserve(mono.size());
  for (float v : mono) {
    // The clamp keeps the scaled value inside int16: 1.2 would give 39320, but becomes 1.0 and so
    // 32767. The lowest value written is -32767.
    float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    pcm.samples.push_back(static_cast<int16_t>(std::lround(c * 32767.0f)));
  }
  return WriteFile(path, orv::EncodeWav(pcm));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orv::soundgen;
  std::string dir = argc > 1 ? argv[1] : "assets/sounds";
  struct Effect {
    const char* file;
    std::function<std::vector<float>(int)> make;
  };
  const Effect effects[] = {
      {"button_click.wav", ButtonClick},
      {"result_slide.wav", ResultSlide},
      {"door_open.wav", DoorOpen},
      {"door_close.wav", DoorClose},
      {"horn.wav", Horn},
      {"indicator_tick.wav", IndicatorTick},
      {"crash_thud.wav", CrashThud},
      {"coin_pickup.wav", CoinPickup},
      {"success_jingle.wav", SuccessJingle},
      {"fail.wav", FailSound},
  };
  bool ok = true;
  // The write stands to the left of `&& ok`, so it runs even after an earlier failure. One bad
  // file doesn't stop the others, but the exit status still becomes 1.
  for (const auto& e : effects)
    ok = WriteWav(dir + "/" + e.file, e.make(kEffectRate), kEffectRate) && ok;
  // MusicLoop returns left and right samples in turn, hence the channel count of 2 below.
  auto music = MusicLoop(kMusicRate);
  ok = WriteFile(dir + "/music_loop.ogg", EncodeOggVorbis(music, 2, kMusicRate, 0.2f)) && ok;
  return ok ? 0 : 1;
}
