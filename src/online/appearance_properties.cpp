#include "online/appearance_properties.h"

#include <string>

#include "core/car_parts.h"
#include "core/save_manager.h"
#include "decals/decals_controller.h"
#include "garage/appearance_steps.h"
#include "online/string_compressor.h"
#include "platform/core/debug.h"
#include "platform/core/prefs.h"
#include "platform/net/network_client.h"

namespace orv {

net::Properties AppearanceProperties::Build() {
  using K = AppearanceKeys;
  net::Properties props;
  const CarData& data = SaveManager::LiveCarData();
  if (!data.carDatas.empty()) {
    const CarDataSlots& car = data.carDatas.front();
    const std::pair<const char*, CarParts> fitted[] = {
        {K::kSpoiler, CarParts::SPOILER},
        {K::kCarColor, CarParts::CAR_COLOR},
        {K::kRim, CarParts::RIM},
        {K::kSticker, CarParts::STICKER},
        {K::kHood, CarParts::HOOD},
        {K::kExhaust, CarParts::EXHAUST},
        {K::kWindowColor, CarParts::WINDOW_COLOR},
        {K::kGrill, CarParts::GRILL},
    };
    for (auto [key, kind] : fitted)
      props[key] = net::NetValue(static_cast<int32_t>(car.fitted(kind)));
  }
  const CarStance stance = AppearanceSteps::ReadStance(0);
  props[K::kCamber] = net::NetValue(stance.camber);
  props[K::kSuspensionFront] = net::NetValue(stance.front);
  props[K::kSuspensionBack] = net::NetValue(stance.back);
  // Absent texts stay absent, so receivers show the default plate and no window text.
  if (PlayerPrefs::HasKey(AppearanceSteps::PlateKey(0)))
    props[K::kPlate] = net::NetValue(PlayerPrefs::GetString(AppearanceSteps::PlateKey(0)));
  if (PlayerPrefs::HasKey(AppearanceSteps::WindowTextKey(0)))
    props[K::kWindowText] =
        net::NetValue(PlayerPrefs::GetString(AppearanceSteps::WindowTextKey(0)));
  if (DecalsController* decals = DecalsController::instance.get();
      decals && decals->totalLayerCount > 0) {
    std::string description = decals->GetDecalForMultiplayer();
    if (!description.empty()) {
      std::string packed = StringCompressor::CompressString(description);
      if (!packed.empty()) props[K::kDecals] = net::NetValue(std::move(packed));
    }
  }
  return props;
}

bool AppearanceProperties::Publish(net::NetworkClient& client) {
  net::Properties props = Build();
  Debug::Log("online: publishing the car look (" + std::to_string(props.size()) + " properties" +
             (props.count(AppearanceKeys::kDecals) ? ", with decals)" : ")"));
  return client.SetLocalPlayerProperties(props);
}

}  // namespace orv
