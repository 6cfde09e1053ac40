#pragma once
// Internal to the renderer: the GLSL programs of the built-in shaders and the
// UI, compiled once per context, with their uniform locations.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include "platform/render/shader.h"

namespace orv {

struct GlProgram {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, view = -1, normalMatrix = -1;
  GLint color = -1, mainTex = -1, mainST = -1, decalTex = -1, decalST = -1;
  GLint metallic = -1, gloss = -1, rect = -1;
  GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, cameraPos = -1;
  GLint fogParams = -1, fogColor = -1;
  GLint canvasSize = -1;  // UI only
  // The camera pass whose frame uniforms this program holds.
  uint64_t framePass = 0;
};

class GlProgramLibrary {
 public:
  // gles: the context runs GLSL ES; otherwise sources get a desktop #version.
  bool Build(bool gles);
  void Release();
  GlProgram& For(ShaderKind kind) { return programs_[static_cast<size_t>(kind)]; }
  GlProgram& ui() { return ui_; }

 private:
  static constexpr size_t kKinds = 5;
  std::array<GlProgram, kKinds> programs_{};
  GlProgram ui_{};
};

}  // namespace orv
