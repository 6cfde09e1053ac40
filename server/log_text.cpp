#include "server/log_text.h"

#include <cstdint>

namespace orv::server {

namespace {

constexpr size_t kMaxLoggedBytes = 80;

// Length of the well-formed UTF-8 sequence at s[i] (2 to 4), or 0.
size_t Utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  uint8_t c = b(i);
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  for (size_t k = 1; k < n; ++k)
    if (!cont(i + k)) return 0;
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
  // C1 controls, line and paragraph separators and direction overrides
  // would move or hide text on a terminal: escaped like control bytes.
  if (n == 2 && c == 0xC2 && b(i + 1) < 0xA0) return 0;
  if (n == 3 && c == 0xE2 &&
      ((b(i + 1) == 0x80 && b(i + 2) >= 0xA8 && b(i + 2) <= 0xAE) ||
       (b(i + 1) == 0x81 && b(i + 2) >= 0xA6 && b(i + 2) <= 0xA9)))
    return 0;
  return n;
}

}  // namespace

std::string LogText(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "'";
  size_t i = 0;
  for (; i < s.size() && out.size() < kMaxLoggedBytes; ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      out += static_cast<char>(c);
    } else if (size_t n = c >= 0x80 ? Utf8Length(s, i) : 0; n > 0) {
      out.append(s.substr(i, n));
      i += n - 1;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += '\'';
  if (i < s.size()) out += "...";
  return out;
}

}  // namespace orv::server
