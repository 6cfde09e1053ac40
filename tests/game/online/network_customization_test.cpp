// A room car dressed from another player's properties: what a peer sends is
// outside input, and dressing again leaves nothing of the earlier dressing.
#include "online/network_customization.h"

#include <gtest/gtest.h>

#include "content/menu_scene.h"
#include "decals/remote_decals.h"
#include "game/core/game_fixture.h"
#include "online/string_compressor.h"
#include "platform/core/templates.h"
#include "platform/net/net_player.h"
#include "platform/net/network_service.h"
#include "platform/scene_render/text_mesh.h"

namespace orv::gametest {
namespace {

const char* kOneDecal =
    "a=3\nl=0\nl=0\nl=1\ng=0\np=0.850*-0.500*1.000\nr=0\nw=0.2\nh=0.1\n"
    "c=1.000*1.000*1.000*1.000\nf=0\ns=3\n";

class NetworkCustomizationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterMenuScene();
    GameObject* car = Instantiate(Template::Find("0"), Vector3{0, 0.5f, 0});
    Frames(2);
    look = car->GetComponent<NetworkCustomization>();
    ASSERT_NE(look, nullptr);
  }
  void TearDown() override {
    NetworkService::Shutdown();
    GameTest::TearDown();
  }
  NetworkCustomization* look = nullptr;
};

TEST_F(NetworkCustomizationTest, WhatAPeerSendsIsCheckedBeforeItDressesTheCar) {
  using net::NetValue;
  struct Case {
    const char* what;
    net::Properties props;
    std::string nickname;
    int color, rim, spoiler;
    bool decals;
    std::string tag;
  };
  const Case cases[] = {
      {"entries outside the catalogues",
       {{"cc", NetValue(999)}, {"rm", NetValue(-3)}, {"sp", NetValue("2")}},
       "Ayşe",
       0,
       0,
       0,
       false,
       "Ayşe"},
      {"entries inside",
       {{"cc", NetValue(3)}, {"rm", NetValue(2)}, {"sp", NetValue(1)}},
       "Mert",
       3,
       2,
       1,
       false,
       "Mert"},
      {"a whole description",
       {{"dc", NetValue(StringCompressor::CompressString(kOneDecal))}},
       "Ay<sprite=1>şe<sprite",
       0,
       0,
       0,
       true,
       "Ay=1>şe"},
      {"a description that ends early",
       {{"dc", NetValue(StringCompressor::CompressString("a=3\nl=2\ng=0\np=0.1*0.1*1\n"))}},
       "x",
       0,
       0,
       0,
       false,
       "x"},
      {"a description that is not packed",
       {{"dc", NetValue("a=3\nl=0\n")}},
       "x",
       0,
       0,
       0,
       false,
       "x"},
      {"a description of the wrong type", {{"dc", NetValue(7)}}, "x", 0, 0, 0, false, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::NetPlayer owner;
    owner.actorNumber = 2;
    owner.nickname = c.nickname;
    owner.customProperties = c.props;
    look->carColorIndex = look->rimIndex = look->spoilerIndex = 0;
    look->DressRemote(owner, 1);
    Frames(1);
    EXPECT_EQ(look->carColorIndex, c.color);
    EXPECT_EQ(look->rimIndex, c.rim);
    EXPECT_EQ(look->spoilerIndex, c.spoiler);
    EXPECT_EQ(static_cast<bool>(look->decals), c.decals);
    if (c.decals) {
      EXPECT_EQ(look->decals->layers.size(), 1u);
    }
    EXPECT_EQ(look->nameTagText->text.text, c.tag);
    EXPECT_TRUE(look->nameTag->activeSelf());
    EXPECT_EQ(look->plateTextF->text.text, "Orvane") << "no plate sent: the default one";
  }
  // Texts from a peer are bounded; numbers that are not numbers are ignored.
  net::NetPlayer loud;
  loud.customProperties = {{"p", NetValue(std::string(5000, 'W'))},
                           {"sf", NetValue(std::numeric_limits<float>::quiet_NaN())}};
  const float front = look->suspensionFront;
  look->DressRemote(loud, 1);
  EXPECT_LE(look->carPlate.size(), NetworkCustomization::kMaxTextBytes);
  EXPECT_EQ(look->suspensionFront, front);
}

TEST_F(NetworkCustomizationTest, DressingAgainReplacesTheEarlierPartsAndDecalCamera) {
  net::NetPlayer owner;
  owner.actorNumber = 2;
  owner.nickname = "Ece";
  owner.customProperties = {{"sp", net::NetValue(1)},
                            {"ex", net::NetValue(1)},
                            {"dc", net::NetValue(StringCompressor::CompressString(kOneDecal))}};
  auto count = [&] {
    size_t objects = 0;
    look->gameObject()->ForEachInTree([&](GameObject&) { ++objects; });
    return objects;
  };
  look->DressRemote(owner, 1);
  Frames(1);
  const size_t afterFirst = count();
  for (int slot : {2, 1, 3, 1}) {
    SCOPED_TRACE(slot);
    look->DressRemote(owner, slot);
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<RemoteDecals>().size(), 1u) << "one decal camera per car";
    EXPECT_EQ(count(), afterFirst) << "the car holds what one dressing makes";
    EXPECT_EQ(look->slot, slot);
  }
}

}  // namespace
}  // namespace orv::gametest
