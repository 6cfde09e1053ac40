#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/ui/ui_factory.h"

namespace orv {

namespace {

constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kPanelSize{1080, 600};
constexpr float kBadgeSize = 88;  // the close button's touch target, well above 48

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Concentric rings and a stripe in the creative's colours: the picture side.
void BuildArt(GameObject* panel, const LocalAdCreative& c) {
  Image* art = UIFactory::CreateImage(panel, "Art", {0, 0.5f}, {260, 0}, {420, 420},
                                      Mix(c.background, c.accent, 0.18f), 36);
  GameObject* a = art->gameObject();
  UIFactory::CreateImage(a, "Ring", kCenter, {0, 0}, {300, 300}, c.accent, 150);
  UIFactory::CreateImage(a, "Hole", kCenter, {0, 0}, {220, 220}, c.background, 110);
  UIFactory::CreateImage(a, "Core", kCenter, {0, 0}, {120, 120}, Mix(c.accent, c.text, 0.35f), 60);
  UIFactory::CreateImage(a, "Stripe", kCenter, {0, -176}, {300, 20}, c.accent, 10);
  for (Image* img : a->GetComponentsInChildren<Image>()) img->raycastTarget = false;
}

}  // namespace

AdOverlay* AdOverlay::Create(const LocalAdCreative& creative, AdFormat format, float seconds) {
  Canvas* canvas = UIFactory::CreateCanvas("AdOverlay", kSortingOrder);
  GameObject* root = canvas->gameObject();
  DontDestroyOnLoad(root);

  // The shade takes every touch, so nothing of the game below reacts.
  Image* shade =
      UIFactory::CreateImage(root, "Shade", kCenter, {}, {}, {0.02f, 0.03f, 0.05f, 0.86f});
  shade->rectTransform()->Stretch();

  Image* panelImg =
      UIFactory::CreateImage(root, "Panel", kCenter, {0, 0}, kPanelSize, creative.background, 32);
  GameObject* panel = panelImg->gameObject();
  BuildArt(panel, creative);

  Color dim = Mix(creative.text, creative.background, 0.3f);
  Text* title = UIFactory::CreateText(panel, "Title", creative.title, {1, 0.5f}, {-300, 130},
                                      {500, 110}, 54, TextAnchor::MiddleLeft, creative.text);
  title->fontStyle = FontStyle::Bold;
  title->bestFit = true;
  Text* body = UIFactory::CreateText(panel, "Body", creative.body, {1, 0.5f}, {-300, 10},
                                     {500, 130}, 30, TextAnchor::UpperLeft, dim);
  body->bestFit = true;
  Button* action = UIFactory::CreateButton(panel, "Action", creative.action, {1, 0.5f},
                                           {-380, -150}, {340, 88}, creative.accent, 34);
  action->GetComponent<Image>()->cornerRadius = 44;

  AdOverlay* overlay = root->AddComponent<AdOverlay>();
  overlay->format_ = format;
  overlay->seconds_ = std::max(0.0f, seconds);
  overlay->remaining_ = overlay->seconds_;
  action->onClick.AddListener([o = Ref<AdOverlay>(overlay)] {
    if (o) o->Click();
  });

  Image* badge = UIFactory::CreateImage(panel, "Countdown", {1, 1}, {-64, -64},
                                        {kBadgeSize, kBadgeSize}, UIPalette::kPanelLight, 44);
  overlay->countdown_ = badge->gameObject();
  overlay->countdownText_ =
      UIFactory::CreateText(overlay->countdown_, "Text", "", kCenter, {0, 0}, {80, 80}, 36);
  overlay->countdownText_->fontStyle = FontStyle::Bold;

  Button* close = UIFactory::CreateButton(panel, "Close", "\xE2\x9C\x95", {1, 1}, {-64, -64},
                                          {kBadgeSize, kBadgeSize}, UIPalette::kPanelLight, 40);
  close->GetComponent<Image>()->cornerRadius = 44;
  close->onClick.AddOperation(kCloseOperation);
  overlay->closeButton_ = close->gameObject();
  overlay->closeButton_->SetActive(false);

  if (format == AdFormat::Rewarded) {
    // How much of the watch is done: the reward comes when it is full.
    Image* track = UIFactory::CreateImage(panel, "Progress", {0.5f, 0}, {0, 26},
                                          {kPanelSize.x - 80, 12}, UIPalette::kPanelLight, 6);
    track->raycastTarget = false;
    // Grown by its right anchor, so the rounded ends stay round at every length.
    overlay->progress_ =
        UIFactory::CreateImage(track->gameObject(), "Fill", kCenter, {}, {}, creative.accent, 6);
    overlay->progress_->rectTransform()->Stretch();
    overlay->progress_->raycastTarget = false;
  }
  overlay->ShowRemaining();
  return overlay;
}

void AdOverlay::RegisterOperations() { Ops::Method<AdOverlay>(kCloseOperation, &AdOverlay::Close); }

void AdOverlay::Update() {
  if (complete_) return;
  remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
  ShowRemaining();
  if (remaining_ > 0) return;
  complete_ = true;
  countdown_->SetActive(false);
  closeButton_->SetActive(true);
  if (onCountdownComplete && !detached_) onCountdownComplete();
}

void AdOverlay::ShowRemaining() {
  // A hair under a whole second still shows that second, not the next.
  countdownText_->text = std::to_string(static_cast<int>(std::ceil(remaining_ - 1e-3f)));
  if (!progress_) return;
  float done = seconds_ > 0 ? 1 - remaining_ / seconds_ : 1;
  progress_->rectTransform()->anchorMax.x = done;
  progress_->SetEnabled(done > 0);
}

void AdOverlay::Close() {
  if (!complete_) {
    Debug::Log("ads: the ad cannot be closed before its countdown ends");
    return;
  }
  if (closed_ || detached_) return;
  closed_ = true;
  if (onClose) onClose();
}

void AdOverlay::Click() {
  if (onClick && !detached_) onClick();
}

}  // namespace orv
