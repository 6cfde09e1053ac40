#include "platform/scene_render/render_system.h"

#include <algorithm>
#include <map>

#include "platform/automation/automation.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/sprite.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/scene_render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace orv {

namespace {
RenderSystem* g_instance = nullptr;
int g_quality = 2;  // the game's default choice is high

// Rounded-corner sprites, one per radius: panels and buttons share them.
std::shared_ptr<Sprite> RoundedSprite(float radius) {
  static std::map<int, std::shared_ptr<Sprite>> cache;
  int r = std::clamp(static_cast<int>(radius + 0.5f), 1, 256);
  auto& s = cache[r];
  if (!s) s = Sprite::CreateRoundedRect(r);
  return s;
}

Rect CanvasAabb(const RectTransform& rt) {
  Vector2 c[4];
  rt.GetCanvasCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Color Tinted(const Graphic& g) {
  Color c = g.color;
  for (const GameObject* o = g.gameObject(); o; o = o->parent()) {
    auto* sel = o->GetComponent<Selectable>();
    if (!sel) continue;
    Graphic* target = sel->targetGraphic ? sel->targetGraphic : o->GetComponent<Graphic>();
    if (target == &g) c = c * sel->currentTint();
    break;
  }
  return c;
}

void DrawTree(GameObject& go, UiDrawList& ui, Font* font) {
  if (!go.activeInHierarchy()) return;
  auto* group = go.GetComponent<CanvasGroup>();
  if (group) ui.PushAlpha(group->alpha);
  auto* rt = go.GetComponent<RectTransform>();
  if (rt) {
    if (auto* img = go.GetComponent<Image>(); img && img->isActiveAndEnabled()) {
      UiImage u;
      u.rect = CanvasAabb(*rt);
      u.color = Tinted(*img);
      u.sprite = img->sprite;
      u.type = img->type;
      u.fillMethod = img->fillMethod;
      u.fillAmount = img->fillAmount;
      u.fillOrigin = img->fillOrigin;
      u.fillClockwise = img->fillClockwise;
      // Filled images (bars, dials) keep square ends: a sliced rounded sprite
      // does not survive the fill's cut.
      if (!u.sprite && img->cornerRadius > 0 && u.type != ImageType::Filled) {
        float r = std::min(img->cornerRadius, std::min(u.rect.width, u.rect.height) * 0.5f);
        u.sprite = RoundedSprite(r);
        if (u.type == ImageType::Simple) u.type = ImageType::Sliced;
      }
      if (u.color.a > 0.001f) ui.DrawImage(u);
    }
    if (auto* raw = go.GetComponent<RawImage>(); raw && raw->isActiveAndEnabled() && raw->texture) {
      UiImage u;
      u.rect = CanvasAabb(*rt);
      u.color = raw->color;
      u.texture = raw->texture;
      u.uvRect = raw->uvRect;
      ui.DrawImage(u);
    }
    if (auto* t = go.GetComponent<Text>();
        t && t->isActiveAndEnabled() && font && !t->text.empty()) {
      TextStyle s;
      float scale = go.transform().localScale().x;
      s.fontSize =
          std::max(1, static_cast<int>(static_cast<float>(t->fontSize) * (scale > 0 ? scale : 1)));
      s.bold = t->fontStyle == FontStyle::Bold;
      s.color = Tinted(*t);
      s.alignment = t->alignment;
      s.wrap = t->wrap;
      s.bestFit = t->bestFit;
      s.minSize = t->minFontSize;
      s.maxSize = s.fontSize;
      s.lineSpacing = t->lineSpacing;
      if (s.color.a > 0.001f) ui.DrawText(*font, t->text, CanvasAabb(*rt), s);
    }
  }
  auto* scroll = go.GetComponent<ScrollRect>();
  RectTransform* clip = scroll && scroll->isActiveAndEnabled() ? scroll->viewRect() : nullptr;
  if (clip) ui.PushClipRect(CanvasAabb(*clip));
  for (const auto& ch : go.children()) DrawTree(*ch, ui, font);
  if (clip) ui.PopClipRect();
  if (group) ui.PopAlpha();
}
}  // namespace

int QualitySettings::level() { return g_quality; }
void QualitySettings::SetLevel(int level) { g_quality = std::clamp(level, 0, 2); }
float QualitySettings::drawDistance() {
  static const float kDistance[] = {250.0f, 600.0f, 1500.0f};
  return kDistance[g_quality];
}
float QualitySettings::renderScale() {
  static const float kScale[] = {0.6f, 0.8f, 1.0f};
  return kScale[g_quality];
}

RenderSystem* RenderSystem::instance() { return g_instance; }

RenderSystem::RenderSystem(GraphicsSurface* surface, bool drawEveryFrame)
    : surface_(surface), drawEveryFrame_(drawEveryFrame) {
  g_instance = this;
  Automation::screenshotHook() = [this](const std::string& path) { return Screenshot(path); };
}

RenderSystem::~RenderSystem() {
  if (g_instance == this) g_instance = nullptr;
  Automation::screenshotHook() = nullptr;
  renderer_.reset();
}

bool RenderSystem::EnsureRenderer() {
  if (renderer_) {
    if (ownedSurface_ &&
        (ownedSurface_->width() != Screen::width() || ownedSurface_->height() != Screen::height()))
      static_cast<OffscreenSurface*>(ownedSurface_.get())
          ->Resize(Screen::width(), Screen::height());
    return true;
  }
  if (failed_) return false;
  if (!surface_) {
    std::string error;
    ownedSurface_ = OffscreenSurface::Create(Screen::width(), Screen::height(), &error);
    if (!ownedSurface_) {
      Debug::LogError("no off-screen rendering available: " + error);
      failed_ = true;
      return false;
    }
    surface_ = ownedSurface_.get();
  }
  surface_->MakeCurrent();
  renderer_ = std::make_unique<Renderer>(*surface_);
  if (!renderer_->ok()) {
    Debug::LogError("the renderer could not start (shaders failed to build)");
    renderer_.reset();
    failed_ = true;
    return false;
  }
  return true;
}

const RenderStats& RenderSystem::lastStats() const {
  static RenderStats none;
  return renderer_ ? renderer_->stats() : none;
}

void RenderSystem::BuildDraws(DrawList& list) {
  for (MeshRenderer* mr : MeshRenderer::all()) {
    if (!mr->mesh || !mr->isActiveAndEnabled() || mr->materials.empty()) continue;
    const Matrix4x4& m = mr->transform().localToWorldMatrix();
    int layer = mr->gameObject()->layer;
    int subs = std::max(1, mr->mesh->subMeshCount());
    for (int i = 0; i < subs; ++i) {
      const auto& mat = mr->materials[static_cast<size_t>(
          std::min(i, static_cast<int>(mr->materials.size()) - 1))];
      if (mat) list.DrawMesh(mr->mesh, mat, m, layer, subs > 1 ? i : -1, mr->colorOverride);
    }
  }
  Font* font = nullptr;
  for (TextMesh* tm : TextMesh::all()) {
    if (!tm->isActiveAndEnabled() || tm->text.text.empty()) continue;
    if (!font) {
      static std::shared_ptr<Font> f = Font::Default();
      font = f.get();
      if (!font) break;
    }
    tm->text.Build(*font);
    tm->text.Submit(list, tm->transform().localToWorldMatrix(), tm->gameObject()->layer);
  }
}

void RenderSystem::DrawCanvases(UiDrawList& ui, const std::shared_ptr<RenderTexture>& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::all())
    if (c->isActiveAndEnabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  float scale = canvases.empty() ? 1.0f : canvases.front()->scaleFactor();
  ui.Begin(
      {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale},
      scale);
  if (scene) {
    UiImage u;
    u.rect = Rect(0, 0, static_cast<float>(Screen::width()) / scale,
                  static_cast<float>(Screen::height()) / scale);
    u.texture = scene;
    ui.DrawImage(u);
  }
  static std::shared_ptr<Font> font = Font::Default();
  for (Canvas* c : canvases) DrawTree(*c->gameObject(), ui, font.get());
}

const std::shared_ptr<RenderTexture>& RenderSystem::SceneTarget() {
  float s = QualitySettings::renderScale();
  if (s >= 1.0f) {
    sceneTarget_.reset();
    return sceneTarget_;
  }
  int w = std::max(1, static_cast<int>(static_cast<float>(renderer_->screenWidth()) * s + 0.5f));
  int h = std::max(1, static_cast<int>(static_cast<float>(renderer_->screenHeight()) * s + 0.5f));
  if (!sceneTarget_)
    sceneTarget_ = RenderTexture::Create(w, h);
  else if (sceneTarget_->width() != w || sceneTarget_->height() != h)
    sceneTarget_->Resize(w, h);
  return sceneTarget_;
}

void RenderSystem::DrawFrame() {
  if (!EnsureRenderer()) return;
  surface_->MakeCurrent();
  renderer_->BeginFrame();
  SceneLighting lighting = RenderSettings::lighting();
  if (Light* sun = Light::active()) {
    lighting.SetLightRotation(sun->transform().rotation());
    lighting.lightColor = sun->color;
    lighting.lightIntensity = sun->intensity;
  }
  renderer_->SetLighting(lighting);
  BuildDraws(renderer_->sceneDraws());
  const std::shared_ptr<RenderTexture>& target = SceneTarget();
  bool scaled = false;
  for (Camera* c : Camera::all()) {
    if (!c->isActiveAndEnabled() || c->manualOnly) continue;
    if (c->renderOnRequest && !c->renderRequested_) continue;
    c->renderRequested_ = false;
    RenderCamera rc = c->ToRenderCamera();
    // Below full scale the screen's cameras draw into the smaller target,
    // which the UI pass then stretches over the screen.
    if (target && !rc.targetTexture) {
      rc.targetTexture = target;
      scaled = true;
    }
    renderer_->SubmitCamera(rc);
  }
  DrawCanvases(renderer_->ui(), scaled ? target : nullptr);
  renderer_->EndFrame();
}

void RenderSystem::Render() {
  if (!drawEveryFrame_) return;
  DrawFrame();
  if (renderer_) renderer_->Present();
}

bool RenderSystem::Screenshot(const std::string& path) {
  DrawFrame();
  if (!renderer_) return false;
  bool ok = renderer_->Screenshot(path);
  if (ok) Debug::Log("screenshot written: " + path);
  return ok;
}

void RenderSystem::RenderCameraNow(Camera& camera) {
  if (!EnsureRenderer()) return;
  surface_->MakeCurrent();
  DrawList list;
  BuildDraws(list);
  renderer_->Render(camera.ToRenderCamera(), list);
  camera.renderRequested_ = false;
}

}  // namespace orv
