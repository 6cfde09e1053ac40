#pragma once
// Readers of the decal description's lines ("p=0.850*-0.500*1.000"). The value
// is the text after the first "=" and before any second one. Numbers are read
// with a point as the decimal separator after every comma has been turned
// into one, so a description written under either separator reads the same
// everywhere; the exponent form ("1E-05") is accepted. A value that is not a
// number gives nothing, and the caller stops reading there.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace orv {

class SaveParser {
 public:
  static std::string GetString(std::string_view line);
  static std::optional<int> GetInt(std::string_view line);
  // True when the value, read as an integer, is 1.
  static std::optional<bool> GetBool(std::string_view line);
  static std::optional<float> GetFloat(std::string_view line);
  static std::optional<Vector3> GetVector3(std::string_view line);
  static std::optional<Color> GetColor(std::string_view line);

  // The readers for descriptions received from other players: the same
  // numbers, with every "," of the line made a "." first.
  static std::optional<float> GetFloatServer(std::string_view line);
  static std::optional<Vector3> GetVector3Server(std::string_view line);
  static std::optional<Color> GetColorServer(std::string_view line);
};

}  // namespace orv
