#include "core/utils.h"

#include "platform/core/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

namespace {
GameObject* Obj(RectTransform* r) { return r ? r->gameObject() : nullptr; }

// Switches an object off when a tween completes, unless it died meanwhile.
std::function<void()> SwitchOff(GameObject* go) {
  Ref<GameObject> ref(go);
  return [ref] {
    if (GameObject* g = ref.get()) g->SetActive(false);
  };
}

void MoneyTextAnim(Text* text, Color color) {
  if (!text) return;
  text->color = color;
  Ref<Text> ref(text);
  Tween::Scale(text->gameObject(), {1.1f, 1.1f, 1}, 0.5f).SetOnComplete([ref] {
    Text* t = ref.get();
    if (!t) return;
    t->color = Color::white();
    Tween::Scale(t->gameObject(), {1, 1, 1}, 0.5f);
  });
}
}  // namespace

void Utils::ShowMenu(RectTransform* on, RectTransform* off, float outPos) {
  if (off)
    UiTween::MoveY(off, outPos, 0.3f).SetEase(Ease::OutQuart).SetOnComplete(SwitchOff(Obj(off)));
  if (on) {
    on->gameObject()->SetActive(true);
    UiTween::MoveY(on, 0, 0.3f).SetEase(Ease::OutQuart).SetDelay(0.15f);
  }
}

void Utils::AlphaMenu(RectTransform* back, RectTransform* menuRect, float amount) {
  if (!back) return;
  back->gameObject()->SetActive(true);
  Ref<RectTransform> menu(menuRect);
  UiTween::Alpha(back->gameObject(), amount, 0.2f).SetOnComplete([menu] {
    if (RectTransform* m = menu.get()) {
      m->gameObject()->SetActive(true);
      UiTween::MoveY(m, 0, 0.3f).SetEase(Ease::OutQuart);
    }
  });
}

void Utils::AlphaMenuOff(RectTransform* rect, RectTransform* menuRect) {
  if (menuRect) UiTween::MoveY(menuRect, 500, 0.2f).SetOnComplete(SwitchOff(Obj(menuRect)));
  if (rect)
    UiTween::Alpha(rect->gameObject(), 0, 0.2f).SetDelay(0.2f).SetOnComplete(SwitchOff(Obj(rect)));
}

void Utils::AlphaRect(RectTransform* rect) {
  if (!rect) return;
  rect->gameObject()->SetActive(true);
  UiTween::Alpha(rect->gameObject(), 0.8f, 0.2f);
}

void Utils::AlphaRect(RectTransform* rect, float to) {
  if (!rect) return;
  rect->gameObject()->SetActive(true);
  UiTween::Alpha(rect->gameObject(), to, 0.2f).SetIgnoreTimeScale();
}

void Utils::AlphaRectOff(RectTransform* rect) {
  if (!rect) return;
  UiTween::Alpha(rect->gameObject(), 0, 0.2f)
      .SetIgnoreTimeScale()
      .SetOnComplete(SwitchOff(Obj(rect)));
}

void Utils::ScaleUp(GameObject* object) {
  if (!object) return;
  object->SetActive(true);
  Tween::Scale(object, {1, 1, 1}, 0.3f).SetEase(Ease::InOutQuint);
}

void Utils::MoveX(RectTransform* rect, float xPos) {
  if (!rect) return;
  rect->gameObject()->SetActive(true);
  UiTween::MoveX(rect, xPos, 0.2f);
}

void Utils::MoveXOut(RectTransform* rect, float xPos) {
  if (!rect) return;
  UiTween::MoveX(rect, xPos, 0.2f).SetOnComplete(SwitchOff(Obj(rect)));
}

void Utils::MoveY(RectTransform* rect, float to) {
  if (!rect) return;
  rect->gameObject()->SetActive(true);
  UiTween::MoveY(rect, to, 0.3f).SetEase(Ease::InOutBack);
}

void Utils::MoveYLate(RectTransform* rect, float to, float delay) {
  if (!rect) return;
  rect->gameObject()->SetActive(true);
  UiTween::MoveY(rect, to, 0.3f).SetEase(Ease::InOutBack).SetDelay(delay);
}

void Utils::MoveYOut(RectTransform* rect, float to) {
  if (!rect) return;
  UiTween::MoveY(rect, to, 0.3f).SetEase(Ease::InOutBack).SetOnComplete(SwitchOff(Obj(rect)));
}

void Utils::MoneyTextAnimUp(Text* text) { MoneyTextAnim(text, kMoneyUpColor); }
void Utils::MoneyTextAnimDown(Text* text) { MoneyTextAnim(text, Color::red()); }

void Utils::MoneyUpAnim(RectTransform* rect) {
  if (!rect) return;
  GameObject* go = rect->gameObject();
  rect->anchoredPosition = {0, 0};
  go->SetActive(true);
  Ref<GameObject> ref(go);
  UiTween::MoveY(rect, 200, 1.0f).SetOnComplete([ref] {
    GameObject* g = ref.get();
    if (!g) return;
    g->SetActive(false);
    if (auto* t = g->GetComponentInChildren<Text>(true)) t->color = kMoneyPopColor;
  });
  UiTween::Alpha(go, 0, 1.0f);
}

void Utils::SimpleTextUp(Text* text) {
  if (!text) return;
  Ref<GameObject> ref(text->gameObject());
  Tween::Scale(text->gameObject(), {1.2f, 1.2f, 1}, 0.3f).SetOnComplete([ref] {
    if (GameObject* g = ref.get()) Tween::Scale(g, {1, 1, 1}, 0.3f);
  });
}

std::string Utils::GetCarModel(Enums::CarModel m) {
  switch (m) {
    case Enums::CarModel::_14:
      return "1.4";
    case Enums::CarModel::_14ie:
      return "1.4 ie";
    case Enums::CarModel::_16:
      return "1.6";
    case Enums::CarModel::_16ie:
      return "1.6 ie";
    case Enums::CarModel::S:
      return "S";
  }
  return "1.6 ie";
}

std::string Utils::GetHorsePower(Enums::HorsePower hp) {
  switch (hp) {
    case Enums::HorsePower::_51_71:
      return "51 - 71 hp";
    case Enums::HorsePower::_71:
      return "71 hp";
    case Enums::HorsePower::_80:
      return "80 hp";
    default:
      return "83 hp";
  }
}

std::string Utils::GetEngineCapacity(Enums::EngineCapacity cc) {
  switch (cc) {
    case Enums::EngineCapacity::_1372:
      return "1372 cc";
    case Enums::EngineCapacity::_1581:
      return "1581 cc";
    default:
      return "1601-1800 cc";
  }
}

}  // namespace orv
