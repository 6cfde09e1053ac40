// The game binary given bad arguments and bad scripts: each one ends the run
// with exit code 2 and a message naming what is wrong, never an abort, a hang
// or a run that carries on with a wrapped value.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

struct File {
  const char* name;
  std::string text;  // "{dir}" stands for the case's folder
};

struct Case {
  const char* what;
  std::string args;          // after the fixed ones; "{dir}" as above
  std::vector<File> files;   // a "script.json" among them is passed as --script
  const char* message;       // a fragment of what stderr must say
};

std::string Expand(std::string s, const std::string& dir) {
  for (size_t at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}", at))
    s.replace(at, 5, dir);
  return s;
}

std::string Step(const std::string& step) { return "[" + step + "]"; }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Numbers where a whole number in range is asked for.
      {"scene index past any int", "--scene 99999999999", {}, "no scene \"99999999999\""},
      {"frames as a huge real", "--frames 1e300", {}, "--frames needs a whole number"},
      {"frames as nan", "--frames nan", {}, "--frames needs a whole number"},
      {"frames as a fraction", "--frames 2.5", {}, "--frames needs a whole number"},
      {"frames negative", "--frames -1", {}, "--frames needs a whole number"},
      {"frames past a long", "--frames 99999999999999999999", {}, "--frames needs a whole number"},
      {"frames missing", "--frames", {}, "--frames needs a whole number"},
      {"fixed-dt as nan", "--fixed-dt nan", {}, "--fixed-dt needs seconds in (0, 1]"},
      {"fixed-dt as infinity", "--fixed-dt inf", {}, "--fixed-dt needs seconds in (0, 1]"},
      {"fixed-dt of zero", "--fixed-dt 0", {}, "--fixed-dt needs seconds in (0, 1]"},
      {"seed as a fraction", "--seed 2.5", {}, "--seed needs a whole number"},
      {"seed negative", "--seed -3", {}, "--seed needs a whole number"},
      {"size too small", "--size 10x10", {}, "--size needs WxH"},
      {"size with junk after it", "--size 800x600x", {}, "--size needs WxH"},
      {"size past an int", "--size 99999999999x720", {}, "--size needs WxH"},
      // Server addresses.
      {"server without a port", "--server nohostport", {}, "--server needs HOST:PORT"},
      {"server port zero", "--server localhost:0", {}, "--server needs HOST:PORT"},
      {"server port past 65535", "--server localhost:65536", {}, "--server needs HOST:PORT"},
      {"server port not a number", "--server localhost:http", {}, "--server needs HOST:PORT"},
      {"server without a host", "--server :5055", {}, "--server needs HOST:PORT"},
      {"server host with a space", "--server 'bad host:5055'", {}, "--server needs HOST:PORT"},
      // Other arguments.
      {"empty data folder", "--data-dir ''", {}, "--data-dir needs a folder"},
      {"unknown flag", "--bogus", {}, "unknown argument --bogus"},
      {"script that does not exist", "--script {dir}/missing.json", {}, "cannot read"},
      {"script that is a folder", "--script {dir}", {}, "not a readable file"},
      {"script that never ends", "--script /dev/zero", {}, "not a readable file"},
      // Scripts that are not scripts.
      {"script not JSON", "", {{"script.json", "[{\"at\": 1,"}}, "is not valid JSON"},
      {"script not an array", "", {{"script.json", R"({"not": "an array"})"}},
       "a script is a JSON array of steps"},
      {"script nested a million deep", "",
       {{"script.json", std::string(1000000, '[') + std::string(1000000, ']')}},
       "step 1: not an object"},
      // Step fields of the wrong type or out of range.
      {"hold time as a word", "", {{"script.json", Step(R"({"key": "Up", "for": "long"})")}},
       "\"for\" must be seconds"},
      {"car input as a word", "", {{"script.json", Step(R"({"car": {"throttle": "max"}})")}},
       "car input \"throttle\" must be a number from 0"},
      {"car input past full", "", {{"script.json", Step(R"({"car": {"steer": 2}})")}},
       "car input \"steer\" must be a number from -1"},
      {"car input unknown", "", {{"script.json", Step(R"({"car": {"gas": 1}})")}},
       "unknown car input \"gas\""},
      {"car not an object", "", {{"script.json", Step(R"({"car": 1})")}},
       "\"car\" must be an object"},
      {"start time negative", "", {{"script.json", Step(R"({"at": -1, "dump": "x.json"})")}},
       "\"at\" must be seconds"},
      {"start time past any run", "", {{"script.json", Step(R"({"at": 1e300, "dump": "x.json"})")}},
       "\"at\" must be seconds"},
      {"wait timeout as a word", "",
       {{"script.json", Step(R"({"wait": "Canvas", "timeout": "soon"})")}},
       "\"timeout\" must be seconds"},
      {"call argument past a float", "",
       {{"script.json", Step(R"({"call": "Demo.Click", "arg": 1e300})")}}, "\"arg\" must be"},
      {"call argument past an int", "",
       {{"script.json", Step(R"({"call": "Demo.Click", "arg": 3000000000})")}}, "\"arg\" must be"},
      {"call argument a list", "", {{"script.json", Step(R"({"call": "Demo.Click", "arg": [1]})")}},
       "\"arg\" must be"},
      {"call of no name", "", {{"script.json", Step(R"({"call": ""})")}},
       "\"call\" must name an operation"},
      {"touch far off the canvas", "", {{"script.json", Step(R"({"touch": [1e300, 0]})")}},
       "touch points are [x, y]"},
      {"touch of one number", "", {{"script.json", Step(R"({"touch": [1]})")}},
       "touch points are [x, y]"},
      {"key as a number", "", {{"script.json", Step(R"({"key": 5})")}}, "\"key\" must name a key"},
      {"key unknown", "", {{"script.json", Step(R"({"key": "NoSuchKey"})")}}, "unknown key"},
      {"two things in one step", "",
       {{"script.json", Step(R"({"call": "Demo.Click", "click": "Canvas"})")}}, "has both"},
      {"member of another kind of step", "",
       {{"script.json", Step(R"({"dump": "x.json", "for": 1})")}}, "does not belong in a dump step"},
      {"dump to no path", "", {{"script.json", Step(R"({"dump": ""})")}},
       "\"dump\" must be a file path"},
      // Replays that never end.
      {"script that replays itself", "",
       {{"script.json", Step(R"({"at": 0.1, "replay": "{dir}/script.json"})")}},
       "replays itself"},
      {"replays that replay each other", "",
       {{"script.json", Step(R"({"at": 0.1, "replay": "{dir}/a.json"})")},
        {"a.json", Step(R"({"at": 0.1, "replay": "{dir}/b.json"})")},
        {"b.json", Step(R"({"at": 0, "replay": "{dir}/./a.json"})")}},
       "replays itself"},
      {"replay of a bad file", "",
       {{"script.json", Step(R"({"at": 0.1, "replay": "{dir}/a.json"})")},
        {"a.json", Step(R"({"car": {"brake": "hard"}})")}},
       "car input \"brake\" must be a number"},
  };
  return cases;
}

TEST(BadInput, EveryBadArgumentAndScriptExitsWith2AndSaysWhy) {
  const fs::path base = fs::temp_directory_path() / ("orv-bad-input-" + std::to_string(::getpid()));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const fs::path dir = base / std::to_string(&c - Cases().data());
    fs::create_directories(dir);
    std::string args = Expand(c.args, dir.string());
    for (const File& f : c.files) {
      std::ofstream(dir / f.name) << Expand(f.text, dir.string());
      if (std::string(f.name) == "script.json") args += " --script " + (dir / f.name).string();
    }
    // A hang would end in timeout's own code, not 2.
    const fs::path err = dir / "stderr.txt";
    std::string cmd = "timeout 60 " + std::string(ORV_BINARY) + " --headless --data-dir " +
                      (dir / "data").string() + " --scene Demo --fixed-dt 0.0166667 --seed 1 " +
                      args + " >/dev/null 2>" + err.string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    std::ifstream in(err);
    std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(WEXITSTATUS(status), 2) << cmd << "\n" << said;
    EXPECT_NE(said.find(c.message), std::string::npos) << cmd << "\n" << said;
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace orv
