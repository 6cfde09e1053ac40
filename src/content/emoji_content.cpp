#include "content/emoji_content.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "driving/camera_face.h"
#include "online/multi_light_on_car.h"
#include "online/network_car_sync.h"
#include "online/p_emoji_db.h"
#include "online/p_emoji_item_ui.h"
#include "online/p_emoji_panel_ui.h"
#include "online/p_emoji_player.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

namespace orv {

namespace {

constexpr int kSize = 128;
constexpr float kCardSize = 1.3f;  // metres across, above a car

// u, v in -1..1 from the centre, v up.
using Shade = std::function<Color(float u, float v, Color face)>;

float Disc(float u, float v, float cu, float cv, float r) {
  float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv)) - r;
  return std::clamp(0.5f - d * kSize * 0.5f, 0.0f, 1.0f);
}
// A smile (curve > 0) or frown (curve < 0) as a thick arc under the eyes.
float Mouth(float u, float v, float curve, float width = 0.45f) {
  if (std::fabs(u) > width) return 0;
  float y = -0.35f + curve * (u * u / (width * width) - 1) * 0.18f;
  return std::clamp(1 - std::fabs(v - y) / 0.05f, 0.0f, 1.0f);
}
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

const Color kYellow{1.0f, 0.82f, 0.2f, 1}, kInk{0.25f, 0.15f, 0.05f, 1}, kRed{0.9f, 0.15f, 0.2f, 1},
    kWhite{1, 1, 1, 1}, kBlue{0.3f, 0.6f, 1.0f, 1};

std::shared_ptr<Texture2D> Paint(Color face, const Shade& features) {
  auto tex = Texture2D::Create(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      float inside = Disc(u, v, 0, 0, 0.92f);
      float rim = Disc(u, v, 0, 0, 0.97f);
      Color c = Mix(kInk, features(u, v, face), inside);
      c.a = rim;
      tex->SetPixel(x, y, c);
    }
  tex->SetWrapMode(TextureWrapMode::Clamp);
  tex->Apply();
  return tex;
}

Color Eyes(float u, float v, Color c) {
  float e = std::max(Disc(u, v, -0.32f, 0.25f, 0.11f), Disc(u, v, 0.32f, 0.25f, 0.11f));
  return Mix(c, kInk, e);
}

struct Face {
  const char* name;
  Color face;
  Shade shade;
};

std::vector<Face> Faces() {
  return {
      {"Smile", kYellow,
       [](float u, float v, Color c) { return Mix(Eyes(u, v, c), kInk, Mouth(u, v, 1)); }},
      {"Laugh", kYellow,
       [](float u, float v, Color c) {
         c = Eyes(u, v, c);
         // An open mouth: the lower half of a disc.
         float m = v < -0.2f ? Disc(u, v, 0, -0.2f, 0.42f) : 0;
         return Mix(c, v < -0.48f ? kRed : kInk, m);
       }},
      {"Sad", kYellow,
       [](float u, float v, Color c) {
         c = Mix(Eyes(u, v, c), kInk, Mouth(u, v, -1));
         return Mix(c, kBlue, Disc(u, v, 0.45f, -0.02f, 0.08f));  // a tear
       }},
      {"Angry", Color{1.0f, 0.45f, 0.25f, 1},
       [](float u, float v, Color c) {
         c = Mix(Eyes(u, v, c), kInk, Mouth(u, v, -0.6f, 0.35f));
         // Brows slanting down to the middle.
         float brow =
             std::fabs(u) > 0.12f && std::fabs(u) < 0.5f
                 ? std::clamp(1 - std::fabs(v - (0.42f + (std::fabs(u) - 0.12f) * 0.35f)) / 0.04f,
                              0.0f, 1.0f)
                 : 0;
         return Mix(c, kInk, brow);
       }},
      {"Wow", kYellow,
       [](float u, float v, Color c) {
         return Mix(Eyes(u, v, c), kInk, Disc(u, v, 0, -0.38f, 0.16f));
       }},
      {"Cool", kYellow,
       [](float u, float v, Color c) {
         c = Mix(c, kInk, Mouth(u, v, 0.7f, 0.35f));
         float glasses =
             std::max(Disc(u, v, -0.32f, 0.22f, 0.22f), Disc(u, v, 0.32f, 0.22f, 0.22f));
         float bar = std::fabs(v - 0.3f) < 0.035f && std::fabs(u) < 0.7f ? 1.0f : 0.0f;
         return Mix(c, Color{0.08f, 0.08f, 0.1f, 1}, std::max(glasses, bar));
       }},
      {"Love", kYellow,
       [](float u, float v, Color c) {
         c = Mix(c, kInk, Mouth(u, v, 1));
         // Heart eyes: two small discs over a point.
         auto heart = [&](float cu) {
           float lobes =
               std::max(Disc(u, v, cu - 0.07f, 0.3f, 0.09f), Disc(u, v, cu + 0.07f, 0.3f, 0.09f));
           float du = std::fabs(u - cu), dv = 0.3f - v;
           float point = dv > 0 && dv < 0.22f && du < 0.16f * (1 - dv / 0.22f) ? 1.0f : 0.0f;
           return std::max(lobes, point);
         };
         return Mix(c, kRed, std::max(heart(-0.32f), heart(0.32f)));
       }},
      {"Wink", kYellow,
       [](float u, float v, Color c) {
         c = Mix(c, kInk, Disc(u, v, -0.32f, 0.25f, 0.11f));
         float lid = std::fabs(u - 0.32f) < 0.14f && std::fabs(v - 0.25f) < 0.035f ? 1.0f : 0.0f;
         return Mix(Mix(c, kInk, lid), kInk, Mouth(u, v, 1));
       }},
  };
}

P_EmojiDB Load() {
  P_EmojiDB db;
  for (const Face& f : Faces()) {
    auto tex = Paint(f.face, f.shade);
    std::string name = std::string("Emoji") + f.name;
    Template card(name, [tex, name](GameObject* parent) {
      GameObject* go = GameObject::Create(name, parent);
      GameObject* quad = GameObject::Create("Card", go);
      quad->transform().SetLocalScale({kCardSize, kCardSize, 1});
      // The quad shows its face to a camera looking the way the card does.
      auto* r = quad->AddComponent<MeshRenderer>();
      r->mesh = PrimitiveMeshes::Quad();
      auto m = Material::Create("Unlit/Transparent");
      m->SetMainTexture(tex);
      r->SetMaterial(m);
      go->AddComponent<CameraFace>();
      return go;
    });
    db.emojiItemsAll.push_back({card, Sprite::FromTexture(tex)});
  }
  return db;
}

}  // namespace

void BuildEmojiPanel(GameObject* canvasRoot) {
  GameObject* holder = GameObject::Create("EmojiPanelUI", canvasRoot);
  holder->AddComponent<RectTransform>();
  holder->SetActive(false);
  auto* ui = holder->AddComponent<P_EmojiPanelUI>();
  ui->openButton = UIFactory::CreateButton(canvasRoot, "EmojiButton", "\u263A", {1, 0.5f},
                                           {-70, 120}, {96, 96}, UIPalette::kAccent, 48);
  Image* panel = UIFactory::CreateImage(canvasRoot, "EmojiPanel", {1, 0.5f}, {-330, 120},
                                        {400, 220}, UIPalette::kPanel, 18);
  ui->panel = panel->gameObject();
  ui->closeButton = UIFactory::CreateButton(panel->gameObject(), "Close", "X", {1, 1}, {-24, -24},
                                            {40, 40}, UIPalette::kRed, 24);
  RectTransform* grid =
      UIFactory::CreateRect(panel->gameObject(), "Items", {0.5f, 0.5f}, {0, -6}, {380, 190});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {84, 84};
  layout->spacing = {8, 8};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  ui->itemParent = grid->gameObject();
  ui->itemTemplate = Template("EmojiItem", [](GameObject* parent) {
    Image* img =
        UIFactory::CreateImage(parent, "EmojiItem", {0.5f, 0.5f}, {0, 0}, {84, 84}, Color::white());
    GameObject* go = img->gameObject();
    auto* b = go->AddComponent<Button>();
    auto* item = go->AddComponent<P_EmojiItemUI>();
    item->button = b;
    item->image = img;
    return go;
  });
  panel->gameObject()->SetActive(false);
  holder->SetActive(true);
}

void DressRoomCar(GameObject* car, GameObject* nameTag) {
  car->AddComponent<NetworkCarSync>();
  car->AddComponent<MultiLightOnCar>();
  GameObject* at = GameObject::Create("EmojiPoint", car);
  at->transform().SetLocalPosition({0, 2.9f, 0});
  car->AddComponent<P_EmojiPlayer>()->spawnPos = at;
  if (nameTag) nameTag->AddComponent<CameraFace>();
}

void RegisterEmojiContent() {
  P_EmojiDB::SetLoader(Load);
  P_EmojiPanelUI::RegisterOps();
}

}  // namespace orv
