// The gift panel of the real menu: each link opens every time and pays once.
#include <string>
#include <vector>

#include "core/save_manager.h"
#include "game/garage/menu_fixture.h"
#include "platform/core/application.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "promo/gift.h"
#include "promo/promo_links.h"

namespace orv::gametest {
namespace {

class GiftTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PlayerPrefs::SetInt("firstCar", 1);
    Application::hooks().openURL = [this](const std::string& u) { opened.push_back(u); };
  }
  void TearDown() override {
    Application::hooks().openURL = nullptr;
    MenuTest::TearDown();
  }
  Gift* gift() { return FindObjectOfType<Gift>(true); }
  int money() { return SaveManager::instance->PlayerMoney(); }
  std::vector<std::string> opened;
};

struct LinkCase {
  const char* op;
  const char* pref;
  int tick;
  const char* url;
};
const LinkCase kLinks[] = {
    {"Gift.Facebook", "facebook", 0, PromoLinks::kFacebook},
    {"Gift.Instagram", "instagram", 1, PromoLinks::kInstagram},
    {"Gift.Youtube", "youtube", 2, PromoLinks::kYoutube},
    {"Gift.Rate", "rate", 3, PromoLinks::kRate},
};

TEST_F(GiftTest, EachLinkOpensEveryTimeAndPaysOnceAfterTheDelay) {
  EnterMenu();
  ASSERT_TRUE(Ops::Call("Menu.Gift"));
  Seconds(0.6);
  const int start = money();
  int paid = 0;
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.op);
    opened.clear();
    ASSERT_TRUE(Ops::Call(c.op));
    EXPECT_EQ(opened, std::vector<std::string>{c.url});
    EXPECT_EQ(PlayerPrefs::GetInt(c.pref), 1) << "marked at the moment of the press";
    EXPECT_FALSE(gift()->ticks[c.tick]->activeSelf());
    Seconds(1.0);
    ASSERT_TRUE(Ops::Call(c.op)) << "a second press while the gift is on its way";
    EXPECT_EQ(money(), start + paid);
    Seconds(0.6);
    paid += Gift::kReward;
    EXPECT_EQ(money(), start + paid);
    EXPECT_TRUE(gift()->ticks[c.tick]->activeSelf());
    ASSERT_TRUE(Ops::Call(c.op));
    Seconds(2);
    EXPECT_EQ(money(), start + paid) << "a later press only opens the link";
    EXPECT_EQ(opened.size(), 3u);
  }
  EXPECT_EQ(money(), start + 4 * Gift::kReward);
  // The gift is written with the progress record: it survives a new visit.
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(money(), start + 4 * Gift::kReward);
}

TEST_F(GiftTest, UsedLinksShowTheirTickFromTheStartAndPayNothing) {
  PlayerPrefs::SetInt("instagram", 1);
  PlayerPrefs::SetInt("rate", 1);
  EnterMenu();
  ASSERT_TRUE(Ops::Call("Menu.Gift"));
  Seconds(0.6);
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.op);
    const bool used = PlayerPrefs::GetInt(c.pref) == 1;
    EXPECT_EQ(gift()->ticks[c.tick]->activeSelf(), used);
  }
  const int start = money();
  ASSERT_TRUE(Ops::Call("Gift.Rate"));
  Seconds(2);
  EXPECT_EQ(money(), start);
  EXPECT_EQ(opened, std::vector<std::string>{PromoLinks::kRate});
}

}  // namespace
}  // namespace orv::gametest
