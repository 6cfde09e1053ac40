#include "platform/automation/automation.h"

#include <algorithm>
#include <fstream>
#include <map>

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
}  // namespace

ScriptedCarInput& Automation::carInput() {
  static ScriptedCarInput c;
  return c;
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
  for (Canvas* c : Canvas::all())
    if (c->gameObject() && !c->gameObject()->parent()) DumpTree(*c->gameObject(), objects);
  d["objects"] = std::move(objects);
  return d;
}

bool Automation::WriteDump(const std::string& path) {
  if (!Files::WriteAtomic(path, Dump().dump(1))) {
    Debug::LogError("cannot write dump " + path);
    return false;
  }
  return true;
}

// ---- script runner ---------------------------------------------------------------

bool ScriptRunner::Parse(const json& steps, double offset, std::vector<Step>& out,
                         std::string* error) {
  auto fail = [error](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!steps.is_array()) return fail("a script is a JSON array of steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    const json& s = steps[i];
    std::string where = "step " + std::to_string(i + 1) + ": ";
    if (!s.is_object()) return fail(where + "not an object");
    double at = 0;
    if (s.contains("at")) {
      if (!s["at"].is_number()) return fail(where + "\"at\" must be a number");
      at = s["at"].get<double>();
    }
    int kinds = 0;
    for (const char* k : kStepKinds) kinds += s.contains(k) ? 1 : 0;
    if (kinds != 1)
      return fail(
          where +
          "needs exactly one of call, click, touch, key, car, wait, replay, dump, screenshot");
    if (s.contains("call") && !s["call"].is_string())
      return fail(where + "\"call\" must name an operation");
    if (s.contains("click") && !s["click"].is_string())
      return fail(where + "\"click\" must be a path");
    if (s.contains("wait") && !s["wait"].is_string())
      return fail(where + "\"wait\" must be a path");
    if (s.contains("key") &&
        (!s["key"].is_string() || KeyCodeFromName(s["key"].get<std::string>()) == KeyCode::None))
      return fail(where + "unknown key");
    if (s.contains("touch")) {
      auto pt = [](const json& p) {
        return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
      };
      if (!pt(s["touch"]) || (s.contains("to") && !pt(s["to"])))
        return fail(where + "touch points are [x, y]");
    }
    if (s.contains("car") && !s["car"].is_object())
      return fail(where + "\"car\" must be an object");
    for (const char* k : {"replay", "dump", "screenshot"})
      if (s.contains(k) && !s[k].is_string())
        return fail(where + "\"" + k + "\" must be a file path");
    out.push_back({at + offset, s});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Step& a, const Step& b) { return a.at < b.at; });
  return true;
}

bool ScriptRunner::Load(const json& steps, std::string* error) {
  steps_.clear();
  next_ = 0;
  return Parse(steps, 0, steps_, error);
}

bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  auto text = Files::ReadAll(path);
  if (!text) {
    if (error) *error = "cannot read script " + path;
    return false;
  }
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "script " + path + " is not valid JSON";
    return false;
  }
  return Load(j, error);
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
        if (over) Automation::carInput() = {};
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
    ScriptedCarInput& in = Automation::carInput();
    in.active = true;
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
    auto text = Files::ReadAll(path);
    if (!text) text = Files::ReadAll(Application::AssetPath(path));
    json j = text ? json::parse(*text, nullptr, false) : json();
    std::vector<Step> more;
    std::string err;
    if (!text || j.is_discarded() || !Parse(j, t, more, &err)) {
      Fail(Automation::kExitBadInput,
           "replay " + path + ": " + (err.empty() ? "cannot read it" : err));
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
