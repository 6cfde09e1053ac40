#pragma once
// The automation driver: runs a JSON script of timed steps against the live
// game (calls, clicks, touches, keys, car inputs, waits, replays, dumps,
// screenshots) and writes state dumps. Tests, level replays, benchmarks and
// screenshots all go through it.
//
// Steps ("at" is seconds of unscaled time since the run began):
//   {"at": 1.0, "call": "Menu.SelectMode", "arg": 1}
//   {"at": 1.5, "click": "Canvas/Main/Play"}
//   {"at": 2.0, "touch": [640, 360], "to": [700, 360], "for": 0.5}   canvas units
//   {"at": 2.0, "key": "Up", "for": 3.0}
//   {"at": 2.0, "car": {"throttle": 1, "brake": 0, "steer": -0.5, "handbrake": 0}, "for": 2.0}
//   {"at": 3.0, "wait": "Canvas/Completed", "timeout": 20}
//   {"at": 3.0, "replay": "assets/replays/parking/1.json"}
//   {"at": 9.0, "dump": "state.json"}  {"at": 9.0, "screenshot": "shot.png"}
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/engine.h"

namespace orv {

// Car inputs a script holds. The runner pushes them to OnCarInput every frame
// before the physics steps while a "car" step holds, and zeroed once when it
// ends; the driven car writes them into its driver-input record.
struct ScriptedCarInput {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0, boost = 0;
};

class Automation {
 public:
  // Exit codes of the game binary.
  static constexpr int kExitOk = 0;
  static constexpr int kExitBadInput = 2;
  static constexpr int kExitWaitTimeout = 3;

  static CallbackList<const ScriptedCarInput&>& OnCarInput();
  // Extra members of the dump ("save", "car", ...); a provider returning null
  // leaves its member out.
  static void SetDumpSection(const std::string& name, std::function<nlohmann::json()> provider);
  static void ClearDumpSections();
  static nlohmann::json Dump();
  static bool WriteDump(const std::string& path);
  // Writes a PNG of the window size; set by the renderer.
  static std::function<bool(const std::string& path)>& screenshotHook();
};

class ScriptRunner : public FrameSystem {
 public:
  // Parses a script; false (with `error` set) on bad JSON or a bad step.
  bool Load(const nlohmann::json& steps, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  void PollInput() override;

  bool finished() const;
  // Non-zero once the script failed (bad step at run time, wait timed out).
  int failureCode() const { return failure_; }
  const std::string& failureMessage() const { return failureMessage_; }

 private:
  // The script files a step came through: the script itself, then each
  // replay that brought it in. A replay of a file already on it is a loop.
  using Chain = std::shared_ptr<const std::vector<std::string>>;
  struct Step {
    double at = 0;
    nlohmann::json json;
    Chain chain;
  };
  struct Hold {
    enum Kind { Key, Touch, Car, ClickRelease } kind;
    double start = 0, end = 0;
    int key = 0;
    Vector2 from, to;  // window pixels
    int pointer = 0;
    bool pressed = false;
  };
  bool Parse(const nlohmann::json& steps, double offset, const Chain& chain,
             std::vector<Step>& out, std::string* error);
  void Advance();
  bool Run(const Step& s, double now);
  void Fail(int code, const std::string& msg);
  Vector2 CanvasToScreen(Vector2 c) const;

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<Hold> holds_;
  double startTime_ = -1;
  double waitStarted_ = -1;
  int failure_ = 0;
  std::string failureMessage_;
  int nextPointer_ = 1;
  ScriptedCarInput car_;
  bool carReleased_ = false;  // a car hold ended this frame: push the zeros once
};

}  // namespace orv
