// The online scene's dashboard: each light and horn key tells the room before
// it changes the car, and the light panel's lamps follow the local car.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/emoji_content.h"
#include "driving/camera_face.h"
#include "driving/ui_dashboard_multi.h"
#include "game/driving/driving_fixture.h"
#include "online/mobile_multi_light.h"
#include "online/p_emoji_db.h"
#include "online/send_light_event.h"
#include "platform/core/debug.h"
#include "platform/ui/image.h"

namespace orv::testing {
namespace {

// Colours compared within a rounding of 8-bit values.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f &&
         std::fabs(a.b - b.b) < 0.01f && std::fabs(a.a - b.a) < 0.01f;
}

TEST_F(DrivingTest, OnlineLightKeysAnnounceFirstThenActAndTheirLampsFollowTheCar) {
  SpawnCar();
  Build(-1, true);
  CarSettings::instance().mobileControllerEnabled = true;
  struct Key {
    const char* name;
    int32_t index;
  };
  for (Key k :
       {Key{"Hazard", SendLightEvent::kHazard}, Key{"IndicatorLeft", SendLightEvent::kLeft},
        Key{"IndicatorRight", SendLightEvent::kRight},
        Key{"Headlights", SendLightEvent::kHeadlights}, Key{"Horn", SendLightEvent::kHorn}}) {
    SCOPED_TRACE(k.name);
    GameObject* key = At(std::string("DrivingControls/Dashboard/") + k.name);
    ASSERT_NE(key, nullptr);
    int send = -1, act = -1, i = 0;
    for (const auto& c : key->components()) {
      if (auto* s = dynamic_cast<SendLightEvent*>(c.get())) {
        send = i;
        EXPECT_EQ(s->index, k.index);
      }
      if (dynamic_cast<UIDashboardMulti*>(c.get())) act = i;
      ++i;
    }
    EXPECT_GE(send, 0);
    EXPECT_LT(send, act) << "the event must be decided before the key changes the car";
  }

  auto* lamps = FindObjectOfType<MobileMultiLight>();
  ASSERT_NE(lamps, nullptr);
  Image* left = lamps->indicatorLeftImg.get();
  Image* right = lamps->indicatorRightImg.get();
  Image* hazard = lamps->indicatorAllImg.get();
  ASSERT_TRUE(left && right && hazard && lamps->headlightImg);
  LogCapture log;
  Tap("DrivingControls/Dashboard/IndicatorLeft");
  EXPECT_EQ(car->indicatorsOn, CarController::Left);
  EXPECT_TRUE(lamps->isAnyIndicatorOn);
  car->indicatorTimer = 0.2f;
  Frames(1);
  EXPECT_TRUE(Near(left->color, MobileMultiLight::kBlinkOn));
  EXPECT_TRUE(Near(hazard->color, MobileMultiLight::kHazardOff));
  car->indicatorTimer = 0.7f;
  Frames(1);
  EXPECT_TRUE(Near(left->color, Color::white()));
  Tap("DrivingControls/Dashboard/Hazard");
  car->indicatorTimer = 0.2f;
  Frames(1);
  EXPECT_TRUE(Near(hazard->color, MobileMultiLight::kHazardOn));
  EXPECT_TRUE(Near(left->color, Color::white()));
  Tap("DrivingControls/Dashboard/Hazard");
  EXPECT_EQ(car->indicatorsOn, CarController::Off);
  EXPECT_TRUE(Near(hazard->color, Color::white()));
  EXPECT_FALSE(lamps->isAnyIndicatorOn);
  EXPECT_TRUE(log.Contains("indicator off, images off multiiiii"));
  Tap("DrivingControls/Dashboard/Headlights");
  EXPECT_TRUE(car->lowBeamHeadLightsOn);
  EXPECT_TRUE(Near(lamps->headlightImg->color, MobileMultiLight::kHeadlightOn));
  Tap("DrivingControls/Dashboard/Headlights");
  EXPECT_TRUE(Near(lamps->headlightImg->color, Color::white()));
}

TEST_F(DrivingTest, EmojiPicturesAreCardsThatFaceTheCamera) {
  RegisterEmojiContent();
  const auto& all = P_EmojiDB::Get().emojiItemsAll;
  ASSERT_GE(all.size(), 6u);
  std::set<std::string> names;
  for (const P_EmojiItem& item : all) {
    ASSERT_TRUE(item.emoji);
    ASSERT_NE(item.sprite, nullptr);
    names.insert(item.emoji.name());
    GameObject* card = Instantiate(item.emoji);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->GetComponent<CameraFace>(), nullptr) << item.emoji.name();
  }
  EXPECT_EQ(names.size(), all.size()) << "two emojis share a name";
  EXPECT_EQ(P_EmojiDB::Find(static_cast<int>(all.size())), nullptr);
  EXPECT_EQ(P_EmojiDB::Find(-1), nullptr);
  P_EmojiDB::SetLoader(nullptr);
}

}  // namespace
}  // namespace orv::testing
