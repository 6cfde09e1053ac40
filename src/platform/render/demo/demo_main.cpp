// Draws the demo scene: off-screen into a PNG (--screenshot FILE), or in a
// window until it is closed (or for --frames N, then --screenshot if given).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/window.h"

int main(int argc, char** argv) {
  std::string shot;
  int width = 1280, height = 720;
  int frames = -1;
  bool windowed = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      shot = argv[++i];
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
      windowed = true;
    } else if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--screenshot FILE] [--frames N] [--size W H]\n", argv[0]);
      return 2;
    }
  }
  auto font = orv::Font::Default();
  if (!shot.empty() && !windowed) {
    std::string error;
    auto surface = orv::OffscreenSurface::Create(width, height, &error);
    if (!surface) {
      orv::Debug::LogError("No off-screen GL: " + error);
      return 1;
    }
    orv::Renderer renderer(*surface);
    orv::DemoScene scene(font);
    scene.Frame(renderer, 0.0f);
    return renderer.Screenshot(shot) ? 0 : 1;
  }
  orv::WindowOptions options;
  options.title = "Orvane renderer demo";
  options.width = width;
  options.height = height;
  auto window = orv::Window::Create(options);
  if (!window) return 1;
  orv::Renderer renderer(*window);
  orv::DemoScene scene(font);
  std::vector<orv::InputEvent> events;
  float time = 0;
  for (bool running = true; running;) {
    events.clear();
    window->PollEvents(events);
    for (const auto& e : events) {
      if (e.type == orv::InputEventType::Quit ||
          (e.type == orv::InputEventType::KeyDown && e.key == "Escape")) {
        running = false;
      }
    }
    scene.Frame(renderer, time);
    if (frames >= 0 && --frames <= 0) {
      running = false;
      if (!shot.empty() && !renderer.Screenshot(shot)) return 1;
    }
    renderer.Present();
    time += 1.0f / 60.0f;
  }
  return 0;
}
