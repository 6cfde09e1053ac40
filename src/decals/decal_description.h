#pragma once
// The decal description: the text that keeps the player's decals and that
// other players receive. One entry a line, each "k=value" and ended by a line
// feed: "a=" the area count, then per area "l=" its layer count and per layer,
// from the bottom of the stack to the top, the eight lines g p r w h c f s
// (category, position, rotation, width, height, tint, mirrored, image).
// Numbers are written with the device locale's decimal separator.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace orv {

// One decal as the description holds it.
struct DecalRecord {
  int category = 0;
  Vector3 position;  // layer frame: x 0..1 right, y 0..-1 down, z the depth
  float rotation = 0;
  float width = 0.1f, height = 0.1f;
  Color color = Color::white();
  bool flipped = false;
  int image = 0;
};

// A decal of another player's car: its area and what it shows.
struct RemoteDecal {
  int area = 0;
  DecalRecord decal;
};

class DecalDescription {
 public:
  // What a peer's description may make at most, and how long its text and
  // lines may be; the editor's own limit of layers per area.
  static constexpr int kRemoteAreas = 3;
  static constexpr int kMaxLayersPerArea = 10;
  static constexpr size_t kMaxLineLength = 96;
  static constexpr size_t kMaxTextLength =
      16 + kRemoteAreas * (8 + kMaxLayersPerArea * 8 * kMaxLineLength);

  // The text for these areas (each area's decals from the bottom of its stack up).
  static std::string Write(const std::vector<std::vector<DecalRecord>>& areas);

  struct Reading {
    // Called with (area, layer count) as each area begins.
    std::function<void(int, int)> onArea;
    // Called with (area, decal) for each complete layer.
    std::function<void(int, const DecalRecord&)> onLayer;
  };
  // Reads our own description positionally: the area count of the first line
  // (at most `maxAreas`), each area's layers. Stops at the first line that is
  // missing or not a number, with a log line; false then.
  static bool ReadLocal(std::string_view text, int maxAreas, const Reading& reading);

  // Reads a description another player sent: the first line skipped, three
  // areas, at most kMaxLayersPerArea layers each, text and lines bounded and
  // every number finite. A malformed text gives a log line and the decals
  // read before the fault; `whole` (when given) tells whether the text read
  // to its end within the bounds.
  static std::vector<RemoteDecal> ReadRemote(std::string_view text, bool* whole = nullptr);
};

}  // namespace orv
