#pragma once
// Images by address ("Abstract/3.png"): read and decoded on a worker thread,
// handed to their completion handler on the main thread in a later frame.
//
//   AssetLoader::Mount(Application::AssetPath("assets/decals"));
//   AssetLoader::LoadImageAsync("Abstract/3.png", [](std::shared_ptr<Texture2D> img) {
//     if (!img) { /* nothing is stored at that address */ }
//   });
//
// An address is a relative path of names under one of the mounted folders
// (searched in mounting order); addresses that climb out of them ("..", a
// leading "/") find nothing. Handlers never run inside LoadImageAsync, always
// from the frame loop, and may arrive in any order. Decoded images are shared:
// while one is alive, asking for the same address again gives the same texture.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/texture2d.h"

namespace orv {

class AssetLoader {
 public:
  using ImageHandler = std::function<void(std::shared_ptr<Texture2D>)>;

  static void Mount(const std::string& folder);
  static void UnmountAll();
  // Null to `done` when no readable image is stored at `address`.
  static void LoadImageAsync(const std::string& address, ImageHandler done);

  // On: every frame first waits for the loads asked for in earlier frames, so
  // a run with a fixed frame time sees each image in the same frame every
  // time (headless runs and tests). Off: a frame takes what is ready.
  static void SetDeterministic(bool on);
  // Loads asked for whose handler has not run yet.
  static int pending();
  // Runs the handlers of finished loads (the frame loop does this each frame,
  // before Update; a load finishes no earlier than the frame after its request).
  static void DeliverCompleted();
  // The path an address resolves to, or empty when it resolves to nothing.
  static std::string Resolve(const std::string& address);
};

}  // namespace orv
