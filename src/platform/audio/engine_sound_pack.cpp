#include "platform/audio/engine_sound_pack.h"

#include <string>

#include "platform/core/debug.h"

namespace orv {

const std::vector<EngineSoundPack>& EngineSoundPacks() {
  // name, cylinders, harmonics, unevenness, subOctave, noise, noiseBrightness,
  // drive, turbo, crackle, idleRpm, maxRpm, gain
  static const std::vector<EngineSoundPack> packs = {
      // A mellow four: few harmonics, little rasp.
      {"stock",
       4,
       {1.0f, 0.45f, 0.2f, 0.1f, 0.05f, 0.0f, 0.0f, 0.0f},
       0.06f,
       0.15f,
       0.12f,
       0.3f,
       0.15f,
       0.0f,
       0.0f,
       800,
       7000,
       0.9f},
      // A smooth, brighter six.
      {"sport",
       6,
       {1.0f, 0.7f, 0.5f, 0.32f, 0.2f, 0.12f, 0.06f, 0.0f},
       0.04f,
       0.2f,
       0.2f,
       0.5f,
       0.35f,
       0.0f,
       0.1f,
       900,
       7800,
       0.9f},
      // A flat-plane eight with a hard edge and overrun crackle.
      {"racing",
       8,
       {1.0f, 0.85f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f},
       0.08f,
       0.1f,
       0.3f,
       0.75f,
       0.65f,
       0.0f,
       0.6f,
       1100,
       9000,
       0.85f},
      // A turbo four: whistle, rough pulses and pops.
      {"rally",
       4,
       {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f, 0.05f, 0.0f},
       0.15f,
       0.2f,
       0.35f,
       0.6f,
       0.45f,
       0.5f,
       0.9f,
       1000,
       8000,
       0.9f},
      // A cross-plane eight: uneven firing gives the low burble.
      {"muscle",
       8,
       {1.0f, 0.5f, 0.3f, 0.18f, 0.1f, 0.05f, 0.0f, 0.0f},
       0.5f,
       0.45f,
       0.25f,
       0.25f,
       0.5f,
       0.0f,
       0.2f,
       700,
       6500,
       1.0f},
      // A twelve: many soft pulses, a high smooth wail.
      {"grand tourer",
       12,
       {1.0f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f, 0.05f, 0.03f},
       0.02f,
       0.05f,
       0.08f,
       0.7f,
       0.2f,
       0.0f,
       0.05f,
       900,
       8500,
       0.85f},
  };
  return packs;
}

const EngineSoundPack& EngineSoundPackAt(int index) {
  const auto& packs = EngineSoundPacks();
  if (index < 0 || index >= static_cast<int>(packs.size())) {
    Debug::LogWarning("Audio: no engine sound pack " + std::to_string(index) + "; playing pack 0");
    return packs.front();
  }
  return packs[static_cast<size_t>(index)];
}

}  // namespace orv
