#pragma once
// Reading one number member of a stored record. A stored value outside the
// member's range is never wrapped into it: it is clamped to the nearest bound
// (amounts, counters) or refused so the member keeps its value (indices,
// where a bound is no better than any other wrong entry), with a log line.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/core/debug.h"

namespace orv {

enum class OutOfRange { Clamp, Refuse };

template <class T>
void ReadStoredNumber(const nlohmann::json& j, const char* record, const char* key, T& out,
                      OutOfRange policy) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (!j.contains(key)) return;
  const nlohmann::json& v = j.at(key);
  // Anything but a number reads as it always did (a string throws, so the
  // store sets the record aside).
  if (!v.is_number()) {
    v.get_to(out);
    return;
  }
  using Limits = std::numeric_limits<T>;
  bool below = false, above = false;
  T value{};
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    above = u > static_cast<std::uint64_t>(Limits::max());
    if (!above) value = static_cast<T>(u);
  } else if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    below = i < static_cast<std::int64_t>(Limits::min());
    above = i >= 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max());
    if (!below && !above) value = static_cast<T>(i);
  } else {
    double d = std::trunc(v.get<double>());
    below = std::isnan(d) || d < static_cast<double>(Limits::min());
    above = !below && d > static_cast<double>(Limits::max());
    if (!below && !above) value = static_cast<T>(d);
  }
  if (!below && !above) {
    out = value;
    return;
  }
  if (policy == OutOfRange::Clamp) out = below ? Limits::min() : Limits::max();
  Debug::LogWarning(std::string("save record '") + record + "': " + key + " " + v.dump() +
                    " is out of range; " + (policy == OutOfRange::Clamp ? "clamped to " : "kept ") +
                    std::to_string(out));
}

}  // namespace orv
