#include "garage/menu.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/camera_rotate.h"
#include "garage/car_adjustments.h"
#include "garage/customize.h"
#include "garage/ui_manager.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {
UIManager* UI() { return UIManager::instance.get(); }

// Where a customisation panel slides to when it leaves.
constexpr float kPanelOut = -500;
}  // namespace

void Menu::ButtonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
}

void Menu::InterstitialAd() {
  if (AdsManager* ads = AdsManager::instance.get())
    ads->ShowInterstitialAd();
  else
    Debug::LogWarning("Menu: no ad facade in this scene; the interstitial is skipped");
}

void Menu::InterstitialAdHalfTheTime() {
  if (Random::Range(0, 2) == 1) InterstitialAd();
}

// ---- start -----------------------------------------------------------------------

void Menu::Start() {
  Time::SetTargetFrameRate(30);
  UIManager* ui = UI();
  if (!PlayerPrefs::HasKey("firstCar")) {
    if (ui) Utils::AlphaRect(ui->blueBackground, 1);
    if (buyFirstCar) Instantiate(buyFirstCar);
  }
  SaveManager* save = SaveManager::instance.get();
  if (ui && save) {
    if (ui->processParking) ui->processParking->text = std::to_string(save->UnlockedParking());
    if (ui->processSlalom) ui->processSlalom->text = std::to_string(save->UnlockedSlalom());
    if (ui->processDrift) ui->processDrift->text = std::to_string(save->UnlockedDrift());
    if (ui->processStunt) ui->processStunt->text = std::to_string(save->UnlockedStunt());
  }
}

// ---- big panels ------------------------------------------------------------------

void Menu::Play() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blueBackground, ui->gameMode);
  ButtonSound();
}
void Menu::Settings() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blueBackground, ui->settings);
  ButtonSound();
}
void Menu::GooglePlay() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blueBackground, ui->googlePlay);
  ButtonSound();
}
void Menu::Gift() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blueBackground, ui->gift);
  ButtonSound();
}
void Menu::SkillLevel() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blueBackground, ui->skillLevel);
  ButtonSound();
}
void Menu::OpenMulti() {
  if (UIManager* ui = UI()) Utils::AlphaMenu(ui->blackBackground, ui->multiMenu, 0.9f);
  ButtonSound();
}
void Menu::BackPlay() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blueBackground, ui->gameMode);
  InterstitialAd();
  ButtonSound();
}
void Menu::BackSettings() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blueBackground, ui->settings);
  InterstitialAd();
  ButtonSound();
}
void Menu::BackGift() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blueBackground, ui->gift);
  InterstitialAd();
  ButtonSound();
}
void Menu::BackGoogle() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blueBackground, ui->googlePlay);
  ButtonSound();
}
void Menu::BackSkillLevel() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blueBackground, ui->skillLevel);
  ButtonSound();
}
void Menu::OtherGames() {
  if (!moreGames.empty()) Application::OpenURL(moreGames);
}

// ---- customisation ---------------------------------------------------------------

void Menu::CustomizeMenu() {
  if (UIManager* ui = UI()) {
    Utils::ShowMenu(ui->customize, ui->downMenu, kPanelOut);
    Utils::MoveX(ui->openDoor, 10);
    Utils::MoveX(ui->openBaggage, 10);
    Utils::MoveXOut(ui->mainGift, 125);
    Utils::MoveXOut(ui->mainEngineSound, -125);
  }
  ButtonSound();
}

void Menu::BackCustomize() {
  if (UIManager* ui = UI()) {
    Utils::ShowMenu(ui->downMenu, ui->customize, kPanelOut);
    Utils::MoveXOut(ui->openDoor, -100);
    Utils::MoveXOut(ui->openBaggage, -100);
    Utils::MoveX(ui->mainGift, -15);
    Utils::MoveX(ui->mainEngineSound, 15);
  }
  if (CarAdjustments* car = CarAdjustments::instance.get()) car->CheckDoors();
  if (SaveManager* save = SaveManager::instance.get()) save->SaveCars();
  ButtonSound();
}

void Menu::BackKindPanel(RectTransform* panel) {
  if (UIManager* ui = UI()) {
    Utils::ShowMenu(ui->customize, panel, kPanelOut);
    if (ui->buyPart) ui->buyPart->gameObject()->SetActive(false);
  }
  if (Customize* c = Customize::instance.get()) c->SetCurrentCarOnly();
  ButtonSound();
}

void Menu::BackSpoiler() {
  if (UIManager* ui = UI()) BackKindPanel(ui->spoiler);
}
void Menu::BackCarColor() {
  if (UIManager* ui = UI()) BackKindPanel(ui->carColor);
}
void Menu::BackSticker() {
  if (UIManager* ui = UI()) BackKindPanel(ui->sticker);
}
void Menu::BackExhaust() {
  if (UIManager* ui = UI()) BackKindPanel(ui->exhaust);
}
void Menu::BackRim() {
  if (UIManager* ui = UI()) BackKindPanel(ui->rim);
  InterstitialAdHalfTheTime();
}
void Menu::BackHood() {
  if (UIManager* ui = UI()) BackKindPanel(ui->hood);
  InterstitialAdHalfTheTime();
}
void Menu::BackWindowColor() {
  if (UIManager* ui = UI()) BackKindPanel(ui->windowColor);
  InterstitialAdHalfTheTime();
}
void Menu::BackGrill() {
  if (UIManager* ui = UI()) BackKindPanel(ui->grill);
  InterstitialAdHalfTheTime();
}
void Menu::BackBaggage() {
  if (CarAdjustments* car = CarAdjustments::instance.get()) car->CloseBaggage();
  if (UIManager* ui = UI()) BackKindPanel(ui->baggage);
}
void Menu::BackPlate() {
  if (UIManager* ui = UI()) Utils::ShowMenu(ui->customize, ui->plate, kPanelOut);
  ButtonSound();
}
void Menu::BackWindowText() {
  if (UIManager* ui = UI()) Utils::ShowMenu(ui->customize, ui->windowText, kPanelOut);
  ButtonSound();
}
void Menu::BackCamber() {
  if (UIManager* ui = UI()) Utils::ShowMenu(ui->customize, ui->camber, kPanelOut);
  ButtonSound();
}
void Menu::BackSuspension() {
  if (UIManager* ui = UI()) Utils::ShowMenu(ui->customize, ui->suspension, kPanelOut);
  InterstitialAdHalfTheTime();
  ButtonSound();
}
void Menu::BackDecal() {
  if (UIManager* ui = UI()) {
    if (ui->decalCanvas) ui->decalCanvas->SetActive(false);
    Utils::MoveY(ui->customize, 0);
  }
  OnDecalEditorClosed.Raise();
  if (CameraRotate* cam = CameraRotate::instance.get()) cam->EnableRotation();
}

// ---- engine-sound screen ---------------------------------------------------------

void Menu::OpenEngineSound() {
  if (UIManager* ui = UI()) {
    Utils::MoveYOut(ui->topMain, 200);
    Utils::MoveYOut(ui->downMenu, -300);
    Utils::MoveXOut(ui->mainGift, 200);
    Utils::MoveXOut(ui->mainEngineSound, -200);
    Utils::MoveY(ui->topES, 0);
    Utils::MoveY(ui->downES, 0);
  }
  if (engineSoundController) engineSoundController->SetActive(true);
  if (SoundManager* s = SoundManager::instance.get()) s->StopMusic();
  ButtonSound();
}

void Menu::BackEngineSound() {
  if (UIManager* ui = UI()) {
    Utils::MoveY(ui->topMain, 0);
    Utils::MoveY(ui->downMenu, 0);
    Utils::MoveX(ui->mainGift, -15);
    Utils::MoveX(ui->mainEngineSound, 15);
    Utils::MoveYOut(ui->topES, 300);
    Utils::MoveYOut(ui->downES, -300);
  }
  if (engineSoundController) engineSoundController->SetActive(false);
  InterstitialAdHalfTheTime();
  ButtonSound();
}

// ---- scenes ----------------------------------------------------------------------

void Menu::SelectMode(int i) {
  if (SaveManager* save = SaveManager::instance.get()) {
    switch (i) {
      case 1:
        save->selectedLevel = save->UnlockedParking();
        break;
      case 2:
        save->selectedLevel = save->UnlockedSlalom();
        break;
      case 3:
        save->selectedLevel = save->UnlockedDrift();
        break;
      case 7:
        save->selectedLevel = save->UnlockedStunt();
        break;
      default:
        break;
    }
  }
  StartCoroutine(LoadScene(i));
  ButtonSound();
}

Routine Menu::LoadScene(int index) {
  UIManager* ui = UI();
  if (ui && ui->loading) ui->loading->SetActive(true);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(index);
  if (SaveManager* save = SaveManager::instance.get()) {
    save->SaveCars();
    save->SaveGameData();
  }
  if (SoundManager* s = SoundManager::instance.get()) s->FadeMusic();
  if (!op) co_return;
  while (!op->isDone) {
    if (UIManager* u = UI(); u && u->loadingImg) u->loadingImg->fillAmount = op->progress;
    co_await NextFrame();
  }
}

void Menu::RegisterOps() {
  const std::pair<const char*, void (Menu::*)()> ops[] = {
      {"Menu.Play", &Menu::Play},
      {"Menu.Settings", &Menu::Settings},
      {"Menu.GooglePlay", &Menu::GooglePlay},
      {"Menu.Gift", &Menu::Gift},
      {"Menu.SkillLevel", &Menu::SkillLevel},
      {"Menu.OpenMulti", &Menu::OpenMulti},
      {"Menu.BackPlay", &Menu::BackPlay},
      {"Menu.BackSettings", &Menu::BackSettings},
      {"Menu.BackGift", &Menu::BackGift},
      {"Menu.BackGoogle", &Menu::BackGoogle},
      {"Menu.BackSkillLevel", &Menu::BackSkillLevel},
      {"Menu.OtherGames", &Menu::OtherGames},
      {"Menu.CustomizeMenu", &Menu::CustomizeMenu},
      {"Menu.BackCustomize", &Menu::BackCustomize},
      {"Menu.BackSpoiler", &Menu::BackSpoiler},
      {"Menu.BackCarColor", &Menu::BackCarColor},
      {"Menu.BackSticker", &Menu::BackSticker},
      {"Menu.BackExhaust", &Menu::BackExhaust},
      {"Menu.BackRim", &Menu::BackRim},
      {"Menu.BackHood", &Menu::BackHood},
      {"Menu.BackWindowColor", &Menu::BackWindowColor},
      {"Menu.BackGrill", &Menu::BackGrill},
      {"Menu.BackBaggage", &Menu::BackBaggage},
      {"Menu.BackPlate", &Menu::BackPlate},
      {"Menu.BackWindowText", &Menu::BackWindowText},
      {"Menu.BackCamber", &Menu::BackCamber},
      {"Menu.BackSuspension", &Menu::BackSuspension},
      {"Menu.BackDecal", &Menu::BackDecal},
      {"Menu.OpenEngineSound", &Menu::OpenEngineSound},
      {"Menu.BackEngineSound", &Menu::BackEngineSound},
  };
  for (const auto& [name, fn] : ops) Ops::Method<Menu>(name, fn);
  Ops::Method<Menu>("Menu.SelectMode", &Menu::SelectMode);
}

}  // namespace orv
