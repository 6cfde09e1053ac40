/*
 * Simulates an ad SDK on top of a timed queue. A load moves its unit from Idle to Loading and
 * queues the answer, which makes the unit Ready or sends it back to Idle; a show moves a Ready
 * unit to Showing until its overlay closes. PreUpdate runs the queue entries that have come due,
 * so it must be called each frame for any load, show or initialisation to be answered. Units are
 * tracked separately, but they share one overlay, one random generator and one rotation through
 * the creatives.
 */
#include "platform/ads/local_ad_provider.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"

namespace orv {

namespace {
constexpr const char* kNetworkName = "Local";
// Frame times add up in floating point; a wait of 1 s must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The generator is seeded from catalogue_, not from the parameter, which has been moved from by
// then. This relies on catalogue_ being declared before rng_, since members are initialised in
// declaration order.
LocalAdProvider::LocalAdProvider(LocalAdCatalogue catalogue)
    : catalogue_(std::move(catalogue)), rng_(catalogue_.settings.seed) {
  AdOverlay::RegisterOperations();
  Engine::AddSystem(this);
}

// The overlay's callbacks capture this provider, so an overlay still on screen is taken down with
// it. Entries left in pending_ are dropped without being delivered.
LocalAdProvider::~LocalAdProvider() {
  Engine::RemoveSystem(this);
  if (AdOverlay* o = overlay_.get()) {
    o->Detach();
    Destroy(o->gameObject());
  }
}

void LocalAdProvider::SetSdkKey(const std::string& sdkKey) { sdkKey_ = sdkKey; }

// A call after initialisation raises the event again on a later PreUpdate, and a call during it is
// absorbed because the queued answer serves both. An empty key is only logged: no event follows,
// and loads keep failing with SdkNotInitialized.
void LocalAdProvider::InitializeSdk() {
  if (initialized_) {
    Queue(0, [this] { OnSdkInitializedEvent.Raise(); });
    return;
  }
  if (initializing_) return;
  if (sdkKey_.empty()) {
    Debug::LogError("ads: the SDK was asked to initialise without a key; ads stay off");
    return;
  }
  initializing_ = true;
  // The flags change before the event is raised, so a handler can load an ad straight away and
  // pass the check in Load.
  Queue(catalogue_.settings.initLatency, [this] {
    initializing_ = false;
    initialized_ = true;
    OnSdkInitializedEvent.Raise();
  });
}

void LocalAdProvider::LoadInterstitial(const std::string& id) { Load(AdFormat::Interstitial, id); }
void LocalAdProvider::LoadRewardedAd(const std::string& id) { Load(AdFormat::Rewarded, id); }

bool LocalAdProvider::IsInterstitialReady(const std::string& id) const {
  return IsReady(AdFormat::Interstitial, id);
}
bool LocalAdProvider::IsRewardedAdReady(const std::string& id) const {
  return IsReady(AdFormat::Rewarded, id);
}

void LocalAdProvider::ShowInterstitial(const std::string& id, const std::string& placement,
                                       const std::string&) {
  Show(AdFormat::Interstitial, id, placement);
}
void LocalAdProvider::ShowRewardedAd(const std::string& id, const std::string& placement,
                                     const std::string&) {
  Show(AdFormat::Rewarded, id, placement);
}

int LocalAdProvider::loadRequestCount(const std::string& id) const {
  auto it = units_.find(id);
  return it == units_.end() ? 0 : it->second.loads;
}

bool LocalAdProvider::IsReady(AdFormat format, const std::string& id) const {
  auto it = units_.find(id);
  return it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

void LocalAdProvider::Load(AdFormat format, const std::string& id) {
  // Captures copies, because the queued event runs after this call has returned and the caller's
  // id may be gone.
  auto fail = [this, format, id](AdErrorCode code, std::string message) {
    Queue(0, [this, format, id, code, message] {
      EventsOf(format).OnAdLoadFailedEvent.Raise(id, AdErrorInfo{code, message});
    });
  };
  if (id.empty()) return fail(AdErrorCode::InvalidAdUnitId, "empty ad-unit id");
  // The first request for an id fixes its format for good. A later request in the other format
  // fails below and is not counted in `loads`, whereas one made before initialisation is counted.
  auto [it, fresh] = units_.try_emplace(id);
  Unit& unit = it->second;
  if (fresh) unit.format = format;
  if (unit.format != format)
    return fail(AdErrorCode::InvalidAdUnitId, "the ad unit serves the other format");
  ++unit.loads;
  if (!initialized_) return fail(AdErrorCode::SdkNotInitialized, "the SDK is not initialised");

  switch (unit.state) {
    case UnitState::Loading:
    case UnitState::Showing:
      // One ad per unit at a time; the running load (or the next) answers.
      return;
    case UnitState::Ready:
      // The state is checked again on delivery: if the ad was shown in the meantime, announcing it
      // as loaded would be false, so nothing is raised.
      Queue(0, [this, format, id] {
        auto u = units_.find(id);
        if (u != units_.end() && u->second.state == UnitState::Ready)
          EventsOf(format).OnAdLoadedEvent.Raise(id, u->second.info);
      });
      return;
    case UnitState::Idle:
      // Set before the answer arrives, so repeated requests during the wait do not queue a second
      // answer.
      unit.state = UnitState::Loading;
      Queue(catalogue_.settings.loadLatency, [this, id] { FinishLoad(id); });
      return;
  }
}

// Runs from the queue inside PreUpdate, which is why it raises its events directly. The state is
// settled before each raise, so a handler may request the next load or show the ad at once.
void LocalAdProvider::FinishLoad(const std::string& id) {
  Unit& unit = units_[id];
  if (unit.state != UnitState::Loading) return;
  AdFormatEvents& events = EventsOf(unit.format);
  if (catalogue_.creatives.empty() || !Draw(catalogue_.settings.fillRate)) {
    unit.state = UnitState::Idle;
    events.OnAdLoadFailedEvent.Raise(id, AdErrorInfo{AdErrorCode::NoFill, "no ad to serve"});
    return;
  }
  // Creatives are served in turn across all units and both formats: with three of them, successive
  // filled loads get 0, 1, 2, 0. An unfilled load does not advance the turn.
  const LocalAdCreative& creative =
      catalogue_.creatives[nextCreative_++ % catalogue_.creatives.size()];
  unit.state = UnitState::Ready;
  unit.info = AdInfo{id, kNetworkName, creative.id, "", catalogue_.settings.revenuePerImpression};
  events.OnAdLoadedEvent.Raise(id, unit.info);
}

// Refusals for an ad that is not ready or a screen that is taken leave the unit as it was, so a
// Ready ad can still be shown later. A failed display draw uses the ad up, and the unit needs a
// new load.
void LocalAdProvider::Show(AdFormat format, const std::string& id, const std::string& placement) {
  auto failDisplay = [this, format, id](AdErrorCode code, std::string message, AdInfo info) {
    Queue(0, [this, format, id, code, message, info] {
      EventsOf(format).OnAdDisplayFailedEvent.Raise(id, AdErrorInfo{code, message}, info);
    });
  };
  AdInfo bare{id, kNetworkName, "", placement, 0};
  if (!IsReady(format, id))
    return failDisplay(AdErrorCode::FullscreenAdNotReady, "no ad is loaded", bare);
  if (overlay_)
    return failDisplay(AdErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen", bare);

  Unit& unit = units_[id];
  unit.info.placement = placement;
  if (Draw(catalogue_.settings.displayFailRate)) {
    unit.state = UnitState::Idle;
    return failDisplay(AdErrorCode::DisplayFailed, "the ad could not be displayed", unit.info);
  }

  // The unit remembers only the creative's id, so the content is looked up again here, with the
  // built-in ad as fallback.
  auto creative =
      std::find_if(catalogue_.creatives.begin(), catalogue_.creatives.end(),
                   [&](const LocalAdCreative& c) { return c.id == unit.info.creativeId; });
  LocalAdCreative shown =
      creative != catalogue_.creatives.end() ? *creative : LocalAdCatalogue::Default().creatives[0];
  float seconds = format == AdFormat::Rewarded ? catalogue_.settings.rewardedSeconds
                                               : catalogue_.settings.interstitialSeconds;
  unit.state = UnitState::Showing;
  showingUnit_ = id;
  AdOverlay* overlay = AdOverlay::Create(shown, format, seconds);
  overlay_.Reset(overlay);
  // The callbacks keep their own copy, since the next load of this unit overwrites unit.info while
  // events of this show may still be queued.
  AdInfo info = unit.info;
  if (format == AdFormat::Rewarded) {
    overlay->onCountdownComplete = [this, id, info] {
      // Built when the countdown ends, so a change made through settings() while the ad is on
      // screen still affects the reward.
      AdReward reward{catalogue_.settings.rewardLabel, catalogue_.settings.rewardAmount};
      Queue(0,
            [this, id, info, reward] { Rewarded.OnAdReceivedRewardEvent.Raise(id, reward, info); });
    };
  }
  overlay->onClick = [this, format, id, info] {
    Queue(0, [this, format, id, info] { EventsOf(format).OnAdClickedEvent.Raise(id, info); });
  };
  overlay->onClose = [this, id] { FinishShow(id); };
  // One entry carries both events, which keeps the display ahead of its revenue.
  Queue(0, [this, format, id, info] {
    EventsOf(format).OnAdDisplayedEvent.Raise(id, info);
    EventsOf(format).OnAdRevenuePaidEvent.Raise(id, info);
  });
}

// Closes the show for both a player's close and an overlay that has vanished, in which case there
// is nothing left to destroy. The id must be a copy: clearing showingUnit_ below would otherwise
// empty it before the hidden event captures it.
void LocalAdProvider::FinishShow(std::string id) {
  Unit& unit = units_[id];
  AdInfo info = unit.info;
  unit.state = UnitState::Idle;
  if (AdOverlay* o = overlay_.get()) {
    o->Detach();
    Destroy(o->gameObject());
  }
  overlay_.Reset();
  showingUnit_.clear();
  AdFormat format = unit.format;
  Queue(0, [this, format, id, info] { EventsOf(format).OnAdHiddenEvent.Raise(id, info); });
}

void LocalAdProvider::PreUpdate() {
  // Without this, the unit would stay in Showing and every later load of it would return without
  // an answer.
  if (!showingUnit_.empty() && !overlay_) {
    Debug::LogWarning("ads: the ad overlay was destroyed while shown; treating it as closed");
    FinishShow(showingUnit_);
  }
  double now = Time::unscaledTime() + kTimeEpsilon;
  // pending_ is sorted by due time, so the first entry not yet due splits it. With entries at 1.0,
  // 1.5 and 2.0 and a clock of 1.6, two are run and one stays.
  auto split = std::find_if(pending_.begin(), pending_.end(),
                            [now](const Pending& p) { return p.at > now; });
  // Due entries are moved out before they run, because a handler may call Queue, and inserting
  // into pending_ would invalidate iterators into it.
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()),
                           std::make_move_iterator(split));
  pending_.erase(pending_.begin(), split);
  for (Pending& p : due) p.deliver();
}

void LocalAdProvider::Queue(double delay, std::function<void()> deliver) {
  Pending p{Time::unscaledTime() + std::max(0.0, delay), std::move(deliver)};
  // upper_bound places an entry behind those with the same time, so events queued in one frame
  // with equal delay are delivered in the order they were queued.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), p.at,
                             [](double t, const Pending& q) { return t < q.at; });
  pending_.insert(at, std::move(p));
}

// Rates at or beyond 0 and 1 return without using the generator, so they do not shift later draws.
// Otherwise a raw value of 0x80000000 becomes 8388608 / 16777216 = 0.5, which passes a chance of
// 0.75 but not one of 0.5.
bool LocalAdProvider::Draw(float chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  // The top 24 bits of the generator: the same draws on every platform.
  return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f) < chance;
}

}  // namespace orv
