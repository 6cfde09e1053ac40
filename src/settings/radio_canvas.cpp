#include "settings/radio_canvas.h"

#include <fstream>
#include <iterator>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/radio/stream_player.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/ui_factory.h"
#include "settings/localization.h"
#include "settings/radio_system.h"

namespace orv {

namespace {
// Above the driving HUD, below full-screen pop-ups; the button sits in the
// free middle of the HUD's top row, clear of the pause and gear buttons.
constexpr int kSortingOrder = 20;
constexpr Vector2 kTopLeft{0, 1};
}  // namespace

std::string RadioCanvas::StationListPath() {
  return Application::AssetPath("assets/data/radio_stations.json");
}

std::vector<RadioStation> RadioCanvas::LoadStations() {
  std::ifstream in(StationListPath(), std::ios::binary);
  if (!in) {
    Debug::LogError("Radio: cannot read " + StationListPath());
    return {};
  }
  return RadioStation::ListFromJson(
      {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

RadioSystem* RadioCanvas::Create() { return Create(AudioSystem::Ensure().engine()); }

RadioSystem* RadioCanvas::Create(AudioEngine& engine) {
  if (RadioSystem::instance) return RadioSystem::instance.get();
  RadioSystem::RegisterOps();

  GameObject* root = GameObject::Create("Radio");
  auto* player = root->AddComponent<StreamPlayer>(engine);
  player->stations = LoadStations();
  auto* radio = root->AddComponent<RadioSystem>();
  radio->player = player;

  Canvas* canvas = UIFactory::CreateCanvas("RadioCanvas", kSortingOrder);
  canvas->gameObject()->SetParent(root, false);
  GameObject* c = canvas->gameObject();
  radio->radioCanvas = c;

  Button* toggle = UIFactory::CreateButton(c, "RadioButton", Localization::Text("radio.title"),
                                           kTopLeft, {440, -64}, {150, 64}, UIPalette::kBlue, 24);
  toggle->onClick.AddOperation("RadioSystem.RadioToggle");
  // The icon the player watches: white while idle, green while sound plays.
  radio->radioImg = UIFactory::CreateImage(toggle->gameObject(), "RadioImg", {0, 0.5f}, {16, 0},
                                           {20, 20}, Color::white(), 10);

  Image* pop = UIFactory::CreateImage(c, "RadioPop", kTopLeft, {560, -230}, {380, 230},
                                      UIPalette::kPanel, 18);
  GameObject* p = pop->gameObject();
  radio->radioPop = p;
  radio->textRadioStation =
      UIFactory::CreateText(p, "Station", "???", {0.5f, 1}, {0, -32}, {350, 44}, 28);
  radio->textDownloadSize =
      UIFactory::CreateText(p, "DownloadSize", StreamPlayer::FormatBytes(0), {0.5f, 1}, {0, -74},
                            {350, 34}, 22, TextAnchor::MiddleCenter, UIPalette::kTextDim);
  radio->textError = UIFactory::CreateText(p, "Error", "", {0.5f, 1}, {0, -112}, {350, 36}, 18,
                                           TextAnchor::MiddleCenter, UIPalette::kRed);
  radio->textError->bestFit = true;
  Button* play = UIFactory::CreateButton(p, "Play", Localization::Text("radio.play"), {0.5f, 0},
                                         {0, 50}, {200, 64}, UIPalette::kGreen);
  play->onClick.AddOperation("RadioSystem.PlayRadio");
  Button* stop = UIFactory::CreateButton(p, "Stop", Localization::Text("radio.stop"), {0.5f, 0},
                                         {0, 50}, {200, 64}, UIPalette::kRed);
  stop->onClick.AddOperation("RadioSystem.StopRadio");
  radio->playButton = play->gameObject();
  radio->stopButton = stop->gameObject();
  stop->gameObject()->SetActive(false);
  p->SetActive(false);

  Image* notice = UIFactory::CreateImage(c, "NoInternet", {0.5f, 0.5f}, {0, 0}, {520, 120},
                                         UIPalette::kPanelLight, 18);
  UIFactory::CreateText(notice->gameObject(), "Text", Localization::Text("checkinternet"),
                        {0.5f, 0.5f}, {0, 0}, {480, 100}, 28);
  radio->noInternet = notice->gameObject();
  notice->gameObject()->SetActive(false);

  c->SetActive(false);
  return radio;
}

}  // namespace orv
