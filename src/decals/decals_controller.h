#pragma once
// The garage's decal system: the three body areas with their layers, the
// current selection, the decal camera "CameraDiffuse" and its texture, which
// the car body material shows as "_DecalTex". The editor screen and the touch
// handling act through it; it keeps the player's decals in two files under
// the data folder (the description and the picture) and rebuilds the layers
// from the description when the garage starts.
//
// Sections: start-up and selection (decals_controller.cpp); saving and
// loading (decals_controller_save.cpp).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decals/decal_category.h"
#include "decals/decal_description.h"
#include "decals/decal_layer.h"
#include "decals/uv_area.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"

namespace orv {

class Camera;
class DecalCamera;
class DecalTouch;

class DecalsController : public Component {
 public:
  static inline Ref<DecalsController> instance;
  // Raised by LoadConfiguration for each rebuilt layer with its image number
  // (the editor screen adds the layer's button), then once when it is done
  // (the editor refreshes its layer counter).
  static inline CallbackList<DecalLayer*, int> OnControllerLoadedLayer;
  static inline CallbackList<> OnConfigurationLoaded;

  DecalCategoryData categoryData;
  std::shared_ptr<Material> bodyMaterial;
  std::vector<UVArea> uvAreas;
  int resolution = 1024;
  Color defaultDecalColor = Color::white();
  Template layerTemplate;
  // Where the decal camera stands: away from everything the garage shows.
  Vector3 cameraPosition{0, -500, 0};

  Ref<Camera> camDiffuse;
  std::shared_ptr<RenderTexture> RT_Diffuse;
  Ref<DecalCamera> decalCamera;
  std::map<int, Ref<GameObject>> layersContainers;  // by area index

  std::shared_ptr<DecalLayer> currentLayer;
  UVArea* currentUVArea = nullptr;
  const DecalCategory* currentCategory = nullptr;
  bool isInit = false;
  int totalLayerCount = 0;

  // The touch handling on the same object: SetCurrentLayer aims it at the
  // current layer's quad and switches it on, StopFingerInput switches it off.
  Ref<DecalTouch> decalTouch;

  std::string savePathData = "Tavik";
  std::string saveName = "646563616c";
  std::string saveFileName = "636f6e666967.sv";
  std::string savePathTexture = "Tex";
  std::string saveTextureName = "0tex.png";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  std::shared_ptr<DecalLayer> AddLayer(int texIndex);
  std::shared_ptr<DecalLayer> AddLayerNew(int areaIndex, int texIndex, int cat);
  void RemoveCurrentLayer();
  void SetCurrentArea(int index);
  void SetCurrentLayer(int index);
  void SetCurrentCategory(int index);
  void SetCurrentLayerImage(const DecalCategory* category, int index);
  void FlipCurrentLayerHorizontally(bool flipped);
  int GetCurrentAreaLayerCount() const;
  void AddTotalLayerCount() { ++totalLayerCount; }
  void DecreaseTotalLayerCount() { --totalLayerCount; }
  void StopFingerInput();
  void Reset();

  // ---- saving and loading --------------------------------------------------------
  void SaveConfig();
  void SaveConfiguration();
  // False (with a log line) when nothing could be written.
  bool SaveTexture(const std::string& path);
  void LoadConfiguration();
  bool SaveExists(const std::string& name) const;
  std::string GetSavePath() const;
  std::string GetSavePathTexture() const;
  std::string GetDecalForMultiplayer() const;
  // The description of the layers as they stand (what SaveConfiguration writes).
  std::string Describe() const;
  // The layers as records, per area from the bottom of its stack to the top.
  std::vector<std::vector<DecalRecord>> Records() const;
  // Replaces every layer by these records (each area's bottom first), telling
  // OnControllerLoadedLayer of each; `totalLayerCount` becomes their number.
  void Rebuild(const std::vector<std::vector<DecalRecord>>& areas);
  // A new layer on top of `area` that looks like `d` (category, image,
  // place, size, turn, tint, mirroring); null for a bad area.
  std::shared_ptr<DecalLayer> AddLayerLike(int area, const DecalRecord& d);

  int areaIndex(const UVArea* area) const;
  static void RegisterOps();

 private:
  Routine LoadAtEndOfFrame();
  void TouchLayer(const std::shared_ptr<DecalLayer>& layer);
  std::shared_ptr<DecalLayer> AddLayerTo(UVArea& area, const DecalCategory* category, int texIndex);
};

}  // namespace orv
