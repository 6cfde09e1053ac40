// The decal description's text: the exact lines written, numbers under a
// comma locale, the readers of both flavours, and other players' texts that
// are hostile.
#include "decals/decal_description.h"

#include <gtest/gtest.h>

#include "decals/decal_layer_simple.h"
#include "decals/remote_decals.h"
#include "decals/save_parser.h"
#include "game/decals/decals_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv::gametest {
namespace {

class DecalDescriptionTest : public DecalsTest {};

TEST_F(DecalDescriptionTest, OneDecalOnTheRightSideIsTwelveLines) {
  DecalsController* c = MakeController();
  c->SetCurrentArea(2);
  auto l = c->AddLayer(3);
  l->SetPosition({0.85f, -0.5f, 1});
  l->SetWidth(0.2f);
  l->SetHeight(0.1f);
  EXPECT_EQ(c->Describe(),
            "a=3\nl=0\nl=0\nl=1\ng=0\np=0.850*-0.500*1.000\nr=0\nw=0.2\nh=0.1\n"
            "c=1.000*1.000*1.000*1.000\nf=0\ns=3\n");
  c->Reset();
  EXPECT_EQ(c->Describe(), "a=3\nl=0\nl=0\nl=0\n") << "no layers: four lines";
}

TEST_F(DecalDescriptionTest, TwoLayersAreWrittenBottomFirstAndLoadBackInTheirOrder) {
  DecalsController* c = MakeController();
  c->SetCurrentArea(0);
  auto bottom = c->AddLayer(1);
  auto top = c->AddLayer(2);
  ASSERT_EQ(bottom->GetIndex(), 1);
  c->SaveConfiguration();
  const std::string text = c->GetDecalForMultiplayer();
  EXPECT_LT(text.find("s=1"), text.find("s=2"));
  c->LoadConfiguration();
  ASSERT_EQ(c->uvAreas[0].layers.size(), 2u);
  for (auto& l : c->uvAreas[0].layers) EXPECT_EQ(l->GetIndex(), l->textureIndex == 1 ? 1 : 0);
  EXPECT_EQ(c->areaIndex(c->currentUVArea), 0) << "the last area that got a layer";
}

TEST_F(DecalDescriptionTest, ACommaLocaleWritesCommasThatReadBackEverywhere) {
  Format::SetLocale(NumberLocale::FromCode("tr_TR.UTF-8"));
  DecalRecord d;
  d.position = {0.85f, -0.5f, 1};
  d.rotation = 359.5f;
  d.width = 0.25f;
  d.color = {1, 0.5f, 0, 1};
  const std::string text = DecalDescription::Write({{}, {}, {d}});
  EXPECT_NE(text.find("p=0,850*-0,500*1,000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("r=359,5\n"), std::string::npos);
  EXPECT_NE(text.find("c=1,000*0,500*0,000*1,000\n"), std::string::npos);
  for (bool server : {false, true}) {
    SCOPED_TRACE(server);
    auto p = server ? SaveParser::GetVector3Server("p=0,850*-0,500*1,000")
                    : SaveParser::GetVector3("p=0,850*-0,500*1,000");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 0.85f);
    EXPECT_FLOAT_EQ(p->y, -0.5f);
    EXPECT_FLOAT_EQ(p->z, 1.0f);
  }
  auto remote = DecalDescription::ReadRemote(text);
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_EQ(remote[0].area, 2);
  EXPECT_FLOAT_EQ(remote[0].decal.position.x, 0.85f);
  EXPECT_FLOAT_EQ(remote[0].decal.rotation, 359.5f);
}

TEST_F(DecalDescriptionTest, TheReadersTakeTheValueBetweenTheFirstTwoEquals) {
  struct Case {
    const char* line;
    std::optional<float> number;
  } floats[] = {{"r=1E-05", 0.00001f},     {"r=0", 0.0f},
                {"w=0.2", 0.2f},           {"w=0,2", 0.2f},
                {"h=-3.5=9", -3.5f},       {"r=abc", std::nullopt},
                {"r=", std::nullopt},      {"r", std::nullopt},
                {"r=1.5.5", std::nullopt}, {"r=nan", std::nullopt},
                {"r=1e39", std::nullopt},  {"r=1,000.5", std::nullopt}};
  for (const Case& k : floats) {
    SCOPED_TRACE(k.line);
    EXPECT_EQ(SaveParser::GetFloat(k.line), k.number);
  }
  EXPECT_EQ(SaveParser::GetString("p=abc=def"), "abc");
  EXPECT_EQ(SaveParser::GetInt("s=12"), 12);
  EXPECT_EQ(SaveParser::GetInt("s=1.5"), std::nullopt);
  EXPECT_EQ(SaveParser::GetBool("f=1"), true);
  EXPECT_EQ(SaveParser::GetBool("f=2"), false);
  EXPECT_EQ(SaveParser::GetColor("c=1*1*1"), std::nullopt);
  EXPECT_EQ(Format::General(0.00001, 7, "."), "1E-05");
}

TEST_F(DecalDescriptionTest, ADescriptionThatEndsEarlyKeepsTheLayersBeforeIt) {
  DecalsController* c = MakeController();
  const std::string layer =
      "g=0\np=0.450*-0.500*1.000\nr=0\nw=0.2\nh=0.1\nc=1.000*1.000*1.000*1.000\nf=0\ns=0\n";
  Files::CreateDirectories(c->GetSavePath());
  Files::WriteAtomic(c->GetSavePath() + "/636f6e666967.sv",
                     "a=3\nl=0\nl=3\n" + layer + "g=0\np=0.5*-0.2*1\nr=nope\n");
  LogCapture log;
  c->SetCurrentArea(0);
  c->LoadConfiguration();
  EXPECT_EQ(c->uvAreas[1].layers.size(), 1u);
  EXPECT_EQ(c->totalLayerCount, 3) << "the whole count of the area being read";
  EXPECT_EQ(c->areaIndex(c->currentUVArea), 1) << "closing steps skipped";
  EXPECT_TRUE(log.Contains("rotation that is not a number"));
}

TEST_F(DecalDescriptionTest, HostileTextFromAnotherPlayerStaysBounded) {
  const std::string layer =
      "g=0\np=0.450*-0.500*1.000\nr=0\nw=0.2\nh=0.1\nc=1.000*1.000*1.000*1.000\nf=0\ns=0\n";
  std::string many = "a=3\nl=999999999\n";
  for (int i = 0; i < 100; ++i) many += layer;
  std::string huge(50'000'000, 'x');
  struct Case {
    const char* name;
    std::string text;
    size_t atMost;
  } cases[] = {
      {"empty", "", 0},
      {"huge count", many, DecalDescription::kMaxLayersPerArea},
      {"negative count", "a=3\nl=-5\n" + layer, 0},
      {"long line", "a=3\nl=1\ng=0\np=" + std::string(10'000, '1') + "\n", 0},
      {"huge text", huge, 0},
      {"not numbers", "a=3\nl=1\ng=x\np=a*b*c\nr=\nw=\nh=\nc=\nf=\ns=\n", 0},
      {"infinite values", "a=3\nl=1\ng=0\np=inf*0*1\nr=0\nw=1\nh=1\nc=1*1*1*1\nf=0\ns=0\n", 0},
      {"count of an area far away",
       "a=99999\nl=1\n" + layer + "l=1\n" + layer + "l=1\n" + layer + "l=1\n" + layer, 3},
      {"no line feeds", std::string(200, '='), 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto decals = DecalDescription::ReadRemote(k.text);
    EXPECT_LE(decals.size(), k.atMost);
    for (const RemoteDecal& d : decals) {
      EXPECT_GE(d.area, 0);
      EXPECT_LT(d.area, 3);
      EXPECT_LE(std::fabs(d.decal.width), 4.0f);
    }
  }
  // Values past what an editor makes are brought into range, not trusted.
  auto big = DecalDescription::ReadRemote(
      "a=3\nl=1\ng=0\np=1e30*-1e30*1e30\nr=0\nw=1e30\nh=-1e30\nc=9*9*9*9\nf=0\ns=0\nl=0\nl=0\n");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_LE(big[0].decal.position.x, 4.0f);
  EXPECT_LE(big[0].decal.color.r, 1.0f);
}

TEST_F(DecalDescriptionTest, RemoteLayersClipToTheFixedStripOfTheirArea) {
  struct Case {
    int area;
    Vector4 clip;
  } cases[] = {{0, {-0.5f, 0.5f, 0.3f, 1}},
               {1, {-0.2f, 0.5f, 0.4f, 1}},
               {2, {0.2f, 0.5f, 0.5f, 1}},
               {5, {-0.5f, 0.5f, 0.3f, 1}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.area);
    Vector4 r = DecalLayerSimple::ClipRectOf(k.area);
    EXPECT_FLOAT_EQ(r.x, k.clip.x);
    EXPECT_FLOAT_EQ(r.y, k.clip.y);
    EXPECT_FLOAT_EQ(r.z, k.clip.z);
    EXPECT_FLOAT_EQ(r.w, k.clip.w);
  }
}

TEST_F(DecalDescriptionTest, AnotherPlayersDescriptionIsDrawnOnTheirCarsOwnLayer) {
  DecalCategorySimpleData cats;
  cats.categories = {{"Solid"}};
  auto body = Material::Create("Orvane/Car Decal");
  // A big red decal on the right side, one of a category nobody has, and a
  // green one on the left side under a yellow one.
  const std::string text =
      "a=3\n"
      "l=2\ng=0\np=0.150*-0.500*1.010\nr=0\nw=2\nh=2\nc=0*1*0*1\nf=0\ns=0\n"
      "g=0\np=0.150*-0.200*1.000\nr=0\nw=0.1\nh=0.1\nc=1*1*0*1\nf=0\ns=0\n"
      "l=1\ng=7\np=0.5*-0.5*1\nr=0\nw=2\nh=2\nc=1*1*1*1\nf=0\ns=0\n"
      "l=1\ng=0\np=0.850*-0.500*1.000\nr=0\nw=2\nh=2\nc=1*0*0*1\nf=0\ns=0\n";
  RemoteDecals* r = RemoteDecals::Build(text, 20, body, {0, -800, 0}, cats);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->layers.size(), 3u);
  EXPECT_EQ(body->GetTexture("_DecalTex"), r->camera->texture);
  for (auto& l : r->layers) EXPECT_EQ(l->obj1_Diffuse->layer, 20);
  Frames(2);
  if (!EnsureRenderer()) GTEST_SKIP() << "no off-screen GL on this machine";
  r->camera->RenderNow();
  auto px = render_->renderer()->ReadPixels(r->camera->texture);
  const int n = px->width();
  auto at = [&](float u, float vDown) {
    return px->GetPixel32(static_cast<int>(u * n), n - 1 - static_cast<int>(vDown * n));
  };
  EXPECT_GT(at(0.85f, 0.5f).r, 200);
  EXPECT_LT(at(0.85f, 0.5f).g, 40);
  EXPECT_GT(at(0.1f, 0.6f).g, 200);
  EXPECT_LT(at(0.1f, 0.6f).r, 40);
  Color32 top = at(0.15f, 0.2f);  // the yellow one, saved above the green one
  EXPECT_GT(top.r, 200);
  EXPECT_GT(top.g, 200);
  EXPECT_EQ(at(0.5f, 0.5f).a, 0) << "the unknown category made nothing";
}

}  // namespace
}  // namespace orv::gametest
