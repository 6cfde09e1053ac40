/*
 * Checks how the preset table is filled from a file or from JSON text, and how it answers lookups.
 * A load reports success through its return value, while details such as an unknown field go to
 * the log, so some tests start capturing the log before they load. The bad input cases use a new
 * table, which must still hold its built-in presets afterwards.
 */
#include "platform/physics/car_presets.h"

#include <gtest/gtest.h>

#include "platform/core/debug.h"

namespace orv {
namespace {

TEST(CarPresets, ShippedFileHoldsNormalSportyAndDriftPresets) {
  CarPresets p;
  ASSERT_TRUE(p.LoadFile(CarPresets::kDefaultPath));
  ASSERT_EQ(p.count(), 3);
  EXPECT_EQ(p.Get(0).name, "normal");
  EXPECT_EQ(p.Get(2).name, "drift");
  EXPECT_GT(p.Get(2).counterSteerAssist, p.Get(0).counterSteerAssist);
  EXPECT_GT(p.Get(2).maxSteerAngle, p.Get(0).maxSteerAngle);
  // A small saloon.
  EXPECT_NEAR(p.Get(0).mass, 1050, 60);
  EXPECT_NEAR(p.Get(0).wheelbase, 2.4f, 0.1f);
  EXPECT_NEAR(p.Get(0).track, 1.4f, 0.1f);
  EXPECT_NEAR(p.Get(0).front.radius, 0.3f, 0.02f);
}

TEST(CarPresets, FieldsOverrideTheDefaultsByName) {
  CarPresets p;
  // Fields left out keep their CarParams values, even inside a nested object. A list is replaced
  // as a whole, so gearRatios ends with three entries.
  ASSERT_TRUE(p.LoadJson(R"({"presets": [{"name": "x", "mass": 900, "front": {"camber": -2},
      "gearRatios": [3, 2, 1], "centerOfMass": [0, 0.4, 0], "tyre": {"peakSlip": 0.2}}]})"));
  const CarParams& c = p.Get(0);
  EXPECT_FLOAT_EQ(c.mass, 900);
  EXPECT_FLOAT_EQ(c.front.camber, -2);
  EXPECT_FLOAT_EQ(c.rear.camber, 0);
  EXPECT_EQ(c.gearRatios.size(), 3u);
  EXPECT_FLOAT_EQ(c.centerOfMass.y, 0.4f);
  EXPECT_FLOAT_EQ(c.tyre.peakSlip, 0.2f);
  EXPECT_FLOAT_EQ(c.finalDrive, CarParams().finalDrive);
}

TEST(CarPresets, BadDataKeepsTheBuiltInTableAndSaysWhy) {
  const char* bad[] = {"{not json", R"({"presets": []})", R"({"presets": [{"mass": "heavy"}]})",
                       R"({"presets": [{"gearRatios": []}]})", R"({"other": 1})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A new log and table per text tie the warning to that text.
    LogCapture log;
    CarPresets p;
    EXPECT_FALSE(p.LoadJson(text));
    EXPECT_EQ(p.count(), 3);
    EXPECT_EQ(p.Get(2).name, "drift");
    EXPECT_TRUE(log.Contains("Car presets"));
  }
  LogCapture log;
  CarPresets p;
  EXPECT_FALSE(p.LoadFile("/nonexistent/presets.json"));
  EXPECT_EQ(p.count(), 3);
}

TEST(CarPresets, UnknownFieldsAndIndicesAreWarnedAbout) {
  LogCapture log;
  CarPresets p;
  ASSERT_TRUE(p.LoadJson(R"({"presets": [{"name": "a", "wings": 2}]})"));
  EXPECT_TRUE(log.Contains("wings"));
  // With one preset loaded, 5 and -1 are both out of range and fall back to preset "a".
  EXPECT_EQ(p.Get(5).name, "a");
  EXPECT_EQ(p.Get(-1).name, "a");
  EXPECT_TRUE(log.Contains("no preset 5"));
}

}  // namespace
}  // namespace orv
