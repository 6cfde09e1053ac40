#include "platform/automation/automation.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace orv {

using nlohmann::json;

namespace {
std::map<std::string, std::function<json()>>& Sections() {
  static std::map<std::string, std::function<json()>> s;
  return s;
}

void DumpTree(GameObject& go, json& out) {
  json o;
  o["path"] = go.path();
  o["active"] = go.activeInHierarchy();
  if (auto* t = go.GetComponent<Text>()) o["text"] = t->text;
  if (auto* i = go.GetComponent<Image>())
    if (i->type == ImageType::Filled) o["fill"] = i->fillAmount;
  if (auto* s = go.GetComponent<Selectable>()) o["interactable"] = s->IsInteractable();
  out.push_back(std::move(o));
  for (const auto& ch : go.children()) DumpTree(*ch, out);
}

const char* const kStepKinds[] = {"call", "click",  "touch", "key",       "car",
                                  "wait", "replay", "dump",  "screenshot"};

// Bounds of what a script may ask for; anything beyond is a mistake, and
// refusing it up front keeps every later conversion in range.
constexpr double kMaxScriptSeconds = 24 * 60 * 60;
constexpr double kMaxCanvasUnits = 100000;
// Script and replay files are a few hundred kilobytes at most.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
// Replays that replay further files; a chain this deep is a loop in disguise.
constexpr size_t kMaxReplayDepth = 8;
// Steps one run may hold in all, replays included.
constexpr size_t kMaxSteps = 1000000;

// The members each kind of step may carry besides "at" and its own.
const std::map<std::string, std::vector<std::string>>& StepMembers() {
  static const std::map<std::string, std::vector<std::string>> m = {
      {"call", {"arg"}},   {"click", {}},      {"touch", {"to", "for"}},
      {"key", {"for"}},    {"car", {"for"}},   {"wait", {"timeout"}},
      {"replay", {}},      {"dump", {}},       {"screenshot", {}}};
  return m;
}

// A car input and the range it takes.
struct CarField {
  const char* name;
  double lo, hi;
};
constexpr CarField kCarFields[] = {{"throttle", 0, 1},  {"brake", 0, 1},
                                   {"steer", -1, 1},    {"handbrake", 0, 1},
                                   {"boost", 0, 1}};

// A value as a message shows it: scalars as written, containers by their kind
// (never dumped whole: they may be huge or deeply nested).
std::string Shown(const json& v) {
  if (v.is_structured()) return std::string("an ") + v.type_name();
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

bool InRange(const json& v, double lo, double hi) {
  return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
}

// Why a step is unusable, or empty when it is fine.
std::string CheckStep(const json& s) {
  std::string kind;
  for (const char* k : kStepKinds)
    if (s.contains(k)) {
      if (!kind.empty())
        return "has both \"" + kind + "\" and \"" + k + "\"; a step does one thing";
      kind = k;
    }
  if (kind.empty())
    return "needs one of call, click, touch, key, car, wait, replay, dump, screenshot";
  const auto& allowed = StepMembers().at(kind);
  for (auto it = s.begin(); it != s.end(); ++it) {
    const std::string& m = it.key();
    if (m != "at" && m != kind && std::find(allowed.begin(), allowed.end(), m) == allowed.end())
      return "\"" + m + "\" does not belong in a " + kind + " step";
  }
  auto seconds = [&](const char* m) -> std::string {
    if (!s.contains(m) || InRange(s[m], 0, kMaxScriptSeconds)) return {};
    return "\"" + std::string(m) + "\" must be seconds from 0 to " +
           std::to_string(static_cast<long>(kMaxScriptSeconds)) + ", not " + Shown(s[m]);
  };
  for (const char* m : {"at", "for", "timeout"})
    if (std::string why = seconds(m); !why.empty()) return why;
  const json& v = s[kind];
  if (kind == "call") {
    if (!v.is_string() || v.get<std::string>().empty())
      return "\"call\" must name an operation, not " + Shown(v);
    if (s.contains("arg")) {
      const json& a = s["arg"];
      bool ok = a.is_boolean() || a.is_string() ||
                (a.is_number_integer() && InRange(a, INT_MIN, INT_MAX)) ||
                (a.is_number_float() && InRange(a, -FLT_MAX, FLT_MAX));
      if (!ok)
        return "\"arg\" must be a whole number that fits an int, a number, a string or true/false, "
               "not " +
               Shown(a);
    }
  } else if (kind == "click" || kind == "wait") {
    if (!v.is_string()) return "\"" + kind + "\" must be a path, not " + Shown(v);
  } else if (kind == "key") {
    if (!v.is_string()) return "\"key\" must name a key, not " + Shown(v);
    if (KeyCodeFromName(v.get<std::string>()) == KeyCode::None)
      return "unknown key " + Shown(v);
  } else if (kind == "touch") {
    for (const char* m : {"touch", "to"}) {
      if (!s.contains(m)) continue;
      const json& p = s[m];
      bool ok = p.is_array() && p.size() == 2 && InRange(p[0], -kMaxCanvasUnits, kMaxCanvasUnits) &&
                InRange(p[1], -kMaxCanvasUnits, kMaxCanvasUnits);
      if (!ok)
        return "touch points are [x, y] in canvas units within " +
               std::to_string(static_cast<long>(kMaxCanvasUnits)) + ", not " + Shown(p) +
               (p.is_array() ? " with " + std::to_string(p.size()) + " members" : "");
    }
  } else if (kind == "car") {
    if (!v.is_object()) return "\"car\" must be an object of inputs, not " + Shown(v);
    for (auto it = v.begin(); it != v.end(); ++it) {
      const CarField* f = nullptr;
      for (const CarField& c : kCarFields)
        if (it.key() == c.name) f = &c;
      if (!f)
        return "unknown car input \"" + it.key() +
               "\" (throttle, brake, steer, handbrake, boost)";
      if (!InRange(it.value(), f->lo, f->hi))
        return "car input \"" + it.key() + "\" must be a number from " + Shown(f->lo) + " to " +
               Shown(f->hi) + ", not " + Shown(it.value());
    }
  } else {  // replay, dump, screenshot
    if (!v.is_string() || v.get<std::string>().empty())
      return "\"" + kind + "\" must be a file path, not " + Shown(v);
  }
  return {};
}

std::optional<json> ReadScript(const std::string& path, std::string* why) {
  std::string readWhy;
  auto text = Files::ReadAll(path, kMaxScriptBytes, &readWhy);
  if (!text) {
    *why = "cannot read " + path + " (" + readWhy + ")";
    return std::nullopt;
  }
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    *why = path + " is not valid JSON";
    return std::nullopt;
  }
  return j;
}

// How a replay file is known in a chain: the same file reached by two
// spellings of its path is one file.
std::string FileKey(const std::string& path) {
  std::error_code ec;
  auto canon = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canon.string();
}
}  // namespace

CallbackList<const ScriptedCarInput&>& Automation::OnCarInput() {
  static CallbackList<const ScriptedCarInput&> list;
  return list;
}

void Automation::SetDumpSection(const std::string& name, std::function<json()> provider) {
  Sections()[name] = std::move(provider);
}
void Automation::ClearDumpSections() { Sections().clear(); }

std::function<bool(const std::string&)>& Automation::screenshotHook() {
  static std::function<bool(const std::string&)> h;
  return h;
}

json Automation::Dump() {
  json d;
  Scene* s = SceneManager::GetActiveScene();
  d["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}};
  d["time"] = Time::time();
  d["timeScale"] = Time::timeScale();
  d["frame"] = Time::frameCount();
  for (auto& [name, fn] : Sections()) {
    json v = fn();
    if (!v.is_null()) d[name] = std::move(v);
  }
  d["prefs"] = json::parse(PlayerPrefs::ToJson(), nullptr, false);
  json objects = json::array();
  // Every outermost canvas, also one that hangs under a plain object (the radio's).
  auto outermost = [](const Canvas& c) {
    for (GameObject* up = c.gameObject()->parent(); up; up = up->parent())
      if (up->GetComponent<Canvas>()) return false;
    return true;
  };
  for (Canvas* c : Canvas::all())
    if (c->gameObject() && outermost(*c)) DumpTree(*c->gameObject(), objects);
  d["objects"] = std::move(objects);
  return d;
}

bool Automation::WriteDump(const std::string& path) {
  if (!Files::WriteAtomic(path, Dump().dump(1, ' ', false, json::error_handler_t::replace))) {
    Debug::LogError("cannot write dump " + path);
    return false;
  }
  return true;
}

// ---- script runner ---------------------------------------------------------------

bool ScriptRunner::Parse(const json& steps, double offset, const Chain& chain,
                         std::vector<Step>& out, std::string* error) {
  auto fail = [error](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!steps.is_array()) return fail("a script is a JSON array of steps");
  if (steps.size() > kMaxSteps || out.size() + steps.size() > kMaxSteps)
    return fail("a run holds at most " + std::to_string(kMaxSteps) + " steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    const json& s = steps[i];
    std::string where = "step " + std::to_string(i + 1) + ": ";
    if (!s.is_object()) return fail(where + "not an object");
    if (std::string why = CheckStep(s); !why.empty()) return fail(where + why);
    out.push_back({s.value("at", 0.0) + offset, s, chain});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Step& a, const Step& b) { return a.at < b.at; });
  return true;
}

bool ScriptRunner::Load(const json& steps, std::string* error) {
  steps_.clear();
  next_ = 0;
  return Parse(steps, 0, std::make_shared<const std::vector<std::string>>(), steps_, error);
}

bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  std::string why;
  auto j = ReadScript(path, &why);
  if (!j) {
    if (error) *error = "script: " + why;
    return false;
  }
  steps_.clear();
  next_ = 0;
  auto chain = std::make_shared<const std::vector<std::string>>(1, FileKey(path));
  if (!Parse(*j, 0, chain, steps_, &why)) {
    if (error) *error = "script " + path + ": " + why;
    return false;
  }
  return true;
}

bool ScriptRunner::finished() const {
  return failure_ != 0 || (next_ >= steps_.size() && holds_.empty());
}

void ScriptRunner::Fail(int code, const std::string& msg) {
  if (failure_) return;
  failure_ = code;
  failureMessage_ = msg;
  Debug::LogError("script: " + msg);
  Application::Quit(code);
}

Vector2 ScriptRunner::CanvasToScreen(Vector2 c) const {
  // Script coordinates use the reference canvas; the first canvas gives the scale.
  for (Canvas* cv : Canvas::all())
    if (cv->isActiveAndEnabled()) return cv->CanvasToScreen(c);
  float sx = static_cast<float>(Screen::width()) / 1280.0f;
  float sy = static_cast<float>(Screen::height()) / 720.0f;
  return {c.x * sx, c.y * sy};
}

void ScriptRunner::PollInput() {
  Advance();
  if (failure_) return;
  const bool holding =
      std::any_of(holds_.begin(), holds_.end(), [](const Hold& h) { return h.kind == Hold::Car; });
  if (holding || carReleased_) Automation::OnCarInput().Raise(car_);
  carReleased_ = false;
}

void ScriptRunner::Advance() {
  if (failure_) return;
  double now = Time::unscaledTime();
  if (startTime_ < 0) startTime_ = now - Time::unscaledDeltaTime();
  double t = now - startTime_;

  // Holds in progress.
  for (auto it = holds_.begin(); it != holds_.end();) {
    Hold& h = *it;
    bool over = t >= h.end - 1e-9;
    switch (h.kind) {
      case Hold::Key:
        if (over) Input::KeyUp(static_cast<KeyCode>(h.key));
        break;
      case Hold::Touch: {
        double span = h.end - h.start;
        float f = span <= 0 ? 1.0f : static_cast<float>(std::clamp((t - h.start) / span, 0.0, 1.0));
        Input::PointerMove(h.pointer, Vector2::Lerp(h.from, h.to, f));
        if (over) Input::PointerUp(h.pointer);
        break;
      }
      case Hold::ClickRelease:
        Input::PointerUp(h.pointer);
        over = true;
        break;
      case Hold::Car:
        if (over) {
          car_ = {};
          carReleased_ = true;
        }
        break;
    }
    it = over ? holds_.erase(it) : it + 1;
  }

  while (next_ < steps_.size() && steps_[next_].at <= t + 1e-9) {
    if (!Run(steps_[next_], t)) return;  // a wait holds the rest back
    ++next_;
    if (failure_) return;
  }
}

bool ScriptRunner::Run(const Step& step, double t) {
  const json& s = step.json;
  if (s.contains("call")) {
    std::string name = s["call"].get<std::string>();
    OpArg arg;
    if (s.contains("arg")) {
      const json& a = s["arg"];
      if (a.is_boolean())
        arg = a.get<bool>();
      else if (a.is_number_integer())
        arg = a.get<int>();
      else if (a.is_number())
        arg = a.get<float>();
      else if (a.is_string())
        arg = a.get<std::string>();
    }
    if (!Ops::Has(name)) {
      Fail(Automation::kExitBadInput, "unknown operation \"" + name + "\"");
      return true;
    }
    Ops::Call(name, arg);
  } else if (s.contains("click")) {
    std::string path = s["click"].get<std::string>();
    GameObject* go = GameObject::Find(path);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
      Fail(Automation::kExitBadInput, "click: no active UI object at \"" + path + "\"");
      return true;
    }
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Vector2 c = rt->canvasCenter();
    Vector2 px = canvas ? canvas->CanvasToScreen(c) : CanvasToScreen(c);
    int id = nextPointer_++;
    Input::PointerDown(id, px);
    holds_.push_back({Hold::ClickRelease, t, t, 0, px, px, id});
  } else if (s.contains("touch")) {
    Vector2 from{s["touch"][0].get<float>(), s["touch"][1].get<float>()};
    Vector2 to = from;
    if (s.contains("to")) to = {s["to"][0].get<float>(), s["to"][1].get<float>()};
    double dur = s.value("for", 0.0);
    int id = nextPointer_++;
    Vector2 a = CanvasToScreen(from), b = CanvasToScreen(to);
    Input::PointerDown(id, a);
    holds_.push_back({Hold::Touch, t, t + std::max(dur, 1e-6), 0, a, b, id});
  } else if (s.contains("key")) {
    KeyCode k = KeyCodeFromName(s["key"].get<std::string>());
    Input::KeyDown(k);
    holds_.push_back({Hold::Key, t, t + s.value("for", 0.0), static_cast<int>(k)});
  } else if (s.contains("car")) {
    const json& c = s["car"];
    ScriptedCarInput& in = car_;
    in.throttle = c.value("throttle", 0.0f);
    in.brake = c.value("brake", 0.0f);
    in.steer = c.value("steer", 0.0f);
    in.handbrake = c.value("handbrake", 0.0f);
    in.boost = c.value("boost", 0.0f);
    std::erase_if(holds_, [](const Hold& h) { return h.kind == Hold::Car; });
    holds_.push_back({Hold::Car, t, t + s.value("for", 1e9)});
  } else if (s.contains("wait")) {
    std::string path = s["wait"].get<std::string>();
    if (waitStarted_ < 0) waitStarted_ = t;
    if (GameObject::Find(path)) {
      waitStarted_ = -1;
      return true;
    }
    if (t - waitStarted_ >= s.value("timeout", 10.0)) {
      Fail(Automation::kExitWaitTimeout, "wait for \"" + path + "\" timed out");
      return true;
    }
    return false;
  } else if (s.contains("replay")) {
    std::string path = s["replay"].get<std::string>();
    std::string file = Files::Exists(path) ? path : Application::AssetPath(path);
    std::string key = FileKey(file);
    const std::vector<std::string>& chain = *step.chain;
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
      std::string loop;
      for (const std::string& c : chain) loop += c + " -> ";
      Fail(Automation::kExitBadInput, "replay " + path + " replays itself (" + loop + key + ")");
      return true;
    }
    if (chain.size() >= kMaxReplayDepth) {
      Fail(Automation::kExitBadInput, "replay " + path + ": replays nest deeper than " +
                                          std::to_string(kMaxReplayDepth));
      return true;
    }
    std::string err;
    auto j = ReadScript(file, &err);
    std::vector<Step> more;
    auto inner = std::make_shared<std::vector<std::string>>(chain);
    inner->push_back(key);
    size_t held = steps_.size() - next_;
    if (j && Parse(*j, t, inner, more, &err) && held + more.size() > kMaxSteps)
      err = "a run holds at most " + std::to_string(kMaxSteps) + " steps";
    if (!err.empty()) {
      Fail(Automation::kExitBadInput, "replay " + path + ": " + err);
      return true;
    }
    // The replay's steps join the remaining ones in time order.
    std::vector<Step> rest(steps_.begin() + static_cast<long>(next_) + 1, steps_.end());
    steps_.resize(next_ + 1);
    for (auto& m : more) rest.push_back(std::move(m));
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    for (auto& r : rest) steps_.push_back(std::move(r));
  } else if (s.contains("dump")) {
    Automation::WriteDump(s["dump"].get<std::string>());
  } else if (s.contains("screenshot")) {
    auto& hook = Automation::screenshotHook();
    std::string path = s["screenshot"].get<std::string>();
    if (!hook || !hook(path))
      Debug::LogError("screenshot " + path + " could not be taken (no renderer)");
  }
  return true;
}

}  // namespace orv
