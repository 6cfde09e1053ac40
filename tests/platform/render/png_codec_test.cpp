#include "platform/render/png_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/debug.h"
#include "platform/render/texture2d.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

TEST(PngCodec, RoundTripKeepsEveryPixelAndAlpha) {
  auto tex = Texture2D::Create(7, 5);  // odd sizes catch stride mistakes
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      tex->SetPixel32(x, y,
                      Color32{static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50),
                              static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x * 20)});
    }
  }
  std::vector<uint8_t> png = tex->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::FromPNG(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 7);
  EXPECT_EQ(back->height(), 5);
  EXPECT_EQ(back->rawData(), tex->rawData());
}

TEST(PngCodec, TextureBottomRowIsTheLastRowOfTheFile) {
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixel(0, 0, Color::red());  // lower left
  PngImage img;
  ASSERT_TRUE(PngCodec::Decode(tex->EncodeToPNG(), img));
  const uint8_t* lowerLeft = img.rgba.data() + (1 * 2 + 0) * 4;  // row 1 is the bottom in a PNG
  EXPECT_EQ(lowerLeft[0], 255);
  EXPECT_EQ(img.rgba[0], 0);  // upper left stays transparent black
}

TEST(PngCodec, BadBytesAreRefusedAndLeaveTheTextureAlone) {
  auto tex = Texture2D::Create(3, 3);
  tex->Fill(Color::green());
  std::vector<uint8_t> good = tex->EncodeToPNG();
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"not a png", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4}},
               {"truncated", truncated}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto target = Texture2D::Create(3, 3);
    target->Fill(Color::blue());
    EXPECT_FALSE(target->LoadImage(c.bytes));
    EXPECT_EQ(target->width(), 3);
    EXPECT_EQ(target->GetPixel32(1, 1), Color32::From(Color::blue()));
    EXPECT_TRUE(log.Contains("PNG"));
  }
}

TEST(PngCodec, WriteFileLeavesNoTemporaryBehind) {
  test::TempFolder dir;
  std::string path = dir / "shot.png";
  PngImage img{4, 4, std::vector<uint8_t>(64, 200)};
  ASSERT_TRUE(PngCodec::WriteFile(path, img));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  PngImage back;
  ASSERT_TRUE(PngCodec::ReadFile(path, back));
  EXPECT_EQ(back.rgba, img.rgba);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(PngCodec, BackgroundWritesLandInOrderAndWholeAndFailuresAreLogged) {
  test::TempFolder dir;
  const std::string path = dir.path() + "/pic.png";
  // The same file written three times: the last picture asked for wins.
  for (uint8_t shade : {10, 20, 30})
    PngCodec::WriteFileInBackground(path,
                                    PngImage{64, 64, std::vector<uint8_t>(64 * 64 * 4, shade)}, 1);
  PngCodec::WaitForBackgroundWrites();
  PngImage back;
  ASSERT_TRUE(PngCodec::ReadFile(path, back));
  EXPECT_EQ(back.rgba[0], 30);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  LogCapture log;
  // A folder that cannot be made: a file stands where it would go.
  std::fclose(std::fopen((dir.path() + "/file").c_str(), "w"));
  PngCodec::WriteFileInBackground(dir.path() + "/file/pic.png", back);
  PngCodec::WaitForBackgroundWrites();
  EXPECT_TRUE(log.Contains("could not be written"));
}

}  // namespace
}  // namespace orv
