#include "platform/ui/ui_factory.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace orv {

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->layer = 5;  // the UI layer
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

RectTransform* UIFactory::CreateRect(GameObject* parent, const std::string& name, Vector2 anchor,
                                     Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->layer = 5;
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

RectTransform* UIFactory::CreateFill(GameObject* parent, const std::string& name) {
  RectTransform* rt = CreateRect(parent, name, {0.5f, 0.5f}, {}, {});
  rt->Stretch();
  return rt;
}

Image* UIFactory::CreateImage(GameObject* parent, const std::string& name, Vector2 anchor,
                              Vector2 position, Vector2 size, Color color, float cornerRadius) {
  RectTransform* rt = CreateRect(parent, name, anchor, position, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return img;
}

Text* UIFactory::CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                            TextAnchor align, Color color) {
  RectTransform* rt = CreateRect(parent, name, anchor, position, size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* UIFactory::CreateButton(GameObject* parent, const std::string& name,
                                const std::string& label, Vector2 anchor, Vector2 position,
                                Vector2 size, Color color, int fontSize) {
  Image* img = CreateImage(parent, name, anchor, position, size, color, 14);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  RectTransform* lr = CreateFill(img->gameObject(), "Text");
  auto* t = lr->gameObject()->AddComponent<Text>();
  t->text = label;
  t->fontSize = fontSize;
  t->fontStyle = FontStyle::Bold;
  t->color = UIPalette::kText;
  return b;
}

}  // namespace orv
