// The real game binary, headless, from a fresh data folder that a script has
// given a decal description: the garage rebuilds the decals on its car and
// writes the picture when the player leaves the editor; a parking level then
// shows the picture on the driven car.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/core/game_fixture.h"
#include "platform/render/png_codec.h"

namespace orv::gametest {
namespace {

// Magenta decals: a band along each side and one over the whole top.
const char* kDescription =
    "a=3\n"
    "l=1\ng=1\np=0.150*-0.500*1.000\nr=90\nw=0.8\nh=0.2\nc=1.000*0.000*1.000*1.000\nf=0\ns=0\n"
    "l=2\ng=1\np=0.500*-0.500*1.010\nr=90\nw=0.95\nh=0.35\nc=1.000*0.000*1.000*1.000\nf=0\ns=0\n"
    "g=6\np=0.500*-0.150*1.000\nr=0\nw=0.3\nh=0.11\nc=1.000*1.000*1.000*1.000\nf=0\ns=0\n"
    "l=1\ng=1\np=0.850*-0.500*1.000\nr=90\nw=0.8\nh=0.2\nc=1.000*0.000*1.000*1.000\nf=0\ns=0\n";

int RunGame(const TempDir& data, const TempDir& out, const std::string& args) {
  const std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                          data.path() + "' " + args + " > '" + (out / "log.txt") + "' 2>&1";
  return std::system(cmd.c_str());
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Pixels of a screenshot in the decals' magenta (lit or shaded).
int MagentaPixels(const std::string& path) {
  PngImage img;
  if (!PngCodec::ReadFile(path, img)) return -1;
  int n = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
    n += r > 90 && b > 90 && g * 2 < std::min(r, b) ? 1 : 0;
  }
  return n;
}

class DecalsBinary : public ::testing::Test {
 protected:
  void SetUp() override { data.Write("prefs.json", R"({"firstCar": {"i": 1}})"); }
  void Describe() {
    std::filesystem::create_directories(data / "Tavik/646563616c");
    data.Write("Tavik/646563616c/636f6e666967.sv", kDescription);
  }
  // The garage through the editor's right view: leaves the editor at 2 s.
  void Garage(const std::string& shot, const std::string& dump) {
    nlohmann::json script = {
        {{"at", 0.3}, {"call", "Menu.CustomizeMenu"}},
        {{"at", 0.8}, {"call", "Customize.CustomizeDecal"}},
        {{"at", 0.9}, {"call", "DecalTouch.RightView"}},
        {{"at", 1.9}, {"dump", dump}},
        {{"at", 2.0}, {"call", "Menu.BackDecal"}},
        {{"at", 2.1}, {"call", "DecalTouch.RightView"}},
        {{"at", 3.2}, {"screenshot", shot}},
    };
    out.Write("garage.json", script.dump());
    ASSERT_EQ(RunGame(data, out, "--script '" + (out / "garage.json") + "'"), 0)
        << out.Read("log.txt");
  }
  void Parking(const std::string& shot, const std::string& dump) {
    nlohmann::json script = {
        {{"at", 0.3}, {"call", "Menu.SelectMode"}, {"arg", 1}},
        {{"at", 0.3}, {"wait", "GameManager"}, {"timeout", 20}},
        {{"at", 3.0}, {"dump", dump}},
        {{"at", 3.0}, {"screenshot", shot}},
    };
    out.Write("parking.json", script.dump());
    ASSERT_EQ(RunGame(data, out, "--script '" + (out / "parking.json") + "'"), 0)
        << out.Read("log.txt");
  }
  TempDir data, out;
};

TEST_F(DecalsBinary, APreparedDescriptionShowsOnTheGarageCarAndItsPictureInAParkingLevel) {
  Describe();
  ASSERT_NO_FATAL_FAILURE(Garage(out / "garage.png", out / "garage.json"));
  nlohmann::json d = ReadJson(out / "garage.json");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["decals"]["layers"], nlohmann::json::array({1, 2, 1}));
  EXPECT_EQ(d["decals"]["totalLayerCount"], 4);
  EXPECT_GT(MagentaPixels(out / "garage.png"), 3000) << "the decals show on the garage car";

  // Leaving the editor wrote the picture: 1024 square, magenta in each strip.
  PngImage pic;
  ASSERT_TRUE(PngCodec::ReadFile(data / "Tex/0tex.png", pic));
  ASSERT_EQ(pic.width, 1024);
  ASSERT_EQ(pic.height, 1024);
  for (float u : {0.15f, 0.5f, 0.85f}) {
    const size_t i = (512u * 1024u + static_cast<size_t>(u * 1024)) * 4u;
    EXPECT_GT(pic.rgba[i + 3], 200) << u;
    EXPECT_GT(pic.rgba[i], 200) << u;
    EXPECT_LT(pic.rgba[i + 1], 40) << u;
  }
  EXPECT_EQ(pic.rgba[3], 0) << "transparent where no decal is";

  ASSERT_NO_FATAL_FAILURE(Parking(out / "parking.png", out / "parking.json"));
  nlohmann::json p = ReadJson(out / "parking.json");
  EXPECT_EQ(p["scene"]["name"], "Parking");
  EXPECT_EQ(p["decals"]["carPicture"]["width"], 1024);
  EXPECT_GT(MagentaPixels(out / "parking.png"), 1000) << "the picture shows on the driven car";
}

TEST_F(DecalsBinary, WithoutDecalFilesTheCarsShowNone) {
  ASSERT_NO_FATAL_FAILURE(Parking(out / "parking.png", out / "parking.json"));
  nlohmann::json p = ReadJson(out / "parking.json");
  EXPECT_EQ(p["decals"]["carPicture"]["width"], 4) << "the transparent texture";
  EXPECT_EQ(MagentaPixels(out / "parking.png"), 0);
  ASSERT_NO_FATAL_FAILURE(Garage(out / "garage.png", out / "garage.json"));
  EXPECT_EQ(MagentaPixels(out / "garage.png"), 0);
  // Leaving the editor with no layers still writes both files: four lines.
  EXPECT_EQ(data.Read("Tavik/646563616c/636f6e666967.sv"), "a=3\nl=0\nl=0\nl=0\n");
  EXPECT_TRUE(data.Has("Tex/0tex.png"));
}

}  // namespace
}  // namespace orv::gametest
