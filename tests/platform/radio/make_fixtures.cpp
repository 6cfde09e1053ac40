// Writes the committed radio fixtures: one second of a 441 Hz tone as MP3
// and as Ogg Vorbis, which tests that cannot link the encoders serve on
// loopback. Run: make_radio_fixtures <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "test_encoders.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace orv::radiotest;
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  };
  auto tone = Sine(441, 1.0, 44100, 1);
  bool ok = write("tone_441.mp3", EncodeMp3(tone, 44100, 1)) &&
            write("tone_441.ogg", EncodeOgg(tone, 44100, 1, 7));
  return ok ? 0 : 1;
}
