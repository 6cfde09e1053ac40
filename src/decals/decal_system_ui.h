#pragma once
// The decal editor's screen in the garage: three panels over the garage car.
//   main      the view buttons (left side, top, right side), the layer list of
//             the current area, the add button and the "{0}/{1}" counter
//   category  the category buttons and their thumbnails; a thumbnail makes a
//             new layer (unpaid until OK)
//   edit      one layer: OK (with the price of a new layer), delete, the axis
//             locks, the mirror toggle, the colour picker, and duplicate and
//             mirror-copy; undo and redo are on the main panel
// It keeps one button per layer in step with the controller's layers.
//
// Money: a new layer (from a thumbnail, a duplicate or a mirror copy) is
// charged its category's price when the player presses OK; leaving the editor
// or choosing another view removes a layer that was never confirmed, so
// nothing stays on the car for free, and `totalLayerCount` counts paid layers
// only. Undo and redo move no money: they bring back layers as they were.
//
// Sections: start-up and panels; adding and editing; history (undo, redo,
// duplicate, mirror copy).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decals/decal_layer.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Button;
class ColorPicker;
class DecalTouch;
class DecalsController;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
struct DecalRecord;

class DecalSystemUI : public Component {
 public:
  static inline Ref<DecalSystemUI> instance;
  static constexpr int kHistorySteps = 100;

  Ref<DecalsController> decalController;
  // The decal canvas: the editor opens when it becomes active.
  Ref<GameObject> screen;
  Ref<DecalTouch> decalTouch;
  int maxLayerCount = 10;
  Ref<GameObject> mainSelectUI, layerEditUI, categoryUI;
  Ref<GameObject> categoryContent;
  Ref<ScrollRect> layersScrollRect, thumbnailsScrollRect;
  Ref<Text> okPrice, layerCountText;
  Ref<Button> leftViewButton, topViewButton, rightViewButton;
  Ref<GameObject> leftViewMarker, topViewMarker, rightViewMarker;
  Ref<Button> addLayerButton, editOkButton, editDeleteButton;
  Ref<Button> lockXButton, lockYButton;
  Ref<GameObject> lockXMarker, lockYMarker;
  Ref<Button> undoButton, redoButton;
  Ref<ColorPicker> colorPicker;
  Ref<Toggle> flipHToggle;
  // The numeric panel for exact placement, shown with the edit panel:
  // position x and y (texture units), width, height, rotation (degrees).
  Ref<GameObject> numericUI;
  Ref<InputField> numX, numY, numW, numH, numR;
  Ref<Toggle> snapToggle;
  Vector2 layerButtonSize{280, 64};
  Vector2 thumbnailSize{104, 104};

  // Run-time state.
  std::map<DecalLayer*, Ref<GameObject>> layersButtons;
  std::map<int, Ref<RectTransform>> layersContainers;  // by area index
  std::vector<Ref<RectTransform>> categoryContainers;
  Ref<Button> currentCategoryButton;
  bool isLockedX = false, isLockedY = false;
  bool isPriced = false;
  int currentDecalPrice = 0;

  // ---- handlers (each a named operation "DecalSystemUI.<name>") --------------
  void AddButtonOnClick();
  void CloseCategory();
  void SetCategoryOnClick(const std::string& name);
  void LeftView();
  void TopView();
  void RightView();
  void OnThumbnailClicked(int textureIndex);
  void OnLayerButtonClicked(int layerIndex);
  void OnEditOk();
  void OnEditDelete();
  void OnLockX();
  void OnLockY();
  void OnColorChanged(Color c);
  void OnFlipHClicked(bool flipped);
  void Undo();
  void Redo();
  void Duplicate();
  void MirrorCopy();
  void SetPositionX(float v);
  void SetPositionY(float v);
  void SetWidth(float v);
  void SetHeight(float v);
  void SetRotation(float v);
  void OnSnapClicked(bool on);

  // From the controller's loading.
  void OnControllerLoadedLayer(DecalLayer* layer, int texIndex);
  void SetLayerCountText();
  // The garage opens and closes the editor.
  void OnEditorOpened();
  void OnEditorClosed();
  // A finished gesture of the touch handling.
  void OnGestureEnded();

  bool canUndo() const { return undo_.size() > 1; }
  bool canRedo() const { return !redo_.empty(); }
  // The layer waiting for OK (a new, unpaid one), or null.
  DecalLayer* unpaidLayer() const { return pending_.lock().get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void RegisterOps();

 private:
  using Snapshot = std::vector<std::vector<DecalRecord>>;

  void Build();
  void OnAreaChanged(int area);
  void ShowMarker(int area);
  GameObject* MakeLayerButton(const std::shared_ptr<DecalLayer>& layer, int area, int texIndex);
  void RemoveButton(DecalLayer* layer);
  void ClearButtons();
  void ShowEdit(bool showThumbnails);
  void ShowMain();
  void DropUnpaid();
  // A new layer copied from `from` (area, place, look), waiting for OK.
  void AddCopy(const DecalLayer& from, int area, const DecalRecord& look);
  void Remember();
  void Restore(const Snapshot& s);
  void RefreshHistoryButtons();
  void RefreshNumbers();
  // Applies an exact value typed in the numeric panel to the current layer.
  void Place(void (*apply)(DecalLayer&, float), float v);
  DecalsController* Controller() const;

  void OnConfigurationLoaded();
  bool built_ = false;
  bool open_ = false;
  std::weak_ptr<DecalLayer> pending_;
  std::vector<Snapshot> undo_;  // back() is the state as it stands
  std::vector<Snapshot> redo_;
};

}  // namespace orv
