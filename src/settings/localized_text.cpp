#include "settings/localized_text.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "settings/localization.h"
#include "settings/localize.h"

namespace orv {

Text* LocalizedText::Bind(Text* text, std::string key, std::string fallback, std::string suffix) {
  if (!text) return nullptr;
  GameObject* go = text->gameObject();
  LocalizedText* l = go->GetComponent<LocalizedText>();
  if (!l) l = go->AddComponent<LocalizedText>();
  l->key = std::move(key);
  l->fallback = std::move(fallback);
  l->suffix = std::move(suffix);
  l->Relabel();
  return text;
}

void LocalizedText::BindChildLabel(GameObject* go, std::string key, std::string fallback) {
  Bind(go ? go->GetComponentInChildren<Text>(true) : nullptr, std::move(key), std::move(fallback));
}

void LocalizedText::Relabel() {
  if (Text* t = GetComponent<Text>()) t->text = Localize(key, fallback) + suffix;
}

void LocalizedText::OnEnable() {
  Localization::OnLanguageChanged.Add(this, &LocalizedText::Relabel);
  Relabel();
}

void LocalizedText::OnDisable() {
  Localization::OnLanguageChanged.Remove(this, &LocalizedText::Relabel);
}

}  // namespace orv
