#include "platform/core/templates.h"

#include <map>

#include "platform/core/debug.h"

namespace orv {

namespace {
std::map<std::string, Template>& Registry() {
  static std::map<std::string, Template> r;
  return r;
}
const std::string kEmpty;
}  // namespace

const std::string& Template::name() const { return def_ ? def_->name : kEmpty; }

GameObject* Template::Build(GameObject* parent) const {
  if (!def_ || !def_->factory) return nullptr;
  return def_->factory(parent);
}

void Template::Register(const std::string& name, Factory f) {
  Registry()[name] = Template(name, std::move(f));
}

Template Template::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? Template() : it->second;
}

bool Template::Has(const std::string& name) { return Registry().count(name) > 0; }

namespace {
// Builds under an inactive holder so the new tree wakes (Awake, OnEnable)
// only once it stands at its pose under its real parent.
GameObject* BuildPlaced(const Template& t, const Vector3* position, const Quaternion* rotation,
                        GameObject* parent,
                        const std::function<void(GameObject&)>* prepare = nullptr) {
  GameObject* holder = GameObject::Create("__instantiate", parent);
  holder->SetActive(false);
  GameObject* go = t.Build(holder);
  if (!go) {
    Debug::LogError("Instantiate: template \"" + t.name() + "\" built nothing");
    DestroyImmediate(holder);
    return nullptr;
  }
  if (go->parent() != holder) go->SetParent(holder, false);
  if (position) go->transform().SetPosition(*position);
  if (rotation) go->transform().SetRotation(*rotation);
  if (prepare && *prepare) (*prepare)(*go);
  go->SetParent(parent, true);
  DestroyImmediate(holder);
  return go;
}
}  // namespace

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
  return BuildPlaced(t, &position, &rotation, parent);
}

GameObject* InstantiatePrepared(const Template& t, Vector3 position, Quaternion rotation,
                                const std::function<void(GameObject&)>& prepare,
                                GameObject* parent) {
  return BuildPlaced(t, &position, &rotation, parent, &prepare);
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
  return BuildPlaced(t, nullptr, nullptr, parent);
}

GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
  Template t = Template::Find(name);
  if (!t) {
    Debug::LogError("Instantiate: no template named \"" + name + "\"");
    return nullptr;
  }
  return Instantiate(t, position, rotation, parent);
}

}  // namespace orv
