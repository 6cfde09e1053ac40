#include "platform/render/demo/demo_scene.h"

#include <cmath>
#include <string>

#include "platform/render/primitive_meshes.h"
#include "platform/render/texture2d.h"

namespace orv {

namespace {

// One palette for the whole scene and UI.
constexpr Color kSky{0.74f, 0.80f, 0.87f, 1};
constexpr Color kFloor{0.58f, 0.57f, 0.55f, 1};
constexpr Color kPaint{0.86f, 0.24f, 0.20f, 1};
constexpr Color kGlass{0.10f, 0.13f, 0.18f, 1};
constexpr Color kTyre{0.12f, 0.12f, 0.13f, 1};
constexpr Color kTurntable{0.30f, 0.33f, 0.38f, 1};
constexpr Color kPanel{0.09f, 0.12f, 0.18f, 0.90f};
constexpr Color kPanelRow{1, 1, 1, 0.06f};
constexpr Color kAccent{1.00f, 0.62f, 0.22f, 1};
constexpr Color kText{0.96f, 0.97f, 0.99f, 1};
constexpr Color kMuted{0.66f, 0.71f, 0.80f, 1};

std::shared_ptr<Material> Lit(Color c, float metallic, float gloss) {
  auto m = Material::Create("Standard");
  m->SetColor(c);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

Matrix4x4 Trs(Vector3 p, Vector3 eulerDeg, Vector3 s) {
  return Matrix4x4::TRS(p, Quaternion::Euler(eulerDeg), s);
}

// Two racing stripes along the body's length, transparent elsewhere.
std::shared_ptr<Texture2D> StripeDecal() {
  auto tex = Texture2D::Create(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float d = std::fabs(x - 31.5f);
      float a = Mathf::Clamp01((d > 4 && d < 9) ? 1.0f : 0.0f);
      tex->SetPixel(x, y, Color(a, a, a, a));  // white, premultiplied
    }
  }
  tex->SetWrapMode(TextureWrapMode::Clamp);
  tex->Apply();
  return tex;
}

}  // namespace

DemoScene::DemoScene(std::shared_ptr<Font> font, DemoOptions options)
    : font_(std::move(font)), options_(options) {
  monitorTarget_ = RenderTexture::Create(320, 200);
  panel_ = Sprite::CreateRoundedRect(18);
  pill_ = Sprite::CreateRoundedRect(14);
  ring_ = Sprite::CreateCircle(128);
  BuildWorld();
  BuildCar();
  plate_.text = "34 ORV 61";
  plate_.fontSize = 48;
  plate_.characterSize = 0.16f;
  plate_.bold = true;
  plate_.color = Color(0.08f, 0.09f, 0.12f, 1);
  if (font_) plate_.Build(*font_);
}

void DemoScene::BuildWorld() {
  auto cube = PrimitiveMeshes::Cube();
  auto floor = Lit(kFloor, 0.0f, 0.15f);
  world_.push_back({PrimitiveMeshes::Plane(240, 1), floor, Matrix4x4::identity()});
  world_.push_back({PrimitiveMeshes::Cylinder(40, true), Lit(kTurntable, 0.2f, 0.55f),
                    Trs({0, 0.04f, 0}, {}, {6.4f, 0.04f, 6.4f})});
  // Low-poly trees fading into the fog.
  auto trunk = Lit(Color(0.42f, 0.30f, 0.22f, 1), 0, 0.1f);
  auto crown = Lit(Color(0.36f, 0.58f, 0.38f, 1), 0, 0.1f);
  auto crownMesh = PrimitiveMeshes::Sphere(7, 5, true);
  auto trunkMesh = PrimitiveMeshes::Cylinder(6, true);
  for (int i = 0; i < 14; ++i) {
    float a = i * 0.9f + 0.4f;
    float r = 16.0f + (i % 4) * 7.0f;
    Vector3 p{std::cos(a) * r, 0, std::sin(a) * r + 10.0f};
    if (p.z < 6.0f) p.z += 24.0f;  // keep the camera's side of the room open
    float s = 1.4f + (i % 3) * 0.5f;
    world_.push_back(
        {trunkMesh, trunk, Trs(p + Vector3(0, s * 0.6f, 0), {}, {0.3f * s, 0.6f * s, 0.3f * s})});
    world_.push_back(
        {crownMesh, crown,
         Trs(p + Vector3(0, s * 1.7f, 0), {0, i * 30.0f, 0}, Vector3::one() * (1.8f * s))});
  }
  // The monitor: a frame and a screen showing the second camera.
  world_.push_back({cube, Lit(Color(0.16f, 0.17f, 0.20f, 1), 0.5f, 0.6f),
                    Trs({-4.6f, 2.0f, 5.2f}, {0, -20, 0}, {3.5f, 2.3f, 0.2f})});
  auto screen = Material::Create("Unlit/Transparent");
  screen->SetMainTexture(monitorTarget_);
  screen->SetRenderQueue(RenderQueue::Geometry);  // opaque: the picture has no holes
  world_.push_back(
      {PrimitiveMeshes::Quad(), screen, Trs({-4.6f, 2.0f, 5.08f}, {0, -20, 0}, {3.2f, 2.0f, 1})});
  world_.push_back({cube, Lit(Color(0.16f, 0.17f, 0.20f, 1), 0.5f, 0.6f),
                    Trs({-4.6f, 0.45f, 5.2f}, {0, -20, 0}, {0.25f, 0.9f, 0.25f})});

  auto shapes = std::vector<std::shared_ptr<Mesh>>{cube, PrimitiveMeshes::Sphere(10, 7, true),
                                                   PrimitiveMeshes::Cylinder(10, true)};
  std::vector<std::shared_ptr<Material>> mats = {Lit(Color(0.35f, 0.55f, 0.80f, 1), 0.1f, 0.5f),
                                                 Lit(Color(0.95f, 0.75f, 0.30f, 1), 0.0f, 0.3f),
                                                 Lit(Color(0.55f, 0.75f, 0.60f, 1), 0.6f, 0.7f)};
  for (int i = 0; i < options_.extraObjects; ++i) {
    int row = i / 20, col = i % 20;
    Vector3 p{-19.0f + col * 2.0f, 0.5f, 8.0f + row * 3.0f};
    extras_.push_back({shapes[static_cast<size_t>(i % 3)], mats[static_cast<size_t>((i / 3) % 3)],
                       Trs(p, {0, i * 17.0f, 0}, Vector3::one() * 0.9f)});
  }
}

void DemoScene::BuildCar() {
  auto cube = PrimitiveMeshes::Cube();
  auto body = Material::Create("Orvane/Car Decal");
  body->SetColor(kPaint);
  body->SetTexture("_DecalTex", StripeDecal());
  body->SetFloat("_Metallic", 0.35f);
  body->SetFloat("_Glossiness", 0.8f);
  car_.push_back({cube, body, Trs({0, 0.62f, 0}, {}, {1.9f, 0.55f, 4.2f})});
  car_.push_back({cube, body, Trs({0, 0.98f, 1.55f}, {-6, 0, 0}, {1.84f, 0.16f, 1.0f})});  // bonnet
  car_.push_back({cube, Lit(kGlass, 0.8f, 0.9f), Trs({0, 1.12f, -0.25f}, {}, {1.6f, 0.5f, 2.1f})});
  car_.push_back({cube, body, Trs({0, 1.40f, -0.35f}, {}, {1.5f, 0.08f, 1.6f})});  // roof
  auto tyre = Lit(kTyre, 0, 0.25f);
  auto rim = Lit(Color(0.78f, 0.80f, 0.84f, 1), 0.9f, 0.8f);
  auto wheel = PrimitiveMeshes::Cylinder(14, true);
  for (int i = 0; i < 4; ++i) {
    float x = i % 2 ? 0.93f : -0.93f, z = i < 2 ? 1.35f : -1.35f;
    car_.push_back({wheel, tyre, Trs({x, 0.38f, z}, {0, 0, 90}, {0.76f, 0.14f, 0.76f})});
    car_.push_back({wheel, rim, Trs({x * 1.04f, 0.38f, z}, {0, 0, 90}, {0.42f, 0.13f, 0.42f})});
  }
  auto lamp = Material::Create("Unlit/Color");
  lamp->SetColor(Color(1.0f, 0.96f, 0.82f, 1));
  auto tail = Material::Create("Unlit/Color");
  tail->SetColor(Color(0.9f, 0.1f, 0.12f, 1));
  for (float x : {-0.68f, 0.68f}) {
    car_.push_back({cube, lamp, Trs({x, 0.72f, 2.11f}, {}, {0.36f, 0.12f, 0.04f})});
    car_.push_back({cube, tail, Trs({x, 0.74f, -2.11f}, {}, {0.36f, 0.1f, 0.04f})});
  }
  // Number plate at the back: a white board, the text just behind its face.
  car_.push_back({PrimitiveMeshes::Quad(), Lit(Color(0.95f, 0.95f, 0.93f, 1), 0, 0.4f),
                  Trs({0, 0.55f, -2.115f}, {0, 180, 0}, {0.9f, 0.2f, 1})});
}

void DemoScene::SubmitScene(DrawList& list, float time) const {
  for (const Object& o : world_) list.DrawMesh(o.mesh, o.material, o.local);
  for (const Object& o : extras_) list.DrawMesh(o.mesh, o.material, o.local);
  Matrix4x4 spin = Matrix4x4::Rotate(Quaternion::Euler(0, 150.0f + time * 12.0f, 0));
  for (const Object& o : car_) list.DrawMesh(o.mesh, o.material, spin * o.local);
  plate_.Submit(list, spin * Trs({0, 0.55f, -2.125f}, {0, 180, 0}, Vector3::one()));
}

void DemoScene::Frame(Renderer& renderer, float time) {
  renderer.BeginFrame();
  SceneLighting light;
  light.SetLightRotation(Quaternion::Euler(48, -35, 0));
  light.lightIntensity = 1.0f;
  light.ambientSky = Color(0.50f, 0.55f, 0.64f, 1);
  light.ambientGround = Color(0.30f, 0.28f, 0.26f, 1);
  light.fogMode = FogMode::Linear;
  light.fogColor = kSky;
  light.fogStart = 18.0f;
  light.fogEnd = 75.0f;
  renderer.SetLighting(light);
  SubmitScene(renderer.sceneDraws(), time);

  // The monitor's camera looks at the car from the front, low.
  RenderCamera monitor;
  monitor.SetPose({0.4f, 1.1f, 6.0f},
                  Quaternion::LookRotation(Vector3(0, 0.75f, 0) - Vector3(0.4f, 1.1f, 6.0f)));
  monitor.fieldOfView = 40;
  monitor.backgroundColor = Color(0.20f, 0.24f, 0.32f, 1);
  monitor.targetTexture = monitorTarget_;
  renderer.SubmitCamera(monitor);

  RenderCamera main;
  Vector3 eye{7.2f, 3.3f, -6.6f};
  main.SetPose(eye, Quaternion::LookRotation(Vector3(-2.4f, 0.5f, 0.8f) - eye));
  main.fieldOfView = 50;
  main.farClipPlane = 400;
  main.backgroundColor = kSky;
  renderer.SubmitCamera(main);

  UiDrawList& ui = renderer.ui();
  Vector2 screen{static_cast<float>(renderer.screenWidth()),
                 static_cast<float>(renderer.screenHeight())};
  float scale = UiDrawList::CanvasScale({1280, 720}, screen, 0.5f);
  ui.Begin(screen / scale, scale);
  DrawUi(ui, time);
  renderer.EndFrame();
}

void DemoScene::DrawUi(UiDrawList& ui, float time) {
  if (!font_) return;
  Font& f = *font_;
  Vector2 c = ui.canvasSize();
  // Settings panel on the left.
  Rect panel(40, c.y - 40 - 470, 430, 470);
  UiImage bg;
  bg.rect = panel;
  bg.sprite = panel_;
  bg.type = ImageType::Sliced;
  bg.color = kPanel;
  ui.DrawImage(bg);
  TextStyle title;
  title.fontSize = 30;
  title.bold = true;
  title.color = kText;
  title.alignment = TextAnchor::MiddleLeft;
  title.wrap = false;
  ui.DrawText(f, "Garaj — Ayarlar", Rect(panel.x + 28, panel.yMax() - 70, 380, 44), title);
  TextStyle sub = title;
  sub.fontSize = 18;
  sub.bold = false;
  sub.color = kMuted;
  ui.DrawText(f, "ğüşıöçİ  ·  Türkçe karakterler", Rect(panel.x + 28, panel.yMax() - 102, 380, 28),
              sub);

  const char* rows[] = {"Müzik sesi", "Efekt sesi", "Direksiyon hassasiyeti"};
  float values[] = {0.72f, 0.45f, 0.6f};
  TextStyle label = sub;
  label.color = kText;
  label.fontSize = 20;
  for (int i = 0; i < 3; ++i) {
    Rect row(panel.x + 20, panel.yMax() - 190 - i * 78.0f, panel.width - 40, 66);
    UiImage rowBg;
    rowBg.rect = row;
    rowBg.sprite = pill_;
    rowBg.type = ImageType::Sliced;
    rowBg.color = kPanelRow;
    ui.DrawImage(rowBg);
    ui.DrawText(f, rows[i], Rect(row.x + 16, row.y + 32, 300, 28), label);
    UiImage track;
    track.rect = Rect(row.x + 16, row.y + 12, row.width - 110, 12);
    track.sprite = pill_;
    track.type = ImageType::Sliced;
    track.pixelsPerUnitMultiplier = 2.4f;
    track.color = Color(1, 1, 1, 0.14f);
    ui.DrawImage(track);
    UiImage fill = track;
    fill.rect.width =
        std::max(12.0f, track.rect.width * values[i]);  // sliced keeps both round ends
    fill.color = kAccent;
    ui.DrawImage(fill);
    TextStyle pct = label;
    pct.alignment = TextAnchor::MiddleRight;
    pct.bold = true;
    ui.DrawText(f, "%" + std::to_string(static_cast<int>(values[i] * 100)),
                Rect(row.xMax() - 90, row.y + 4, 74, 28), pct);
  }
  // Two buttons.
  const char* buttons[] = {"Kaydet", "Geri"};
  for (int i = 0; i < 2; ++i) {
    Rect b(panel.x + 20 + i * 200.0f, panel.y + 24, 185, 58);
    UiImage btn;
    btn.rect = b;
    btn.sprite = pill_;
    btn.type = ImageType::Sliced;
    btn.color = i == 0 ? kAccent : Color(1, 1, 1, 0.12f);
    ui.DrawImage(btn);
    TextStyle t = title;
    t.fontSize = 22;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = i == 0 ? Color(0.10f, 0.08f, 0.06f, 1) : kText;
    ui.DrawText(f, buttons[i], b, t);
  }
  // A radial gauge at the lower right.
  Rect gauge(c.x - 40 - 150, 40, 150, 150);
  UiImage ringBg;
  ringBg.rect = gauge;
  ringBg.sprite = ring_;
  ringBg.color = kPanel;
  ui.DrawImage(ringBg);
  UiImage ring = ringBg;
  ring.rect = Rect(gauge.x + 10, gauge.y + 10, 130, 130);
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = FillOrigin::RadialBottom;
  ring.fillAmount = 0.68f + 0.1f * std::sin(time);
  ring.color = kAccent;
  ui.DrawImage(ring);
  UiImage hole = ringBg;
  hole.color = Color(0.12f, 0.15f, 0.21f, 1);
  hole.rect = Rect(gauge.x + 24, gauge.y + 24, 102, 102);
  ui.DrawImage(hole);
  TextStyle g = title;
  g.fontSize = 30;
  g.alignment = TextAnchor::MiddleCenter;
  ui.DrawText(f, std::to_string(static_cast<int>(ring.fillAmount * 240)),
              Rect(gauge.x, gauge.y + 12, 150, 150), g);
  TextStyle unit = sub;
  unit.alignment = TextAnchor::MiddleCenter;
  unit.fontSize = 15;
  ui.DrawText(f, "km/s", Rect(gauge.x, gauge.y + 30, 150, 40), unit);

  // Benchmark load: tiles and labels across the top right.
  for (int i = 0; i < options_.extraUiQuads; ++i) {
    UiImage tile;
    tile.rect = Rect(520 + (i % 12) * 60.0f, c.y - 60 - (i / 12) * 52.0f, 54, 46);
    tile.sprite = pill_;
    tile.type = ImageType::Sliced;
    tile.color = Color(0.09f, 0.12f, 0.18f, 0.55f);
    ui.DrawImage(tile);
  }
  TextStyle small = sub;
  small.fontSize = 16;
  small.color = kText;
  for (int i = 0; i < options_.extraTexts; ++i) {
    ui.DrawText(f, "Etiket " + std::to_string(i + 1),
                Rect(520 + (i % 5) * 144.0f, 300 + (i / 5) * 30.0f, 140, 26), small);
  }
}

}  // namespace orv
