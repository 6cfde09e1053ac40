#include "content/gift_panel.h"

#include <string>

#include "platform/core/format.h"
#include "platform/ui/ui_factory.h"
#include "promo/gift.h"
#include "promo/promo_links.h"
#include "settings/localized_text.h"

namespace orv::menu_layout {

void BuildGiftPanel(RectTransform* panel) {
  GameObject* p = panel->gameObject();
  auto* gift = p->AddComponent<Gift>();
  gift->facebook = PromoLinks::kFacebook;
  gift->instagram = PromoLinks::kInstagram;
  gift->youtube = PromoLinks::kYoutube;
  gift->rateLink = PromoLinks::kRate;

  struct Link {
    const char* name;
    const char* key;
    const char* label;
    const char* op;
    const char* site;
    Color color;
  };
  const Link links[] = {
      {"Facebook", "gift.facebook", "Like us", "Gift.Facebook", "Facebook", Color{0.23f, 0.35f, 0.60f, 1}},
      {"Instagram", "gift.instagram", "Follow us", "Gift.Instagram", "Instagram", Color{0.76f, 0.21f, 0.52f, 1}},
      {"Youtube", "gift.youtube", "Subscribe", "Gift.Youtube", "YouTube", Color{0.80f, 0.13f, 0.13f, 1}},
      {"Rate", "gift.rate", "Rate us", "Gift.Rate", "", UIPalette::kAccentDark},
  };
  for (int i = 0; i < 4; ++i) {
    const Link& l = links[i];
    float x = -330 + 220 * static_cast<float>(i);
    Button* b = UIFactory::CreateButton(p, l.name, "", {0.5f, 0.5f}, {x, -40}, {190, 190}, l.color, 26);
    LocalizedText::BindLabelOf(b, l.key, l.label);
    b->onClick.AddOperation(l.op);
    Text* site = UIFactory::CreateText(b->gameObject(), "Site", l.site, {0.5f, 1}, {0, -34},
                                       {180, 34}, 22, TextAnchor::MiddleCenter, UIPalette::kText);
    if (!*l.site) LocalizedText::Bind(site, "gift.store", "Store");
    UIFactory::CreateText(b->gameObject(), "Reward", "+" + Format::N0(Gift::kReward), {0.5f, 0}, {0, 30}, {180, 36}, 24,
                          TextAnchor::MiddleCenter, UIPalette::kText);
    Image* tick = UIFactory::CreateImage(b->gameObject(), "Tick", {1, 1}, {-2, -2}, {44, 44},
                                         UIPalette::kGreen, 22);
    UIFactory::CreateText(tick->gameObject(), "Icon", "✓", {0.5f, 0.5f}, {}, {44, 44}, 30);
    tick->gameObject()->SetActive(false);
    gift->ticks[i] = tick->gameObject();
  }
}

void RegisterGiftOps() { Gift::RegisterOps(); }

}  // namespace orv::menu_layout
