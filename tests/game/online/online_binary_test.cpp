// Two game binaries, headless, against one orvane-server on loopback: the
// first creates a room from the lobby; the second joins it from the room list
// and sees the first player's car dressed in the first player's saved look.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "core/car_parts.h"
#include "core/catalogue.h"
#include "core/const.h"
#include "core/save_manager.h"
#include "game/core/game_fixture.h"
#include "platform/render/png_codec.h"
#include "platform/save/save_game_store.h"

namespace orv::gametest {
namespace {

// Magenta bands along both sides and a white badge on the top.
const char* kDescription =
    "a=3\n"
    "l=1\ng=1\np=0.150*-0.500*1.000\nr=90\nw=0.8\nh=0.2\nc=1.000*0.000*1.000*1.000\nf=0\ns=0\n"
    "l=1\ng=6\np=0.500*-0.150*1.000\nr=0\nw=0.3\nh=0.11\nc=1.000*1.000*1.000*1.000\nf=0\ns=0\n"
    "l=1\ng=1\np=0.850*-0.500*1.000\nr=90\nw=0.8\nh=0.2\nc=1.000*0.000*1.000*1.000\nf=0\ns=0\n";

constexpr int kColor = 4;
constexpr int kRim = 3;

// A child process we started, ended by its own id when the test is done.
struct Process {
  pid_t pid = -1;
  void Start(const std::string& command) {
    pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  int Wait() {
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Process() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

std::string Game(const TempDir& data, const std::string& script, const std::string& server,
                 const std::string& log) {
  return std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" + data.path() +
         "' --server " + server + " --script '" + script + "' > '" + log + "' 2>&1";
}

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

class OnlineBinary : public GameTest {
 protected:
  // The first player's look, saved the way the game saves it.
  void PrepareFirstPlayer() {
    a.Write("prefs.json",
            R"({"firstCar": {"i": 1}, "playerName": {"s": "Deniz<sprite=2>"},
                "plate0": {"s": "34 DNZ 21"}})");
    CarData cars = SaveManager::LiveCarData();
    CarDataSlots& car = cars.carDatas.at(0);
    car.fitted(CarParts::CAR_COLOR) = kColor;
    car.owned(CarParts::CAR_COLOR).at(kColor) = true;
    car.fitted(CarParts::RIM) = kRim;
    car.owned(CarParts::RIM).at(kRim) = true;
    SaveGameStore store(a.path());
    store.SetEncoding(true, Const::ENCODE_PASSWORD);
    ASSERT_TRUE(store.Save(Const::CAR_DATA_FILE, cars));
    std::filesystem::create_directories(a / "Tavik/646563616c");
    a.Write("Tavik/646563616c/636f6e666967.sv", kDescription);
  }
  // Starts orvane-server on a free port and returns "127.0.0.1:port".
  std::string StartServer() {
    const std::string log = out / "server.txt";
    server.Start(std::string("'") + ORV_SERVER_BINARY + "' --port 0 --bind 127.0.0.1 > '" + log +
                 "' 2>&1");
    std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(log);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      std::smatch m;
      if (std::regex_search(text, m, listening)) return "127.0.0.1:" + m[1].str();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  TempDir a, b, out;
  Process server, first;
};

TEST_F(OnlineBinary, TheSecondPlayerSeesTheFirstPlayersCarInItsSavedLook) {
  PrepareFirstPlayer();
  b.Write("prefs.json", R"({"firstCar": {"i": 1}, "playerName": {"s": "Mert"}})");
  const std::string address = StartServer();
  ASSERT_FALSE(address.empty()) << out.Read("server.txt");

  // The first player opens the lobby, creates a room and stays in it.
  out.Write("a.json", R"([
    {"at": 0.5, "call": "Menu.OpenMulti"},
    {"at": 0.6, "wait": "Canvas/MultiMenu/RoomList", "timeout": 20000},
    {"at": 2.0, "call": "MultiUI.SetRoomNameFree", "arg": "Garage night"},
    {"at": 2.1, "call": "MultiUI.OnCreateRoomButtonClicked"},
    {"at": 2.2, "wait": "MultiRoom", "timeout": 20000},
    {"at": 86000, "dump": "unused"}])");
  first.Start(Game(a, out / "a.json", address, out / "a.txt"));

  // The second finds the room in the list, joins and looks at the first's car.
  const std::string dump = out / "b_dump.json", shot = out / "b_shot.png";
  out.Write("b.json", R"([
    {"at": 0.5, "call": "Menu.OpenMulti"},
    {"at": 0.6, "wait": "Canvas/MultiMenu/RoomList/Content/Room 1", "timeout": 20000},
    {"at": 2.0, "call": "RoomListing.Join", "arg": 1},
    {"at": 2.1, "wait": "MultiRoom", "timeout": 20000},
    {"at": 2.2, "wait": "Car 1/NameTag", "timeout": 20000},
    {"at": 2.3, "wait": "Car 2", "timeout": 20000},
    {"at": 400.0, "dump": ")" +
                          dump + R"("},
    {"at": 400.0, "screenshot": ")" +
                          shot + R"("}])");
  Process second;
  second.Start(Game(b, out / "b.json", address, out / "b.txt"));
  ASSERT_EQ(second.Wait(), 0) << out.Read("b.txt") << "\n--- first player:\n" << out.Read("a.txt");

  std::ifstream in(dump);
  nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(d.is_discarded()) << out.Read("b.txt");
  const nlohmann::json& online = d["online"];
  EXPECT_EQ(online["room"], "Garage night");
  EXPECT_EQ(online["players"], 2);
  const nlohmann::json* theirs = nullptr;
  for (const auto& c : online["cars"])
    if (c.value("remote", false)) theirs = &c;
  ASSERT_NE(theirs, nullptr) << online.dump(2);
  SCOPED_TRACE(theirs->dump(2));
  EXPECT_EQ((*theirs)["owner"], 1);
  EXPECT_EQ((*theirs)["slot"], 1);
  EXPECT_EQ((*theirs)["carColor"], kColor);
  EXPECT_EQ((*theirs)["rim"], kRim);
  EXPECT_EQ((*theirs)["plate"], "34 DNZ 21");
  EXPECT_EQ((*theirs)["nameTag"], "Deniz=2>") << "the name tag cuts \"<sprite\" out";
  const std::string rimTemplate = Catalogue::Get().rimData.rims.at(kRim);
  for (const auto& r : (*theirs)["rims"]) EXPECT_EQ(r, rimTemplate);
  const Color paint = Catalogue::Get().carColors.colors.at(kColor);
  ASSERT_EQ((*theirs)["paint"].size(), 3u);
  EXPECT_NEAR((*theirs)["paint"][0].get<float>(), paint.r, 1e-4);
  EXPECT_NEAR((*theirs)["paint"][1].get<float>(), paint.g, 1e-4);
  EXPECT_NEAR((*theirs)["paint"][2].get<float>(), paint.b, 1e-4);
  EXPECT_EQ((*theirs)["decals"]["layers"], 3);
  EXPECT_EQ((*theirs)["decals"]["renderLayer"], 15);
  EXPECT_EQ((*theirs)["decals"]["cameras"], 1);
  EXPECT_GT(MagentaPixels(shot), 500) << "the decals show on the car in the picture";
  if (const char* keep = std::getenv("ORV_KEEP_SHOT")) {
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(dump, std::string(keep) + ".json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(out / "b.txt", std::string(keep) + ".txt",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace orv::gametest
