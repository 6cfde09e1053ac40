// decalgen: writes the decal images of every category, their thumbnails and
// the category list the game reads.
//   decalgen [output-dir] [--sheet FILE]   (default assets/decals)
// --sheet also writes every thumbnail on one grey picture, to look at them.
// Images are white where a category may be tinted (the tint multiplies
// them), in colour otherwise. Everything is computed from fixed numbers, so
// a rerun writes the same files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace {

using namespace decalgen;

constexpr float kPi = 3.14159265f;
const Color kWhite(1, 1, 1, 1);
const Color kInk(0.08f, 0.08f, 0.1f, 1);

struct Category {
  const char* name;
  int price;
  bool isColor;
  bool isText;  // reads as text: a mirrored copy is turned instead
  std::vector<std::function<Canvas()>> images;
};

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// ---- Abstract: white shapes and patterns ---------------------------------------------

std::vector<std::function<Canvas()>> Abstract() {
  std::vector<std::function<Canvas()>> v;
  v.push_back([] {  // splash: a blob with droplets
    Canvas c(256, 256);
    c.Fill(
        [](Vector2 p) {
          float a = std::atan2(p.y - 128, p.x - 128);
          float r = 70 + 14 * std::sin(a * 7) + 8 * std::sin(a * 13 + 1);
          return Circle(p, {128, 128}, r);
        },
        kWhite);
    for (int i = 0; i < 7; ++i) {
      float a = i * 0.9f + 0.4f, d = 100 + (i % 3) * 9;
      c.Fill(
          [=](Vector2 p) {
            return Circle(p, {128 + std::cos(a) * d, 128 + std::sin(a) * d}, 7.0f + i % 3 * 2);
          },
          kWhite);
    }
    return c;
  });
  v.push_back([] {  // concentric rings
    Canvas c(256, 256);
    for (int i = 0; i < 4; ++i)
      c.Fill([=](Vector2 p) { return Ring(p, {128, 128}, 30.0f + i * 28, 7); }, kWhite);
    return c;
  });
  v.push_back([] {  // halftone dots fading to one side
    Canvas c(512, 256);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        float r = 13.0f * (1 - x / 17.0f);
        c.Fill(
            [=](Vector2 p) {
              return Circle(p, {16.0f + x * 32 + (y % 2) * 16, 16.0f + y * 32}, r);
            },
            kWhite);
      }
    return c;
  });
  v.push_back([] {  // swoosh
    Canvas c(512, 256);
    c.Fill(
        [](Vector2 p) {
          float t = p.x / 512;
          float mid = 150 - 90 * std::sin(t * kPi * 0.9f);
          float half = 6 + 40 * std::sin(t * kPi);
          return std::fabs(p.y - mid) - half + (p.x < 8 || p.x > 504 ? 50.0f : 0.0f);
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // shards
    Canvas c(256, 256);
    const std::vector<std::vector<Vector2>> shards = {{{30, 200}, {110, 40}, {140, 120}},
                                                      {{120, 220}, {170, 60}, {220, 200}},
                                                      {{150, 40}, {230, 30}, {190, 110}},
                                                      {{20, 60}, {80, 20}, {70, 110}}};
    for (const auto& s : shards) c.Fill([s](Vector2 p) { return Polygon(p, s) + 2; }, kWhite);
    return c;
  });
  v.push_back([] {  // waves
    Canvas c(512, 256);
    for (int i = 0; i < 4; ++i)
      c.Fill(
          [=](Vector2 p) {
            float y = 50 + i * 50 + 18 * std::sin(p.x / 512 * kPi * 4 + i);
            return std::fabs(p.y - y) - 8 + (p.x < 6 || p.x > 506 ? 50.0f : 0.0f);
          },
          kWhite);
    return c;
  });
  v.push_back([] {  // triangle mosaic
    Canvas c(256, 256);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        if ((x * 7 + y * 3) % 4 == 0) continue;
        float cx = 28 + x * 50, cy = 28 + y * 50;
        bool up = (x + y) % 2;
        std::vector<Vector2> t =
            up ? std::vector<Vector2>{{cx - 20, cy + 18}, {cx + 20, cy + 18}, {cx, cy - 20}}
               : std::vector<Vector2>{{cx - 20, cy - 18}, {cx + 20, cy - 18}, {cx, cy + 20}};
        c.Fill([t](Vector2 p) { return Polygon(p, t); }, kWhite);
      }
    return c;
  });
  v.push_back([] {  // circuit traces
    Canvas c(256, 256);
    const Vector2 pts[][3] = {{{20, 40}, {120, 40}, {160, 80}},
                              {{20, 90}, {90, 90}, {140, 140}},
                              {{20, 140}, {70, 140}, {110, 180}},
                              {{236, 60}, {190, 60}, {160, 90}},
                              {{236, 200}, {150, 200}, {120, 230}}};
    for (const auto& s : pts) {
      c.Fill(
          [s](Vector2 p) { return std::min(Segment(p, s[0], s[1], 5), Segment(p, s[1], s[2], 5)); },
          kWhite);
      c.Fill([s](Vector2 p) { return Ring(p, s[2], 10, 4); }, kWhite);
    }
    return c;
  });
  v.push_back([] {  // spiral
    Canvas c(256, 256);
    c.Fill(
        [](Vector2 p) {
          float dx = p.x - 128, dy = p.y - 128;
          float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
          if (r > 118) return r - 118;
          float turn = (r - a / (2 * kPi) * 22) / 22;
          float f = turn - std::floor(turn);
          return (std::fabs(f - 0.5f) - 0.22f) * 22;
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // tribal hook
    Canvas c(256, 256);
    c.Fill(
        [](Vector2 p) {
          float a = Ring(p, {128, 128}, 80, 16);
          float cut = Box(p, {170, 170}, {70, 70});
          float d = std::max(a, -cut);
          d = std::min(d, Polygon(p, {{128, 30}, {150, 62}, {118, 60}}));
          d = std::min(d, Polygon(p, {{30, 128}, {62, 106}, {60, 140}}));
          return d;
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // speed lines
    Canvas c(512, 256);
    for (int i = 0; i < 7; ++i) {
      float y = 30 + i * 32, x0 = 20 + (i * 53) % 140;
      c.Fill([=](Vector2 p) { return Segment(p, {x0, y}, {490, y}, 7 - (i % 3) * 1.5f); }, kWhite);
    }
    return c;
  });
  v.push_back([] {  // diamond pattern
    Canvas c(256, 256);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        c.Fill(
            [=](Vector2 p) {
              Vector2 q{p.x - (32 + x * 64), p.y - (32 + y * 64)};
              return (std::fabs(q.x) + std::fabs(q.y)) * 0.7071f - 18 + (x + y) % 2 * 6;
            },
            kWhite);
    return c;
  });
  return v;
}

// ---- Stripes --------------------------------------------------------------------------

std::function<Canvas()> Bands(std::vector<std::pair<float, float>> bands, float taper) {
  return [bands, taper] {
    Canvas c(512, 128);
    for (auto [y, half] : bands)
      c.Fill(
          [=](Vector2 p) {
            float t = std::min(p.x, 512 - p.x) / 512 * 2;  // 0 ends, 1 middle
            float h = half * (1 - taper + taper * std::min(1.0f, t * 2));
            return std::max(std::fabs(p.y - y) - h, 6 - std::min(p.x, 512 - p.x));
          },
          kWhite);
    return c;
  };
}

std::vector<std::function<Canvas()>> Stripes() {
  std::vector<std::function<Canvas()>> v;
  v.push_back(Bands({{64, 30}}, 0));
  v.push_back(Bands({{40, 16}, {88, 16}}, 0));
  v.push_back(Bands({{30, 10}, {64, 14}, {98, 10}}, 0));
  v.push_back(Bands({{64, 40}}, 0.8f));
  v.push_back(Bands({{50, 20}, {92, 6}}, 0));
  v.push_back(Bands({{36, 4}, {64, 4}, {92, 4}}, 0));
  v.push_back([] {  // chevrons
    Canvas c(512, 128);
    for (int i = 0; i < 6; ++i) {
      float x = 50 + i * 80;
      c.Fill(
          [=](Vector2 p) {
            return std::min(Segment(p, {x, 20}, {x + 40, 64}, 11),
                            Segment(p, {x + 40, 64}, {x, 108}, 11));
          },
          kWhite);
    }
    return c;
  });
  v.push_back([] {  // checkered band
    Canvas c(512, 128);
    c.Fill(
        [](Vector2 p) {
          int cx = static_cast<int>(p.x / 32), cy = static_cast<int>((p.y - 16) / 32);
          if (p.y < 16 || p.y > 112 || p.x < 0 || p.x > 512) return 1.0f;
          return (cx + cy) % 2 ? -1.0f : 1.0f;
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // fading bars
    Canvas c(512, 128);
    for (int i = 0; i < 10; ++i)
      c.Fill(
          [=](Vector2 p) {
            return Box(p, {30.0f + i * 50, 64}, {18.0f - i * 1.5f, 44}, 4);
          },
          kWhite);
    return c;
  });
  v.push_back([] {  // zigzag
    Canvas c(512, 128);
    c.Fill(
        [](Vector2 p) {
          float d = 1e9f;
          for (int i = 0; i < 8; ++i) {
            Vector2 a{20.0f + i * 60, i % 2 ? 100.0f : 28.0f},
                b{80.0f + i * 60, i % 2 ? 28.0f : 100.0f};
            d = std::min(d, Segment(p, a, b, 10));
          }
          return d;
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // slashes
    Canvas c(512, 128);
    for (int i = 0; i < 5; ++i)
      c.Fill(
          [=](Vector2 p) {
            float x = 320 + i * 36;
            return Polygon(p, {{x, 110}, {x + 22, 110}, {x + 62, 18}, {x + 40, 18}});
          },
          kWhite);
    c.Fill(
        [](Vector2 p) { return std::max(std::fabs(p.y - 64) - 18, std::max(8 - p.x, p.x - 320)); },
        kWhite);
    return c;
  });
  v.push_back([] {  // hockey stick
    Canvas c(512, 256);
    c.Fill(
        [](Vector2 p) {
          float bar = std::max(std::fabs(p.y - 70) - 28, std::max(10 - p.x, p.x - 420));
          float hook = Segment(p, {420, 70}, {490, 230}, 28);
          return std::min(bar, hook);
        },
        kWhite);
    return c;
  });
  return v;
}

// ---- Flames (in colour) ------------------------------------------------------------------

std::function<Canvas()> Flame(int seed, Color core, Color mid, Color tip) {
  return [=] {
    Canvas c(512, 256);
    auto tongue = [&](float y, float len, float width, float phase) {
      return [=](Vector2 p) {
        float t = p.x / len;  // 0 at the base (left), 1 at the tip
        if (t > 1) return (t - 1) * len;
        float centre = y + std::sin(t * kPi * 1.6f + phase) * 22 * t;
        float half = width * (1 - t) * (0.7f + 0.3f * std::sin(t * 9 + phase));
        return std::max(std::fabs(p.y - centre) - half, 4 - p.x);
      };
    };
    const int n = 5 + seed % 3;
    for (int i = 0; i < n; ++i) {
      float y = 40 + i * (176.0f / (n - 1));
      float len = 300 + ((i * 37 + seed * 53) % 190);
      float phase = i * 1.7f + seed;
      auto d = tongue(y, len, 30, phase);
      c.FillShaded(d, [=](Vector2 p) {
        float t = p.x / len;
        return t < 0.45f ? Mix(core, mid, t / 0.45f) : Mix(mid, tip, (t - 0.45f) / 0.55f);
      });
      c.FillShaded([=](Vector2 p) { return d(p) + 10; },
                   [=](Vector2 p) { return Mix(Color(1, 1, 0.85f, 1), core, p.x / len * 1.5f); });
    }
    return c;
  };
}

std::vector<std::function<Canvas()>> Flames() {
  const Color yellow(1, 0.86f, 0.2f), orange(0.98f, 0.45f, 0.08f), red(0.8f, 0.08f, 0.05f);
  const Color cyan(0.5f, 0.95f, 1), blue(0.15f, 0.45f, 1), navy(0.1f, 0.1f, 0.55f);
  const Color lime(0.85f, 1, 0.4f), green(0.2f, 0.8f, 0.25f), forest(0.05f, 0.35f, 0.15f);
  const Color pink(1, 0.7f, 0.9f), magenta(0.9f, 0.2f, 0.7f), purple(0.4f, 0.1f, 0.55f);
  std::vector<std::function<Canvas()>> v;
  const Color sets[4][3] = {
      {yellow, orange, red}, {cyan, blue, navy}, {lime, green, forest}, {pink, magenta, purple}};
  for (int i = 0; i < 12; ++i) {
    const Color* s = sets[i % 4];
    v.push_back(Flame(i, s[0], s[1], s[2]));
  }
  return v;
}

// ---- Numbers and letters (white with a dark outline) --------------------------------------

std::function<Canvas()> Glyph(std::string text, bool roundel) {
  return [text, roundel] {
    Canvas c(256, 256);
    if (roundel) c.Fill([](Vector2 p) { return Circle(p, {128, 128}, 118); }, kWhite);
    float m = roundel ? 52 : 20;
    auto mask = TextMask(256, 256, text, m, m, 256 - m, 256 - m);
    c.FillMask(Dilate(mask, 256, 256, 7), roundel ? kWhite : kInk);
    c.FillMask(mask, roundel ? kInk : kWhite);
    return c;
  };
}

std::vector<std::function<Canvas()>> Numbers() {
  std::vector<std::function<Canvas()>> v;
  for (int i = 0; i < 10; ++i) v.push_back(Glyph(std::to_string(i), false));
  v.push_back(Glyph("7", true));
  v.push_back(Glyph("23", true));
  return v;
}

std::vector<std::function<Canvas()>> Letters() {
  std::vector<std::function<Canvas()>> v;
  for (const char* s : {"A", "B", "C", "D", "E", "F", "K", "M", "R", "S", "X", "Z"})
    v.push_back(Glyph(s, false));
  return v;
}

// ---- Stars -------------------------------------------------------------------------------

std::vector<std::function<Canvas()>> Stars() {
  std::vector<std::function<Canvas()>> v;
  auto one = [](int points, float inner, float turn) {
    return [=] {
      Canvas c(256, 256);
      c.Fill(
          [=](Vector2 p) {
            return Star(p, {128, 132}, 118, 118 * inner, points, turn);
          },
          kWhite);
      return c;
    };
  };
  v.push_back(one(5, 0.42f, 0));
  v.push_back(one(6, 0.55f, 0));
  v.push_back(one(4, 0.3f, 0));
  v.push_back(one(8, 0.6f, 0));
  v.push_back(one(5, 0.7f, 0));
  v.push_back([] {  // outline star
    Canvas c(256, 256);
    c.Fill(
        [](Vector2 p) {
          float s = Star(p, {128, 132}, 118, 50, 5);
          return std::fabs(s + 6) - 6;
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // shooting star
    Canvas c(512, 256);
    c.Fill([](Vector2 p) { return Star(p, {420, 110}, 80, 34, 5, 0.2f); }, kWhite);
    for (int i = 0; i < 3; ++i)
      c.Fill(
          [=](Vector2 p) {
            return Segment(p, {40.0f + i * 30, 60.0f + i * 50}, {350, 100.0f + i * 16}, 7.0f - i);
          },
          kWhite);
    return c;
  });
  v.push_back([] {  // cluster
    Canvas c(256, 256);
    const float s[][3] = {{90, 100, 70}, {185, 70, 40}, {180, 180, 50}, {70, 200, 30}};
    for (const auto& k : s)
      c.Fill([=](Vector2 p) { return Star(p, {k[0], k[1]}, k[2], k[2] * 0.42f, 5); }, kWhite);
    return c;
  });
  v.push_back([] {  // sparkle
    Canvas c(256, 256);
    c.Fill(
        [](Vector2 p) {
          return std::min(Star(p, {128, 128}, 120, 14, 4), Star(p, {128, 128}, 60, 10, 4, kPi / 4));
        },
        kWhite);
    return c;
  });
  v.push_back([] {  // star in a ring
    Canvas c(256, 256);
    c.Fill([](Vector2 p) { return Ring(p, {128, 128}, 110, 9); }, kWhite);
    c.Fill([](Vector2 p) { return Star(p, {128, 132}, 88, 37, 5); }, kWhite);
    return c;
  });
  v.push_back([] {  // row of stars
    Canvas c(512, 128);
    for (int i = 0; i < 5; ++i)
      c.Fill([=](Vector2 p) { return Star(p, {56.0f + i * 100, 68}, 48, 20, 5); }, kWhite);
    return c;
  });
  v.push_back([] {  // compass star
    Canvas c(256, 256);
    c.Fill([](Vector2 p) { return Star(p, {128, 128}, 120, 22, 8); }, kWhite);
    c.Fill([](Vector2 p) { return -Circle(p, {128, 128}, 18); }, Color(1, 1, 1, 0));
    return c;
  });
  return v;
}

// ---- Badges: sponsor-style marks of invented names, in colour ----------------------------

struct Badge {
  const char* text;
  Color panel, ink, accent;
  int shape;  // 0 rounded bar, 1 oval, 2 bar with a stripe, 3 shield
};

std::function<Canvas()> MakeBadge(Badge b) {
  return [b] {
    Canvas c(512, 192);
    std::function<float(Vector2)> outline;
    switch (b.shape) {
      case 1:
        outline = [](Vector2 p) {
          float dx = (p.x - 256) / 244, dy = (p.y - 96) / 88;
          return (std::sqrt(dx * dx + dy * dy) - 1) * 88;
        };
        break;
      case 3:
        outline = [](Vector2 p) {
          return Polygon(p, {{16, 20}, {496, 20}, {470, 150}, {256, 184}, {42, 150}});
        };
        break;
      default:
        outline = [](Vector2 p) { return Box(p, {256, 96}, {244, 80}, 30); };
    }
    c.Fill(outline, b.ink);
    c.Fill([outline](Vector2 p) { return outline(p) + 8; }, b.panel);
    if (b.shape == 2)
      c.Fill([outline](Vector2 p) { return std::max(outline(p) + 8, std::fabs(p.y - 150) - 10); },
             b.accent);
    if (b.shape == 0) c.Fill([](Vector2 p) { return Circle(p, {70, 96}, 36); }, b.accent);
    float x0 = b.shape == 0 ? 120 : 60;
    auto mask = TextMask(512, 192, b.text, x0, 50, 452, b.shape == 2 ? 130 : 142, true);
    c.FillMask(mask, b.ink);
    return c;
  };
}

std::vector<std::function<Canvas()>> Badges() {
  const Color white(0.97f, 0.97f, 0.95f), black(0.07f, 0.07f, 0.09f), red(0.86f, 0.12f, 0.12f);
  const Color yellow(1, 0.8f, 0.1f), blue(0.12f, 0.35f, 0.8f), green(0.1f, 0.6f, 0.3f);
  const Color orange(0.98f, 0.5f, 0.1f), silver(0.75f, 0.77f, 0.8f), teal(0.1f, 0.6f, 0.65f);
  std::vector<Badge> list = {
      {"VOLTA OIL", yellow, black, red, 0},      {"KESTREL", white, blue, red, 1},
      {"NORDVIK PARTS", silver, black, blue, 2}, {"ZEPHYR TYRES", black, yellow, yellow, 3},
      {"MARLIN RACING", blue, white, orange, 0}, {"ORBITA FUEL", orange, black, white, 1},
      {"TANDEM BRAKES", red, white, black, 2},   {"QUASAR", black, white, teal, 3},
      {"HALCYON", teal, white, yellow, 1},       {"RIVETWORKS", white, black, orange, 0},
      {"FALCO GEAR", green, white, yellow, 2},   {"CIRRUS", white, red, blue, 3}};
  std::vector<std::function<Canvas()>> v;
  for (const Badge& b : list) v.push_back(MakeBadge(b));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "assets/decals", sheetPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sheet" && i + 1 < argc)
      sheetPath = argv[++i];
    else
      out = a;
  }
  namespace fs = std::filesystem;
  // "Abstract" first: the editor opens on it.
  std::vector<Category> cats = {{"Abstract", 150, true, false, Abstract()},
                                {"Stripes", 200, true, false, Stripes()},
                                {"Flames", 350, false, false, Flames()},
                                {"Numbers", 100, true, true, Numbers()},
                                {"Letters", 100, true, true, Letters()},
                                {"Stars", 120, true, false, Stars()},
                                {"Badges", 400, false, true, Badges()}};
  std::string list = "{\n  \"categories\": [\n";
  bool ok = true;
  Canvas sheet(12 * 100, static_cast<int>(cats.size()) * 100);
  sheet.Fill([](Vector2) { return -1.0f; }, Color(0.33f, 0.37f, 0.43f, 1));
  for (size_t k = 0; k < cats.size(); ++k) {
    const Category& cat = cats[k];
    fs::create_directories(fs::path(out) / cat.name / "thumbs");
    for (size_t i = 0; i < cat.images.size(); ++i) {
      Canvas img = cat.images[i]();
      img.BleedEdges();
      const std::string name = std::to_string(i) + ".png";
      ok = img.WritePng((fs::path(out) / cat.name / name).string()) && ok;
      Canvas thumb = img.Thumbnail(96);
      ok = thumb.WritePng((fs::path(out) / cat.name / "thumbs" / name).string()) && ok;
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
          Color& d = sheet.at(static_cast<int>(i) * 100 + 2 + x, static_cast<int>(k) * 100 + 2 + y);
          const Color& s = thumb.at(x, y);
          d = {d.r + (s.r - d.r) * s.a, d.g + (s.g - d.g) * s.a, d.b + (s.b - d.b) * s.a, 1};
        }
    }
    list += std::string("    {\"name\": \"") + cat.name +
            "\", \"price\": " + std::to_string(cat.price) +
            ", \"isColor\": " + (cat.isColor ? "true" : "false") +
            ", \"isText\": " + (cat.isText ? "true" : "false") +
            ", \"images\": " + std::to_string(cat.images.size()) + "}" +
            (k + 1 < cats.size() ? ",\n" : "\n");
    std::printf("%-10s %zu images\n", cat.name, cat.images.size());
  }
  list += "  ]\n}\n";
  std::ofstream((fs::path(out) / "categories.json").string()) << list;
  if (!sheetPath.empty()) ok = sheet.WritePng(sheetPath) && ok;
  return ok ? 0 : 1;
}
