#include "platform/core/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orv {

namespace {
NumberLocale& Current() {
  static NumberLocale l;
  return l;
}

std::string Group(const std::string& digits, const std::string& sep) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[static_cast<size_t>(i)];
  }
  return out;
}

// Half away from zero, as the game's number formats round.
double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
}  // namespace

NumberLocale NumberLocale::FromCode(const std::string& code) {
  std::string lang = code.substr(0, 2);
  for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lang == "tr" || lang == "de" || lang == "id" || lang == "it" || lang == "es" ||
      lang == "nl" || lang == "pt" || lang == "da")
    return {".", ","};
  if (lang == "fr" || lang == "ru" || lang == "pl" || lang == "cs" || lang == "sv" ||
      lang == "fi" || lang == "nb" || lang == "uk")
    return {"\u202F", ","};
  return {",", "."};
}

const NumberLocale& Format::locale() { return Current(); }
void Format::SetLocale(NumberLocale l) { Current() = std::move(l); }

void Format::UseSystemLocale() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::strcmp(v, "C") != 0 && std::strncmp(v, "C.", 2) != 0 &&
        std::strcmp(v, "POSIX") != 0) {
      SetLocale(NumberLocale::FromCode(v));
      return;
    }
  }
  SetLocale(NumberLocale::Invariant());
}

std::string Format::N0(double v) {
  double r = RoundAway(v);
  bool neg = r < 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
  std::string s = Group(buf, Current().groupSeparator);
  return (neg ? "-" : "") + s;
}

std::string Format::Pad2(int v) {
  char buf[32];
  if (v < 0)
    std::snprintf(buf, sizeof buf, "-%02d", -v);
  else
    std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string Format::F0(double v) {
  char buf[64];
  double r = RoundAway(v);
  if (r == 0) r = 0;  // no "-0"
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

std::string Format::Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, v);
  std::string s = buf;
  if (Current().decimalSeparator != ".") {
    size_t dot = s.find('.');
    if (dot != std::string::npos) s.replace(dot, 1, Current().decimalSeparator);
  }
  return s;
}

std::string Format::General(double v, int digits, const std::string& decimalSeparator) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";
  digits = std::clamp(digits, 1, 17);
  // Round to `digits` significant digits, then lay out like the general
  // format: fixed for exponents -5 < e < digits, else "E+XX" / "E-XX".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  std::string sci = buf;
  size_t e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string mant = sci.substr(0, e);
  bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string d;
  for (char c : mant)
    if (c != '.') d += c;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string out;
  if (exp > -5 && exp < digits) {
    if (exp >= 0) {
      size_t intLen = static_cast<size_t>(exp + 1);
      std::string ip = d.substr(0, std::min(d.size(), intLen));
      while (ip.size() < intLen) ip += '0';
      std::string fp = d.size() > intLen ? d.substr(intLen) : "";
      out = fp.empty() ? ip : ip + decimalSeparator + fp;
    } else {
      out = "0" + decimalSeparator + std::string(static_cast<size_t>(-exp - 1), '0') + d;
    }
  } else {
    out = d.substr(0, 1);
    if (d.size() > 1) out += decimalSeparator + d.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += eb;
  }
  return (neg ? "-" : "") + out;
}

}  // namespace orv
