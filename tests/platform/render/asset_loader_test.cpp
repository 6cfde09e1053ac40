#include "platform/render/asset_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/files.h"
#include "platform/render/png_codec.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class AssetLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() /
        ("orv_asset_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Abstract");
    // 2 x 2, top row red then green, bottom row blue then transparent.
    PngImage img{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}};
    ASSERT_TRUE(PngCodec::WriteFile((root_ / "Abstract" / "3.png").string(), img));
    ASSERT_TRUE(Files::WriteAtomic((root_ / "Abstract" / "4.png").string(), "not a picture"));
    AssetLoader::UnmountAll();
    AssetLoader::Mount(root_.string());
    AssetLoader::SetDeterministic(true);
  }
  void TearDown() override {
    while (AssetLoader::pending() > 0) AssetLoader::DeliverCompleted();
    AssetLoader::UnmountAll();
    AssetLoader::SetDeterministic(false);
    fs::remove_all(root_);
  }

  fs::path root_;
};

TEST_F(AssetLoaderTest, AnImageArrivesInTheNextFrameWithItsPixelsBottomRowFirst) {
  std::shared_ptr<Texture2D> got;
  int calls = 0;
  AssetLoader::LoadImageAsync("Abstract/3.png", [&](std::shared_ptr<Texture2D> t) {
    got = std::move(t);
    ++calls;
  });
  EXPECT_EQ(calls, 0) << "a handler never runs inside the request";
  EXPECT_EQ(AssetLoader::pending(), 1);
  AssetLoader::DeliverCompleted();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 2);
  EXPECT_EQ(got->height(), 2);
  EXPECT_EQ(got->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(got->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(got->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(got->GetPixel32(1, 0).a, 0);
  AssetLoader::DeliverCompleted();
  EXPECT_EQ(calls, 1) << "each handler runs once";
}

TEST_F(AssetLoaderTest, AddressesThatHoldNoImageDeliverNothing) {
  const char* cases[] = {"Abstract/99.png",
                         "Abstract/4.png",
                         "Missing/1.png",
                         "../Abstract/3.png",
                         "Abstract/../Abstract/3.png",
                         "/Abstract/3.png",
                         "",
                         "Abstract//3.png"};
  for (const char* address : cases) {
    SCOPED_TRACE(address);
    bool called = false;
    std::shared_ptr<Texture2D> got = Texture2D::Create(1, 1);
    AssetLoader::LoadImageAsync(address, [&](std::shared_ptr<Texture2D> t) {
      called = true;
      got = std::move(t);
    });
    AssetLoader::DeliverCompleted();
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
  }
  EXPECT_EQ(AssetLoader::Resolve("Abstract/../../etc/passwd"), "");
}

TEST_F(AssetLoaderTest, TheSameAddressSharesOneImageWhileItIsAlive) {
  std::shared_ptr<Texture2D> a, b, c;
  AssetLoader::LoadImageAsync("Abstract/3.png", [&](auto t) { a = t; });
  AssetLoader::LoadImageAsync("Abstract/3.png", [&](auto t) { b = t; });
  AssetLoader::DeliverCompleted();
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  AssetLoader::LoadImageAsync("Abstract/3.png", [&](auto t) { c = t; });
  EXPECT_FALSE(c) << "even a cached image waits for the next frame";
  AssetLoader::DeliverCompleted();
  EXPECT_EQ(a, c);
}

TEST_F(AssetLoaderTest, WithoutWaitingFramesTakeWhatIsReady) {
  AssetLoader::SetDeterministic(false);
  std::shared_ptr<Texture2D> got;
  AssetLoader::LoadImageAsync("Abstract/3.png", [&](auto t) { got = t; });
  for (int frame = 0; frame < 2000 && !got; ++frame) {
    AssetLoader::DeliverCompleted();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 2);
}

}  // namespace
}  // namespace orv
