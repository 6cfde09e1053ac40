#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orv {
namespace {

struct FormatCase {
  const char* locale;
  double value;
  const char* n0;
};

TEST(Format, N0GroupsThousandsWithTheLocaleSeparatorAndDropsDecimals) {
  const FormatCase cases[] = {
      {"en_US.UTF-8", 1234567, "1,234,567"},
      {"en_US.UTF-8", 0, "0"},
      {"en_US.UTF-8", 999, "999"},
      {"en_US.UTF-8", -1500, "-1,500"},
      {"en_US.UTF-8", 2.5, "3"},
      {"tr_TR.UTF-8", 1234567, "1.234.567"},
      {"tr_TR.UTF-8", 1000, "1.000"},
      {"de_DE", 12345, "12.345"},
  };
  for (const auto& c : cases) {
    Format::SetLocale(NumberLocale::FromCode(c.locale));
    EXPECT_EQ(Format::N0(c.value), c.n0) << c.locale << " " << c.value;
  }
  Format::SetLocale(NumberLocale::Invariant());
}

TEST(Format, FixedWidthAndPlainFormats) {
  EXPECT_EQ(Format::Pad2(5), "05");
  EXPECT_EQ(Format::Pad2(42), "42");
  EXPECT_EQ(Format::Pad2(123), "123");
  EXPECT_EQ(Format::F0(12.5), "13");
  EXPECT_EQ(Format::F0(-0.2), "0");
  EXPECT_EQ(Format::Times(2), "x2");
  EXPECT_EQ(Format::OutOf(3, 10), "3/10");
  Format::SetLocale(NumberLocale::FromCode("tr_TR"));
  EXPECT_EQ(Format::Fixed(1.25, 1), "1,2");  // printf rounding of the binary value
  Format::SetLocale(NumberLocale::Invariant());
}

TEST(Format, GeneralFormatKeepsSevenDigitsAndSwitchesToExponentsForTinyValues) {
  const std::pair<double, const char*> cases[] = {
      {0.5, "0.5"},
      {12.0, "12"},
      {-3.25, "-3.25"},
      {0.2, "0.2"},
      {359.5, "359.5"},
      {0.00001, "1E-05"},
      {0.0001, "0.0001"},
      {123456.7, "123456.7"},
      {1234567.8, "1234568"},
      {12345678, "1.234568E+07"},
      {1.0 / 3.0, "0.3333333"},
      {0.0, "0"},
      {1.1, "1.1"},
  };
  for (auto& [v, text] : cases) EXPECT_EQ(Format::General(v), text) << v;
  EXPECT_EQ(Format::General(-0.25, 7, ","), "-0,25");
  for (float v : {0.24f, 0.85f, 1.0f / 3.0f, 359.99f})
    EXPECT_NEAR(std::stod(Format::General(v)), v, 1e-6 * std::fabs(v));
}

}  // namespace
}  // namespace orv
