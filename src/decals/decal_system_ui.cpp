#include "decals/decal_system_ui.h"

#include <algorithm>
#include <cmath>

#include "core/save_manager.h"
#include "decals/color_picker.h"
#include "decals/decal_description.h"
#include "decals/decal_touch.h"
#include "decals/decals_controller.h"
#include "decals/save_parser.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"

namespace orv {

namespace {

void SetActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void ShowThumbnail(GameObject* button, const DecalCategory* cat, int texIndex, Color tint) {
  GameObject* thumb = button ? button->FindChild("Thumbnail") : nullptr;
  Image* img = thumb ? thumb->GetComponent<Image>() : nullptr;
  if (!img || !cat || texIndex < 0 || texIndex >= cat->imageCount()) return;
  if (const auto& t = cat->thumbnails[static_cast<size_t>(texIndex)])
    img->sprite = Sprite::FromTexture(t);
  img->preserveAspect = true;
  img->color = tint;
}

// A vertical list or a grid under a scroll view's viewport, hidden.
RectTransform* Container(ScrollRect* scroll, const std::string& name, Vector2 cell, int columns) {
  RectTransform* view = scroll->viewRect();
  Vector2 size = view->sizeDelta;
  RectTransform* c = UIFactory::CreateRect(view->gameObject(), name, {0.5f, 1}, {0, 0}, size);
  c->pivot = {0.5f, 1};
  auto* grid = c->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = {8, 8};
  grid->padding = {6, 6, 6, 6};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = columns;
  grid->fitContent = true;
  c->gameObject()->SetActive(false);
  return c;
}

}  // namespace

// ---- start-up and panels ---------------------------------------------------------------

DecalsController* DecalSystemUI::Controller() const { return decalController.get(); }

void DecalSystemUI::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void DecalSystemUI::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void DecalSystemUI::OnEnable() {
  DecalsController::OnControllerLoadedLayer.Add(this, &DecalSystemUI::OnControllerLoadedLayer);
  DecalsController::OnConfigurationLoaded.Add(this, &DecalSystemUI::OnConfigurationLoaded);
  DecalTouch::OnGestureEnded.Add(this, &DecalSystemUI::OnGestureEnded);
}

void DecalSystemUI::OnDisable() {
  DecalsController::OnControllerLoadedLayer.Remove(this, &DecalSystemUI::OnControllerLoadedLayer);
  DecalsController::OnConfigurationLoaded.Remove(this, &DecalSystemUI::OnConfigurationLoaded);
  DecalTouch::OnGestureEnded.Remove(this, &DecalSystemUI::OnGestureEnded);
}

void DecalSystemUI::Start() { Build(); }

void DecalSystemUI::Update() {
  const bool open = screen && screen->activeInHierarchy();
  if (open && !open_) OnEditorOpened();
  open_ = open;
  if (open) RefreshNumbers();
}

void DecalSystemUI::RefreshNumbers() {
  DecalsController* c = Controller();
  const bool editing = layerEditUI && layerEditUI->activeSelf() && c && c->currentLayer;
  SetActive(numericUI, editing);
  if (!editing) return;
  const DecalLayer& l = *c->currentLayer;
  auto show = [](const Ref<InputField>& f, float v, int decimals) {
    if (f && !f->isFocused()) f->SetText(Format::Fixed(v, decimals), false);
  };
  show(numX, l.GetPosition().x, 3);
  show(numY, l.GetPosition().y, 3);
  show(numW, l.GetWidth(), 3);
  show(numH, l.GetHeight(), 3);
  show(numR, l.GetRotation(), 1);
}

void DecalSystemUI::Place(void (*apply)(DecalLayer&, float), float v) {
  DecalsController* c = Controller();
  if (!c || !c->currentLayer || !std::isfinite(v)) return;
  apply(*c->currentLayer, v);
  if (!unpaidLayer()) Remember();
}

void DecalSystemUI::SetPositionX(float v) {
  Place(
      [](DecalLayer& l, float x) {
        Vector3 p = l.GetPosition();
        l.SetPosition({std::clamp(x, -0.5f, 1.5f), p.y, p.z});
      },
      v);
}
void DecalSystemUI::SetPositionY(float v) {
  Place(
      [](DecalLayer& l, float y) {
        Vector3 p = l.GetPosition();
        l.SetPosition({p.x, std::clamp(y, -1.5f, 0.5f), p.z});
      },
      v);
}
void DecalSystemUI::SetWidth(float v) {
  Place([](DecalLayer& l, float w) { l.SetWidth(std::clamp(w, 0.02f, 2.0f)); }, v);
}
void DecalSystemUI::SetHeight(float v) {
  Place([](DecalLayer& l, float h) { l.SetHeight(std::clamp(h, 0.02f, 2.0f)); }, v);
}
void DecalSystemUI::SetRotation(float v) {
  Place([](DecalLayer& l,
           float r) { l.SetRotation(std::fmod(std::fmod(r, 360.0f) + 360.0f, 360.0f)); },
        v);
}

void DecalSystemUI::OnSnapClicked(bool on) {
  if (decalTouch) decalTouch->snapping = on;
}

// The saved layers are what the history starts from.
void DecalSystemUI::OnConfigurationLoaded() {
  undo_.clear();
  redo_.clear();
  Remember();
  SetLayerCountText();
}

void DecalSystemUI::Build() {
  if (built_) return;
  built_ = true;
  DecalsController* c = Controller();
  if (!c) {
    Debug::LogError("DecalSystemUI: no decal controller; the editor does nothing");
    return;
  }
  Ref<DecalSystemUI> self(this);
  auto bind = [&](Ref<Button>& b, void (DecalSystemUI::*fn)()) {
    if (b)
      b->onClick.AddListener([self, fn] {
        if (DecalSystemUI* ui = self.get()) (ui->*fn)();
      });
  };
  bind(leftViewButton, &DecalSystemUI::LeftView);
  bind(topViewButton, &DecalSystemUI::TopView);
  bind(rightViewButton, &DecalSystemUI::RightView);
  bind(addLayerButton, &DecalSystemUI::AddButtonOnClick);
  bind(editOkButton, &DecalSystemUI::OnEditOk);
  bind(editDeleteButton, &DecalSystemUI::OnEditDelete);
  bind(lockXButton, &DecalSystemUI::OnLockX);
  bind(lockYButton, &DecalSystemUI::OnLockY);
  bind(undoButton, &DecalSystemUI::Undo);
  bind(redoButton, &DecalSystemUI::Redo);
  if (colorPicker)
    colorPicker->onColorChanged.AddListener([self](Color col) {
      if (DecalSystemUI* ui = self.get()) ui->OnColorChanged(col);
    });
  if (flipHToggle)
    flipHToggle->onValueChanged.AddListener([self](bool f) {
      if (DecalSystemUI* ui = self.get()) ui->OnFlipHClicked(f);
    });
  if (snapToggle) {
    snapToggle->SetIsOn(!decalTouch || decalTouch->snapping, false);
    snapToggle->onValueChanged.AddListener([self](bool on) {
      if (DecalSystemUI* ui = self.get()) ui->OnSnapClicked(on);
    });
  }
  // Typed numbers: either decimal separator, and nothing for what is not one.
  auto number = [&](Ref<InputField>& f, void (DecalSystemUI::*fn)(float)) {
    if (f)
      f->onEndEdit.AddListener([self, fn](std::string text) {
        DecalSystemUI* ui = self.get();
        auto v = SaveParser::GetFloat("v=" + text);
        if (ui && v) (ui->*fn)(*v);
      });
  };
  number(numX, &DecalSystemUI::SetPositionX);
  number(numY, &DecalSystemUI::SetPositionY);
  number(numW, &DecalSystemUI::SetWidth);
  number(numH, &DecalSystemUI::SetHeight);
  number(numR, &DecalSystemUI::SetRotation);

  SetActive(lockXMarker, false);
  SetActive(lockYMarker, false);
  isLockedX = isLockedY = isPriced = false;
  ShowMarker(0);
  if (colorPicker) colorPicker->SetCurrentColor(Color::white());
  SetActive(thumbnailsScrollRect ? Ref<GameObject>(thumbnailsScrollRect->gameObject()) : nullptr,
            false);

  if (ScrollRect* s = layersScrollRect.get()) {
    GameObject* view = s->viewRect()->gameObject();
    for (const auto& ch : view->children()) Destroy(ch.get());
    for (size_t a = 0; a < c->uvAreas.size(); ++a)
      layersContainers[static_cast<int>(a)] =
          Container(s, "Content " + c->uvAreas[a].name, layerButtonSize, 1);
    if (!layersContainers.empty()) {
      layersContainers[0]->gameObject()->SetActive(true);
      s->content = layersContainers[0].get();
    }
  }
  c->SetCurrentArea(2);

  if (ScrollRect* s = thumbnailsScrollRect.get()) {
    for (const DecalCategory& cat : c->categoryData.categories) {
      RectTransform* box = Container(s, "Content " + cat.name, thumbnailSize, 3);
      categoryContainers.push_back(box);
      for (int i = 0; i < cat.imageCount(); ++i) {
        RectTransform* t = UIFactory::CreateRect(box->gameObject(), "Thumbnail" + std::to_string(i),
                                                 {0, 1}, {}, thumbnailSize);
        Button* b = UIFactory::CreateButton(t->gameObject(), "Button", "", {0.5f, 0.5f}, {},
                                            thumbnailSize, UIPalette::kPanelLight);
        b->GetComponent<RectTransform>()->Stretch();
        Image* img = UIFactory::CreateImage(b->gameObject(), "Thumbnail", {0.5f, 0.5f}, {},
                                            thumbnailSize - Vector2{12, 12}, Color::white());
        img->raycastTarget = false;
        ShowThumbnail(b->gameObject(), &cat, i, Color::white());
        b->onClick.AddOperation("DecalSystemUI.OnThumbnailClicked", i);
      }
    }
    if (!categoryContainers.empty()) s->content = categoryContainers[0].get();
  }
  SetCategoryOnClick("Abstract");
  Remember();
}

void DecalSystemUI::AddButtonOnClick() {
  SetActive(mainSelectUI, false);
  SetActive(categoryUI, true);
  if (thumbnailsScrollRect) thumbnailsScrollRect->gameObject()->SetActive(true);
}

void DecalSystemUI::CloseCategory() {
  SetActive(categoryUI, false);
  SetActive(mainSelectUI, true);
}

void DecalSystemUI::SetCategoryOnClick(const std::string& name) {
  DecalsController* c = Controller();
  if (!c || c->categoryData.categories.empty()) return;
  const auto& cats = c->categoryData.categories;
  auto it = std::find_if(cats.begin(), cats.end(), [&](const auto& k) { return k.name == name; });
  const DecalCategory& cat = it == cats.end() ? cats.front() : *it;
  c->SetCurrentCategory(cat.index);
  for (auto& box : categoryContainers)
    if (box) box->gameObject()->SetActive(false);
  if (cat.index < static_cast<int>(categoryContainers.size())) {
    RectTransform* box = categoryContainers[static_cast<size_t>(cat.index)].get();
    if (box) box->gameObject()->SetActive(true);
    if (thumbnailsScrollRect) thumbnailsScrollRect->content = box;
  }
  if (colorPicker) colorPicker->gameObject()->SetActive(cat.isColor);
  if (currentCategoryButton) currentCategoryButton->interactable = true;
  currentCategoryButton = nullptr;
  if (categoryContent)
    if (GameObject* b = categoryContent->FindChild(cat.name)) {
      currentCategoryButton = b->GetComponent<Button>();
      if (currentCategoryButton) currentCategoryButton->interactable = false;
    }
}

void DecalSystemUI::ShowMarker(int area) {
  SetActive(leftViewMarker, area == 0);
  SetActive(topViewMarker, area == 1);
  SetActive(rightViewMarker, area == 2);
}

void DecalSystemUI::LeftView() {
  ShowMarker(0);
  if (decalTouch) decalTouch->LeftView();
  OnAreaChanged(0);
}

void DecalSystemUI::TopView() {
  ShowMarker(1);
  if (decalTouch) decalTouch->TopView();
  OnAreaChanged(1);
}

void DecalSystemUI::RightView() {
  ShowMarker(2);
  if (decalTouch) decalTouch->RightView();
  OnAreaChanged(2);
}

void DecalSystemUI::OnAreaChanged(int area) {
  DecalsController* c = Controller();
  if (!c) return;
  // A new layer nobody confirmed does not follow the player to another side.
  DropUnpaid();
  c->SetCurrentArea(area);
  c->StopFingerInput();
  for (auto& [a, box] : layersContainers)
    if (box) box->gameObject()->SetActive(a == area);
  if (layersScrollRect && layersContainers.count(area))
    layersScrollRect->content = layersContainers[area].get();
  if (thumbnailsScrollRect) thumbnailsScrollRect->gameObject()->SetActive(false);
  SetLayerCountText();
}

void DecalSystemUI::SetLayerCountText() {
  DecalsController* c = Controller();
  if (!c) return;
  const int n = c->GetCurrentAreaLayerCount();
  if (layerCountText) layerCountText->text = Format::OutOf(n, maxLayerCount);
  if (addLayerButton) addLayerButton->interactable = n < maxLayerCount;
  RefreshHistoryButtons();
}

void DecalSystemUI::ShowEdit(bool showThumbnails) {
  SetActive(categoryUI, false);
  SetActive(mainSelectUI, false);
  if (layersScrollRect) layersScrollRect->gameObject()->SetActive(false);
  SetActive(layerEditUI, true);
  if (thumbnailsScrollRect) thumbnailsScrollRect->gameObject()->SetActive(showThumbnails);
}

void DecalSystemUI::ShowMain() {
  SetActive(mainSelectUI, true);
  if (layersScrollRect) layersScrollRect->gameObject()->SetActive(true);
  SetActive(layerEditUI, false);
  if (thumbnailsScrollRect) thumbnailsScrollRect->gameObject()->SetActive(false);
  if (DecalsController* c = Controller()) c->StopFingerInput();
}

void DecalSystemUI::OnEditorOpened() {
  Build();
  SetActive(categoryUI, false);
  ShowMain();
  RightView();
}

void DecalSystemUI::OnEditorClosed() {
  DropUnpaid();
  ShowMain();
  SetLayerCountText();
}

// ---- adding and editing -----------------------------------------------------------------

GameObject* DecalSystemUI::MakeLayerButton(const std::shared_ptr<DecalLayer>& layer, int area,
                                           int texIndex) {
  auto box = layersContainers.find(area);
  if (box == layersContainers.end() || !box->second) return nullptr;
  Button* b = UIFactory::CreateButton(box->second->gameObject(), layer->name, "", {0, 1}, {},
                                      layerButtonSize, UIPalette::kPanelLight);
  // The list shows the top of the stack first.
  b->gameObject()->SetAsFirstSibling();
  Image* img = UIFactory::CreateImage(
      b->gameObject(), "Thumbnail", {0, 0.5f}, {layerButtonSize.y * 0.5f + 4, 0},
      {layerButtonSize.y - 8, layerButtonSize.y - 8}, Color::white());
  img->raycastTarget = false;
  const DecalCategory* cat = layer->category;
  UIFactory::CreateText(b->gameObject(), "Name",
                        cat ? cat->name + " " + std::to_string(texIndex + 1) : "", {0, 0.5f},
                        {layerButtonSize.y + 90, 0}, {170, 40}, 22, TextAnchor::MiddleLeft)
      ->raycastTarget = false;
  ShowThumbnail(b->gameObject(), cat, texIndex, layer->color);
  std::weak_ptr<DecalLayer> weak = layer;
  Ref<DecalSystemUI> self(this);
  b->onClick.AddListener([self, weak] {
    auto l = weak.lock();
    if (DecalSystemUI* ui = self.get(); ui && l) ui->OnLayerButtonClicked(l->GetIndex());
  });
  layersButtons[layer.get()] = b->gameObject();
  return b->gameObject();
}

void DecalSystemUI::RemoveButton(DecalLayer* layer) {
  auto it = layersButtons.find(layer);
  if (it == layersButtons.end()) {
    Debug::LogError("Element not found in dictionary.");
    return;
  }
  if (it->second) {
    if (auto* b = it->second->GetComponent<Button>()) b->onClick.RemoveAllListeners();
    DestroyImmediate(it->second.get());
  }
  layersButtons.erase(it);
}

void DecalSystemUI::ClearButtons() {
  for (auto& [layer, button] : layersButtons)
    if (button) DestroyImmediate(button.get());
  layersButtons.clear();
}

void DecalSystemUI::OnThumbnailClicked(int textureIndex) {
  DecalsController* c = Controller();
  if (!c || !c->currentUVArea) return;
  if (c->GetCurrentAreaLayerCount() >= maxLayerCount) return;
  DropUnpaid();
  auto layer = c->AddLayer(textureIndex);
  if (!layer) return;
  const int area = c->areaIndex(c->currentUVArea);
  GameObject* button = MakeLayerButton(layer, area, textureIndex);
  c->SetCurrentLayerImage(c->currentCategory, textureIndex);
  ShowThumbnail(button, c->currentCategory, textureIndex, layer->color);
  ShowEdit(false);
  pending_ = layer;
  isPriced = true;
  currentDecalPrice = c->currentCategory ? c->currentCategory->price : 0;
  if (okPrice) okPrice->text = Format::N0(currentDecalPrice);
  if (colorPicker) {
    colorPicker->gameObject()->SetActive(c->currentCategory && c->currentCategory->isColor);
    colorPicker->SetCurrentColor(layer->color);
  }
  if (flipHToggle) flipHToggle->SetIsOn(false, false);
  SetLayerCountText();
}

void DecalSystemUI::OnLayerButtonClicked(int layerIndex) {
  DecalsController* c = Controller();
  if (!c) return;
  DropUnpaid();
  c->SetCurrentLayer(layerIndex);
  ShowEdit(true);
  if (auto& l = c->currentLayer) {
    if (colorPicker) {
      colorPicker->SetCurrentColor(l->color);
      colorPicker->gameObject()->SetActive(l->category && l->category->isColor);
    }
    if (flipHToggle) flipHToggle->SetIsOn(l->flippedH, false);
  }
  isPriced = false;
  if (okPrice) okPrice->text = Localize("ok", "OK");
}

void DecalSystemUI::OnEditOk() {
  DecalsController* c = Controller();
  if (!c) return;
  if (isPriced) {
    SaveManager* save = SaveManager::instance.get();
    const int money = save ? save->PlayerMoney() : 0;
    if (money < currentDecalPrice) return;  // the edit panel stays; delete is still there
    c->AddTotalLayerCount();
    if (save) {
      save->SetPlayerMoney(money - currentDecalPrice);
      save->SaveGameData();
    }
    pending_.reset();
    isPriced = false;
  }
  ShowMain();
  SetLayerCountText();
  Remember();
}

void DecalSystemUI::OnEditDelete() {
  DecalsController* c = Controller();
  if (!c) return;
  ShowMain();
  bool removed = false;
  bool paid = true;
  if (c->currentLayer) {
    paid = c->currentLayer.get() != unpaidLayer();
    RemoveButton(c->currentLayer.get());
    c->RemoveCurrentLayer();
    removed = true;
  }
  pending_.reset();
  isPriced = false;
  SetLayerCountText();
  // Only a paid layer was ever counted.
  if (removed && paid) c->DecreaseTotalLayerCount();
  if (removed) Remember();
}

void DecalSystemUI::DropUnpaid() {
  auto l = pending_.lock();
  pending_.reset();
  isPriced = false;
  DecalsController* c = Controller();
  if (!l || !c || !l->area) return;
  RemoveButton(l.get());
  l->RemoveRelatedObjects();
  std::erase(l->area->layers, l);
  if (c->currentLayer == l) c->currentLayer.reset();
  for (auto& other : l->area->layers) other->UpdateZ();
  c->StopFingerInput();
}

void DecalSystemUI::OnLockX() {
  isLockedX = !isLockedX;
  if (isLockedX) isLockedY = false;
  if (decalTouch) {
    decalTouch->isOnlyX = isLockedX;
    if (isLockedX) decalTouch->isOnlyY = false;
  }
  SetActive(lockXMarker, isLockedX);
  SetActive(lockYMarker, false);
}

void DecalSystemUI::OnLockY() {
  isLockedY = !isLockedY;
  if (isLockedY) isLockedX = false;
  if (decalTouch) {
    decalTouch->isOnlyY = isLockedY;
    if (isLockedY) decalTouch->isOnlyX = false;
  }
  SetActive(lockXMarker, false);
  SetActive(lockYMarker, isLockedY);
}

void DecalSystemUI::OnColorChanged(Color col) {
  DecalsController* c = Controller();
  if (!c || !c->currentLayer) return;
  c->currentLayer->SetColor(col);
  auto it = layersButtons.find(c->currentLayer.get());
  if (it != layersButtons.end() && it->second)
    if (GameObject* t = it->second->FindChild("Thumbnail"))
      if (auto* img = t->GetComponent<Image>()) img->color = col;
}

void DecalSystemUI::OnFlipHClicked(bool flipped) {
  if (DecalsController* c = Controller()) c->FlipCurrentLayerHorizontally(flipped);
}

void DecalSystemUI::OnControllerLoadedLayer(DecalLayer* layer, int texIndex) {
  DecalsController* c = Controller();
  if (!c || !layer || !layer->area) return;
  const int area = c->areaIndex(layer->area);
  for (auto& l : layer->area->layers)
    if (l.get() == layer) MakeLayerButton(l, area, texIndex);
  c->StopFingerInput();
}

// ---- history ------------------------------------------------------------------------------

void DecalSystemUI::Remember() {
  DecalsController* c = Controller();
  if (!c) return;
  Snapshot now = c->Records();
  // An unconfirmed layer is not part of what can be brought back.
  if (DecalLayer* p = unpaidLayer()) {
    const int a = c->areaIndex(p->area);
    if (a >= 0) {
      auto& list = now[static_cast<size_t>(a)];
      const int fromBottom = static_cast<int>(p->area->layers.size()) - 1 - p->GetIndex();
      if (fromBottom >= 0 && fromBottom < static_cast<int>(list.size()))
        list.erase(list.begin() + fromBottom);
    }
  }
  auto same = [](const Snapshot& a, const Snapshot& b) {
    return DecalDescription::Write(a) == DecalDescription::Write(b);
  };
  if (!undo_.empty() && same(undo_.back(), now)) return;
  undo_.push_back(std::move(now));
  if (static_cast<int>(undo_.size()) > kHistorySteps + 1) undo_.erase(undo_.begin());
  redo_.clear();
  RefreshHistoryButtons();
}

void DecalSystemUI::Restore(const Snapshot& s) {
  DecalsController* c = Controller();
  if (!c) return;
  const int area = c->areaIndex(c->currentUVArea);
  pending_.reset();
  isPriced = false;
  ClearButtons();
  c->Rebuild(s);
  if (area >= 0) c->SetCurrentArea(area);
  ShowMain();
  SetLayerCountText();
}

void DecalSystemUI::Undo() {
  DropUnpaid();
  if (!canUndo()) return;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  Restore(undo_.back());
}

void DecalSystemUI::Redo() {
  DropUnpaid();
  if (!canRedo()) return;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  Restore(undo_.back());
}

void DecalSystemUI::OnGestureEnded() {
  if (!unpaidLayer()) Remember();
}

void DecalSystemUI::RefreshHistoryButtons() {
  if (undoButton) undoButton->interactable = canUndo();
  if (redoButton) redoButton->interactable = canRedo();
}

void DecalSystemUI::AddCopy(const DecalLayer& from, int area, const DecalRecord& look) {
  DecalsController* c = Controller();
  if (!c || area < 0 || area >= static_cast<int>(c->uvAreas.size())) return;
  if (static_cast<int>(c->uvAreas[static_cast<size_t>(area)].layers.size()) >= maxLayerCount)
    return;
  DropUnpaid();
  auto layer = c->AddLayerLike(area, look);
  if (!layer) return;
  if (area != c->areaIndex(c->currentUVArea)) {
    // Show the side the copy went to.
    if (area == 0) LeftView();
    if (area == 1) TopView();
    if (area == 2) RightView();
    c->SetCurrentLayer(layer->GetIndex());
  }
  GameObject* button = MakeLayerButton(layer, area, look.image);
  ShowThumbnail(button, from.category, look.image, look.color);
  ShowEdit(false);
  pending_ = layer;
  isPriced = true;
  currentDecalPrice = from.category ? from.category->price : 0;
  if (okPrice) okPrice->text = Format::N0(currentDecalPrice);
  SetLayerCountText();
}

void DecalSystemUI::Duplicate() {
  DecalsController* c = Controller();
  if (!c || !c->currentLayer || c->currentLayer.get() == unpaidLayer()) return;
  const DecalLayer& l = *c->currentLayer;
  DecalRecord d{l.category ? l.category->index : 0,
                l.GetPosition(),
                l.GetRotation(),
                l.GetWidth(),
                l.GetHeight(),
                l.color,
                l.flippedH,
                l.textureIndex};
  d.position.x += 0.02f;
  d.position.y -= 0.02f;
  AddCopy(l, c->areaIndex(l.area), d);
}

void DecalSystemUI::MirrorCopy() {
  DecalsController* c = Controller();
  if (!c || !c->currentLayer || c->currentLayer.get() == unpaidLayer()) return;
  const DecalLayer& l = *c->currentLayer;
  const int area = c->areaIndex(l.area);
  // The two sides (and the two halves of the top) mirror each other across
  // u = 0.5 of the texture. A mirror image keeps shapes symmetric; text reads
  // correctly instead when turned half round (a point reflection).
  const int other = area == 0 ? 2 : area == 2 ? 0 : area;
  DecalRecord d{l.category ? l.category->index : 0,
                l.GetPosition(),
                l.GetRotation(),
                l.GetWidth(),
                l.GetHeight(),
                l.color,
                l.flippedH,
                l.textureIndex};
  d.position.x = 1 - d.position.x;
  if (l.category && l.category->isText) {
    d.rotation = std::fmod(d.rotation + 180, 360.0f);
  } else {
    d.rotation = std::fmod(360 - d.rotation, 360.0f);
    d.flipped = !d.flipped;
  }
  AddCopy(l, other, d);
}

void DecalSystemUI::RegisterOps() {
  const std::pair<const char*, void (DecalSystemUI::*)()> plain[] = {
      {"DecalSystemUI.AddButtonOnClick", &DecalSystemUI::AddButtonOnClick},
      {"DecalSystemUI.CloseCategory", &DecalSystemUI::CloseCategory},
      {"DecalSystemUI.LeftView", &DecalSystemUI::LeftView},
      {"DecalSystemUI.TopView", &DecalSystemUI::TopView},
      {"DecalSystemUI.RightView", &DecalSystemUI::RightView},
      {"DecalSystemUI.OnEditOk", &DecalSystemUI::OnEditOk},
      {"DecalSystemUI.OnEditDelete", &DecalSystemUI::OnEditDelete},
      {"DecalSystemUI.OnLockX", &DecalSystemUI::OnLockX},
      {"DecalSystemUI.OnLockY", &DecalSystemUI::OnLockY},
      {"DecalSystemUI.Undo", &DecalSystemUI::Undo},
      {"DecalSystemUI.Redo", &DecalSystemUI::Redo},
      {"DecalSystemUI.Duplicate", &DecalSystemUI::Duplicate},
      {"DecalSystemUI.MirrorCopy", &DecalSystemUI::MirrorCopy},
  };
  for (auto [name, fn] : plain) Ops::Method<DecalSystemUI>(name, fn);
  Ops::Method<DecalSystemUI>("DecalSystemUI.SetCategoryOnClick",
                             &DecalSystemUI::SetCategoryOnClick);
  Ops::Method<DecalSystemUI>("DecalSystemUI.OnThumbnailClicked",
                             &DecalSystemUI::OnThumbnailClicked);
  Ops::Method<DecalSystemUI>("DecalSystemUI.OnLayerButtonClicked",
                             &DecalSystemUI::OnLayerButtonClicked);
  Ops::Method<DecalSystemUI>("DecalSystemUI.OnFlipHClicked", &DecalSystemUI::OnFlipHClicked);
  Ops::Method<DecalSystemUI>("DecalSystemUI.OnSnapClicked", &DecalSystemUI::OnSnapClicked);
  const std::pair<const char*, void (DecalSystemUI::*)(float)> numbers[] = {
      {"DecalSystemUI.SetPositionX", &DecalSystemUI::SetPositionX},
      {"DecalSystemUI.SetPositionY", &DecalSystemUI::SetPositionY},
      {"DecalSystemUI.SetWidth", &DecalSystemUI::SetWidth},
      {"DecalSystemUI.SetHeight", &DecalSystemUI::SetHeight},
      {"DecalSystemUI.SetRotation", &DecalSystemUI::SetRotation}};
  for (auto [name, fn] : numbers) Ops::Method<DecalSystemUI>(name, fn);
}

}  // namespace orv
