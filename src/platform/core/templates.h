#pragma once
// Templates: named factories that build an object tree. Instantiate calls
// one and places the result; networked objects are created by template name.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/game_object.h"

namespace orv {

class Template {
 public:
  using Factory = std::function<GameObject*(GameObject* parent)>;
  Template() = default;
  Template(std::string name, Factory f)
      : def_(std::make_shared<Def>(Def{std::move(name), std::move(f)})) {}
  explicit operator bool() const { return def_ && def_->factory; }
  const std::string& name() const;
  GameObject* Build(GameObject* parent) const;

  // Registry by name.
  static void Register(const std::string& name, Factory f);
  static Template Find(const std::string& name);
  static bool Has(const std::string& name);

 private:
  struct Def {
    std::string name;
    Factory factory;
  };
  std::shared_ptr<Def> def_;
};

// Builds the template under `parent` (null: the active scene) at the world
// pose; its components wake once it stands there. A factory builds one root
// under the parent it is given and returns it.
GameObject* Instantiate(const Template& t, Vector3 position = {}, Quaternion rotation = {},
                        GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, GameObject* parent);
GameObject* Instantiate(const std::string& templateName, Vector3 position = {},
                        Quaternion rotation = {}, GameObject* parent = nullptr);
// As Instantiate, with `prepare` run on the new root while the tree still
// sleeps, so what it sets is in place when the first Awake runs.
GameObject* InstantiatePrepared(const Template& t, Vector3 position, Quaternion rotation,
                                const std::function<void(GameObject&)>& prepare,
                                GameObject* parent = nullptr);

}  // namespace orv
