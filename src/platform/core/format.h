#pragma once
// Number formats shown to the player, under the device locale's separators.
#include <string>

namespace orv {

struct NumberLocale {
  std::string groupSeparator = ",";
  std::string decimalSeparator = ".";
  // From a locale code: "tr_TR.UTF-8" gives "." and ",", "de_DE" the same,
  // "fr_FR" a narrow no-break space and ",", anything else "," and ".".
  static NumberLocale FromCode(const std::string& code);
  static NumberLocale Invariant() { return {}; }
};

class Format {
 public:
  static const NumberLocale& locale();
  static void SetLocale(NumberLocale l);
  // Reads LC_ALL / LC_NUMERIC / LANG.
  static void UseSystemLocale();

  // "{0:n0}" / "{0:N0}": grouped, no decimals (1234567 -> "1,234,567").
  static std::string N0(double v);
  // "{0:00}": at least two digits.
  static std::string Pad2(int v);
  // "F0": rounded, no decimals, no grouping.
  static std::string F0(double v);
  // "F<n>" with the locale's decimal separator.
  static std::string Fixed(double v, int decimals);
  // General format: at most `digits` significant digits, no trailing zeros,
  // the exponent form below 0.0001 and from 10^digits up ("0.5", "359.5",
  // "1E-05"), with the given decimal separator (no grouping).
  static std::string General(double v, int digits = 7, const std::string& decimalSeparator = ".");
  // "x{0}"
  static std::string Times(int v) { return "x" + std::to_string(v); }
  // "{0}/{1}"
  static std::string OutOf(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }
};

}  // namespace orv
