// The car's sounds on the loopback mixer: the engine note, the horn and the
// indicator tick follow the controller.
#include "vehicle/car_audio.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/core/templates.h"
#include "platform/sound/audio_system.h"
#include "support/physics_scene_fixture.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv::testing {
namespace {

class CarAudioTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    AudioSystem::Shutdown();
    AudioEngineOptions o;
    o.backend = AudioBackend::Loopback;
    AudioSystem::Install(o);
    RegisterCarTemplates();
    Ground();
  }
  void TearDown() override {
    PhysicsSceneTest::TearDown();
    AudioSystem::Shutdown();
  }
  // Mixed loudness of the next 50 ms of sound.
  float Rms() {
    std::vector<float> buf(2 * 2205);
    AudioSystem::Get()->engine().Render(buf);
    double sum = 0;
    for (float v : buf) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buf.size())));
  }
};

TEST_F(CarAudioTest, TheEngineSoundsWhileItRunsAndTheHornAndIndicatorsAreHeard) {
  CarController* car =
      CarSceneManager::SpawnPlayerVehicle(Template::Find(kPlayerCarTemplate), {0, 0.5f, 0}, {});
  ASSERT_NE(car, nullptr);
  auto* audio = car->GetComponent<CarAudio>();
  ASSERT_NE(audio, nullptr);
  Frames(10);
  EXPECT_TRUE(audio->enginePlaying());
  float running = Rms();
  EXPECT_GT(running, 0.001f);

  car->KillOrStartEngine();      // off
  for (int i = 0; i < 6; ++i) {  // let the blocks queued before play out
    Frames(3);
    Rms();
  }
  Frames(3);
  EXPECT_LT(Rms(), running * 0.05f);

  car->Horn();
  Frames(2);
  EXPECT_TRUE(audio->hornPlaying());
  EXPECT_GT(Rms(), 0.001f);
  Frames(60);
  EXPECT_FALSE(audio->hornPlaying());

  car->indicatorsOn = CarController::Left;
  Seconds(3.2);
  EXPECT_GE(audio->indicatorTicks(), 2);
}

}  // namespace
}  // namespace orv::testing
