// The decal editor in the real game binary, headless, driven through its
// buttons and touch steps from a fresh data folder with money: one decal in
// each view, moved, pinched and turned by fingers, one tinted, each paid on
// OK; leaving the editor saves them, and a second run shows them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/const.h"
#include "core/game_data.h"
#include "decals/decal_description.h"
#include "game/core/game_fixture.h"
#include "platform/save/save_game_store.h"

namespace orv::gametest {
namespace {

using nlohmann::json;

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

int RunGame(const TempDir& data, const TempDir& out, const std::string& script) {
  const std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                          data.path() + "' --script '" + script + "' > '" + (out / "log.txt") +
                          "' 2>&1";
  return std::system(cmd.c_str());
}

// One decal: choose the view, add from a category, drag, pinch, twist, OK.
void AddDecal(json& s, double& t, const char* view, const char* category, int image, bool tint) {
  const std::string ui = "Canvas/DecalCanvas/";
  s.push_back({{"at", t}, {"click", ui + "Main/" + view}});
  s.push_back({{"at", t + 0.2}, {"click", ui + "Main/Add"}});
  s.push_back({{"at", t + 0.4}, {"click", ui + "Category/Categories/" + category}});
  s.push_back({{"at", t + 0.6},
               {"click", ui + "Thumbnails/Viewport/Content " + category + "/Thumbnail" +
                             std::to_string(image) + "/Button"}});
  // One finger drags; then two fingers spread; then two fingers turn.
  s.push_back({{"at", t + 1.0}, {"touch", {560, 330}}, {"to", {620, 370}}, {"for", 0.4}});
  s.push_back({{"at", t + 1.8}, {"touch", {540, 340}}, {"to", {500, 340}}, {"for", 0.3}});
  s.push_back({{"at", t + 1.8}, {"touch", {640, 340}}, {"to", {680, 340}}, {"for", 0.3}});
  s.push_back({{"at", t + 2.4}, {"touch", {540, 340}}, {"to", {560, 300}}, {"for", 0.3}});
  s.push_back({{"at", t + 2.4}, {"touch", {640, 340}}, {"to", {620, 380}}, {"for", 0.3}});
  if (tint) {
    s.push_back({{"at", t + 3.0}, {"click", ui + "Edit/ColorPicker/Saturation"}});
    s.push_back({{"at", t + 3.2}, {"click", ui + "Edit/ColorPicker/Hue"}});
  }
  s.push_back({{"at", t + 3.5}, {"click", ui + "Edit/OK"}});
  t += 4.0;
}

TEST(DecalEditorBinary, DecalsAddedByTouchArePaidSavedAndShownAgain) {
  TempDir data, out;
  data.Write("prefs.json", R"({"firstCar": {"i": 1}})");
  {
    SaveGameStore store(data.path());
    store.SetEncoding(true, Const::ENCODE_PASSWORD);
    GameData progress = GameData::FirstRun();
    progress.playerMoney = 10000;
    ASSERT_TRUE(store.Save(Const::GAME_DATA_FILE, progress));
  }
  json s = json::array();
  double t = 0.3;
  s.push_back({{"at", t}, {"call", "Menu.CustomizeMenu"}});
  s.push_back({{"at", t + 0.5}, {"call", "Customize.CustomizeDecal"}});
  t += 1.2;
  AddDecal(s, t, "RightView", "Abstract", 2, true);
  AddDecal(s, t, "TopView", "Stripes", 1, false);
  AddDecal(s, t, "LeftView", "Stars", 0, false);
  s.push_back({{"at", t}, {"dump", out / "editing.json"}});
  s.push_back({{"at", t + 0.1}, {"click", "Canvas/DecalCanvas/Back"}});
  s.push_back({{"at", t + 0.5}, {"dump", out / "left.json"}});
  out.Write("edit.json", s.dump());
  ASSERT_EQ(RunGame(data, out, out / "edit.json"), 0) << out.Read("log.txt");

  json left = ReadJson(out / "left.json");
  ASSERT_FALSE(left.is_discarded());
  EXPECT_EQ(left["save"]["PlayerMoney"], 10000 - 150 - 200 - 120);
  EXPECT_EQ(left["decals"]["layers"], json::array({1, 1, 1}));
  EXPECT_EQ(left["decals"]["totalLayerCount"], 3);

  const std::string text = data.Read("Tavik/646563616c/636f6e666967.sv");
  auto decals = DecalDescription::ReadRemote(text);
  ASSERT_EQ(decals.size(), 3u) << text;
  const Vector3 defaults[] = {{0.15f, -0.495f, 1}, {0.5f, -0.5f, 1}, {0.85f, -0.495f, 1}};
  const int categories[] = {5, 1, 0};
  for (const RemoteDecal& d : decals) {
    SCOPED_TRACE(d.area);
    EXPECT_EQ(d.decal.category, categories[d.area]);
    const Vector3 p = d.decal.position, def = defaults[d.area];
    EXPECT_GT(std::fabs(p.x - def.x) + std::fabs(p.y - def.y), 0.02f) << "moved by the finger";
    EXPECT_GT(std::fabs(d.decal.rotation), 1.0f) << "turned by two fingers";
  }
  const Color tint = decals[2].decal.color;
  EXPECT_FALSE(tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f) << "the right one is tinted";

  // A second run rebuilds them from the saved description.
  json again = json::array({{{"at", 1.0}, {"dump", out / "again.json"}},
                            {{"at", 1.1}, {"screenshot", out / "again.png"}}});
  out.Write("again.json", again.dump());
  ASSERT_EQ(RunGame(data, out, out / "again.json"), 0) << out.Read("log.txt");
  json d = ReadJson(out / "again.json");
  EXPECT_EQ(d["decals"]["layers"], json::array({1, 1, 1}));
  EXPECT_EQ(d["save"]["PlayerMoney"], 10000 - 470);
  EXPECT_TRUE(out.Has("again.png"));
}

}  // namespace
}  // namespace orv::gametest
