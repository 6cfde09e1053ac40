#pragma once
// Scenes: registered builders addressed by build index and name, loaded
// synchronously or asynchronously (building spread over frames so progress
// moves from 0 to 1), plus the persistent scene of objects that survive loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace orv {

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  ~Scene();

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  // Objects of a scene that is still being built are inactive in the
  // hierarchy; they wake together when the scene is activated.
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Frame-loop internal: wakes or sleeps every object of the scene.
  void SetLoaded(bool loaded);

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;
  friend void DontDestroyOnLoad(GameObject* go);

  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Lets a builder split its work into steps; an asynchronous load runs one step
// per frame and reports the share done as progress.
class SceneBuild {
 public:
  void Step(std::function<void()> fn) { steps_.push_back(std::move(fn)); }

 private:
  friend class SceneManager;
  std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class AsyncOperation {
 public:
  float progress = 0;  // 0..1
  bool isDone = false;
};

class SceneManager {
 public:
  static void Register(int buildIndex, const std::string& name, SceneBuilder builder);
  static bool IsRegistered(int buildIndex);
  static bool IsRegistered(const std::string& name);
  static int BuildIndexOf(const std::string& name);  // -1 when unknown
  static std::string NameOf(int buildIndex);
  static void ClearRegistry();

  // Replaces the active scene at the end of the current frame. Returns false
  // (and logs) for an unknown scene.
  static bool LoadScene(int buildIndex);
  static bool LoadScene(const std::string& name);
  // Builds the new scene over the following frames while the current one
  // keeps running, then replaces it. Null for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  static Scene* persistentScene();
  // Every scene whose objects are live: the active one and the persistent one.
  static std::vector<Scene*> loadedScenes();
  // A scene made on the fly with no builder (tests, tools).
  static Scene* CreateEmptyScene(const std::string& name = "Empty");

  // Frame-loop internals.
  static void ProcessPendingLoads();
  static void DestroyAll();

  // Called whenever a new scene becomes active (after its objects woke).
  static std::vector<std::function<void(Scene*)>>& sceneLoadedHandlers();
};

}  // namespace orv
