#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/render/gl_program_library.h"
#include "platform/render/gl_resource_cache.h"
#include "platform/render/png_codec.h"

namespace orv {

namespace {

struct Plane {
  float a, b, c, d;
};

// The six clip planes of a view-projection matrix (inside: a*x + b*y + c*z + d >= 0).
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  for (int i = 0; i < 3; ++i) {
    for (int s = 0; s < 2; ++s) {
      float sign = s == 0 ? 1.0f : -1.0f;
      out[i * 2 + s] = {m.at(3, 0) + sign * m.at(i, 0), m.at(3, 1) + sign * m.at(i, 1),
                        m.at(3, 2) + sign * m.at(i, 2), m.at(3, 3) + sign * m.at(i, 3)};
    }
  }
}

bool OutsideFrustum(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float dist = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
    float radius =
        b.extents.x * std::fabs(p.a) + b.extents.y * std::fabs(p.b) + b.extents.z * std::fabs(p.c);
    if (dist < -radius) return true;
  }
  return false;
}

// Inverse transpose of the upper 3x3 (column-major), and its determinant.
float NormalMatrix(const Matrix4x4& m, float out[9]) {
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                     {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                     {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  float det = a * cof[0][0] + b * cof[0][1] + c * cof[0][2];
  float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 1.0f;
  // (A^-1)^T = cofactor matrix / det; stored column-major.
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * inv;
  }
  return det;
}

struct DrawItem {
  const MeshDraw* draw;
  const GlMesh* mesh;
  float distance;
  int queue;
  int kind;
  uint64_t material;
};

}  // namespace

struct Renderer::Impl {
  explicit Impl(GraphicsSurface& s) : surface(s) {}

  GraphicsSurface& surface;
  bool ok = false;
  GlProgramLibrary programs;
  GlResourceCache cache;
  SceneLighting lighting;
  DrawList scene;
  std::vector<RenderCamera> cameras;
  UiDrawList ui;
  RenderStats stats;
  uint64_t pass = 0;
  // Lives as long as the renderer; the low-memory handler checks it.
  std::shared_ptr<char> alive = std::make_shared<char>();
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  std::vector<DrawItem> items;

  // What the GL state machine holds, to skip redundant calls; reset at the
  // start of each pass since anything may have run in between.
  struct State {
    GLuint program = 0;
    GLuint tex[2] = {0, 0};
    int blend = -1, depthWrite = -1, cull = -1, frontCw = -1;
    uint64_t material = 0;
    bool hasOverride = false;
    Color overrideColor;
  } st;

  void ResetState() { st = State{}; }

  void UseProgram(const GlProgram& p) {
    if (st.program != p.id) {
      glUseProgram(p.id);
      st.program = p.id;
      st.material = 0;
    }
  }
  // The GL texture for tex; forgets tracked bindings if the cache had to bind.
  GLuint Resolve(const std::shared_ptr<Texture>& tex) {
    uint64_t before = cache.bindingChanges;
    GLuint id = cache.Texture(tex);
    if (cache.bindingChanges != before) st.tex[0] = st.tex[1] = 0;
    return id;
  }
  void BindTexture(int unit, GLuint tex) {
    if (st.tex[unit] != tex) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, tex);
      st.tex[unit] = tex;
    }
  }
  void SetBlend(bool on) {
    if (st.blend != static_cast<int>(on)) {
      if (on) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      st.blend = on;
    }
  }
  void SetDepthWrite(bool on) {
    if (st.depthWrite != static_cast<int>(on)) {
      glDepthMask(on ? GL_TRUE : GL_FALSE);
      st.depthWrite = on;
    }
  }
  void SetCull(bool on, bool clockwiseFront) {
    if (st.cull != static_cast<int>(on)) {
      if (on)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      st.cull = on;
    }
    if (st.frontCw != static_cast<int>(clockwiseFront)) {
      glFrontFace(clockwiseFront ? GL_CW : GL_CCW);
      st.frontCw = clockwiseFront;
    }
  }

  void FrameUniforms(GlProgram& p, const Matrix4x4& viewProj, const Matrix4x4& view,
                     Vector3 camPos) {
    if (p.framePass == pass) return;
    p.framePass = pass;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, view.m);
    if (p.lightDir >= 0) {
      Vector3 toLight = -lighting.lightDirection.normalized();
      glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
      float k = lighting.lightIntensity;
      glUniform3f(p.lightColor, lighting.lightColor.r * k, lighting.lightColor.g * k,
                  lighting.lightColor.b * k);
      glUniform3f(p.ambientSky, lighting.ambientSky.r, lighting.ambientSky.g,
                  lighting.ambientSky.b);
      glUniform3f(p.ambientGround, lighting.ambientGround.r, lighting.ambientGround.g,
                  lighting.ambientGround.b);
      glUniform3f(p.cameraPos, camPos.x, camPos.y, camPos.z);
      glUniform4f(p.fogParams, static_cast<float>(lighting.fogMode), lighting.fogStart,
                  lighting.fogEnd, lighting.fogDensity);
      glUniform3f(p.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    }
  }

  void MaterialUniforms(const GlProgram& p, const Material& m,
                        const std::optional<Color>& override) {
    bool same = st.material == m.id() && st.hasOverride == override.has_value() &&
                (!override || st.overrideColor == *override);
    if (same) return;
    st.material = m.id();
    st.hasOverride = override.has_value();
    if (override) st.overrideColor = *override;
    Color c = override ? *override : m.GetColor("_Color");
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    // Resolve (and upload) textures before binding any: uploads bind on
    // whichever unit is active.
    GLuint mainTex = 0, decalTex = 0;
    if (p.mainTex >= 0) mainTex = Resolve(m.GetTexture("_MainTex"));
    if (p.decalTex >= 0) {
      auto decal = m.GetTexture("_DecalTex");
      // No decal: a transparent texel leaves the body colour alone.
      decalTex = decal ? Resolve(decal) : TransparentTexture();
    }
    if (p.mainTex >= 0) {
      BindTexture(0, mainTex);
      Vector2 s = m.GetTextureScale("_MainTex"), o = m.GetTextureOffset("_MainTex");
      glUniform4f(p.mainST, s.x, s.y, o.x, o.y);
    }
    if (p.decalTex >= 0) {
      BindTexture(1, decalTex);
      Vector2 s = m.GetTextureScale("_DecalTex"), o = m.GetTextureOffset("_DecalTex");
      glUniform4f(p.decalST, s.x, s.y, o.x, o.y);
    }
    if (p.metallic >= 0) glUniform1f(p.metallic, Mathf::Clamp01(m.GetFloat("_Metallic")));
    if (p.gloss >= 0) {
      float g = m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.5f;
      glUniform1f(p.gloss, Mathf::Clamp01(g));
    }
    if (p.rect >= 0) {
      Vector4 r = m.GetVector("_Rect");
      glUniform4f(p.rect, r.x, r.y, r.z, r.w);
    }
  }

  GLuint transparent = 0;
  GLuint TransparentTexture() {
    if (!transparent) {
      const uint8_t px[4] = {0, 0, 0, 0};
      glGenTextures(1, &transparent);
      glBindTexture(GL_TEXTURE_2D, transparent);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      st.tex[0] = st.tex[1] = 0;
    }
    return transparent;
  }

  void DrawCamera(const orv::RenderCamera& cam, const DrawList& list);
  void RenderUi(const UiDrawList& list);
};

void Renderer::Impl::DrawCamera(const orv::RenderCamera& cam, const DrawList& list) {
  GLuint fbo;
  int tw, th;
  if (cam.targetTexture) {
    const GlRenderTarget* t = cache.RenderTarget(cam.targetTexture);
    if (!t) return;
    fbo = t->fbo;
    tw = t->width;
    th = t->height;
  } else {
    fbo = surface.framebuffer();
    tw = surface.width();
    th = surface.height();
  }
  ++pass;
  ++stats.cameras;
  ResetState();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  int vx = std::clamp(static_cast<int>(std::lround(cam.rect.x * tw)), 0, tw);
  int vy = std::clamp(static_cast<int>(std::lround(cam.rect.y * th)), 0, th);
  int vw = std::clamp(static_cast<int>(std::lround(cam.rect.width * tw)), 0, tw - vx);
  int vh = std::clamp(static_cast<int>(std::lround(cam.rect.height * th)), 0, th - vy);
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  bool full = vx == 0 && vy == 0 && vw == tw && vh == th;
  if (cam.clearFlags != CameraClearFlags::Nothing) {
    if (!full) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
    }
    SetDepthWrite(true);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
      const Color& c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    if (!full) glDisable(GL_SCISSOR_TEST);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  Matrix4x4 view = cam.worldToCameraMatrix();
  Matrix4x4 viewProj = cam.projectionMatrix(aspect) * view;
  Plane planes[6];
  FrustumPlanes(viewProj, planes);
  Vector3 camPos = cam.position();
  const Vector3 camForward =
      Vector3(cam.localToWorld.m[8], cam.localToWorld.m[9], cam.localToWorld.m[10]).normalized();

  items.clear();
  for (const MeshDraw& d : list.draws()) {
    if (!(cam.cullingMask & (1u << d.layer))) continue;
    Bounds wb = d.mesh->bounds().Transformed(d.localToWorld);
    if (OutsideFrustum(planes, wb)) {
      ++stats.culled;
      continue;
    }
    const GlMesh* gm = cache.Mesh(d.mesh);
    if (!gm) continue;
    // Orthographic rays are parallel: what is nearer is what lies less deep
    // along the view axis, however far off the axis it sits.
    float distance = cam.orthographic ? Vector3::Dot(wb.center - camPos, camForward)
                                      : (wb.center - camPos).sqrMagnitude();
    items.push_back(DrawItem{&d, gm, distance, d.material->renderQueue(),
                             static_cast<int>(d.material->shader()->kind()), d.material->id()});
  }
  auto firstTransparent = std::stable_partition(items.begin(), items.end(), [](const DrawItem& i) {
    return i.queue < RenderQueue::TransparentFrom;
  });
  std::sort(items.begin(), firstTransparent, [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
  });
  std::stable_sort(firstTransparent, items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
  });

  for (const DrawItem& it : items) {
    const MeshDraw& d = *it.draw;
    const Material& m = *d.material;
    GlProgram& p = programs.For(m.shader()->kind());
    UseProgram(p);
    FrameUniforms(p, viewProj, view, camPos);
    bool transparentDraw = it.queue >= RenderQueue::TransparentFrom;
    SetBlend(transparentDraw);
    SetDepthWrite(!transparentDraw);
    float nm[9];
    float det = NormalMatrix(d.localToWorld, nm);
    // A mirrored transform turns clockwise faces counter-clockwise on screen.
    SetCull(!m.doubleSided, det >= 0);
    MaterialUniforms(p, m, d.colorOverride);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, d.localToWorld.m);
    if (p.normalMatrix >= 0) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
    glBindVertexArray(it.mesh->vao);
    size_t first = d.submesh < 0 ? 0 : static_cast<size_t>(d.submesh);
    size_t last = d.submesh < 0 ? it.mesh->submeshes.size() : first + 1;
    for (size_t s = first; s < last && s < it.mesh->submeshes.size(); ++s) {
      const GlMesh::Range& r = it.mesh->submeshes[s];
      if (r.count == 0) continue;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(r.first) * 4));
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(r.count / 3);
    }
    ++stats.meshDraws;
  }
  glBindVertexArray(0);
  SetDepthWrite(true);
}

void Renderer::Impl::RenderUi(const UiDrawList& list) {
  if (list.empty()) return;
  ResetState();
  int w = surface.width(), h = surface.height();
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer());
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  SetDepthWrite(false);
  SetCull(false, true);
  SetBlend(true);
  GlProgram& p = programs.ui();
  UseProgram(p);
  Vector2 canvas = list.canvasSize();
  glUniform2f(p.canvasSize, canvas.x, canvas.y);
  if (!uiVao) {
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  }
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // Re-specifying the whole store lets the driver hand out fresh memory
  // instead of waiting for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  float sx = w / std::max(canvas.x, 1.0f), sy = h / std::max(canvas.y, 1.0f);
  bool scissor = false;
  for (const UiBatch& b : list.batches()) {
    if (b.indexCount == 0) continue;
    if (b.clip) {
      int x0 = static_cast<int>(std::floor(b.clip->xMin() * sx));
      int y0 = static_cast<int>(std::floor(b.clip->yMin() * sy));
      int x1 = static_cast<int>(std::ceil(b.clip->xMax() * sx));
      int y1 = static_cast<int>(std::ceil(b.clip->yMax() * sy));
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    BindTexture(0, Resolve(b.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
    ++stats.drawCalls;
    ++stats.uiBatches;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  SetDepthWrite(true);
}

Renderer::Renderer(GraphicsSurface& surface) : impl_(std::make_unique<Impl>(surface)) {
  surface.MakeCurrent();
  impl_->ok = impl_->programs.Build(surface.isGles());
  if (!impl_->ok) Debug::LogError("Renderer: the built-in shaders failed to build");
  impl_->ui.Begin({static_cast<float>(surface.width()), static_cast<float>(surface.height())},
                  1.0f);
  // On a low-memory notice the GPU copies of what is not on screen go; they
  // upload again when drawn.
  Resources::unloadHandlers().push_back(
      [impl = impl_.get(), alive = std::weak_ptr<char>(impl_->alive)] {
        if (alive.expired()) return;
        impl->surface.MakeCurrent();
        const size_t freed = impl->cache.ReleaseUnused();
        Debug::Log("Renderer: released " + std::to_string(freed / 1024) +
                   " KB of GPU copies not on screen");
      });
}

Renderer::~Renderer() {
  impl_->surface.MakeCurrent();
  impl_->cache.ReleaseAll();
  impl_->programs.Release();
  if (impl_->uiVao) glDeleteVertexArrays(1, &impl_->uiVao);
  if (impl_->uiVbo) glDeleteBuffers(1, &impl_->uiVbo);
  if (impl_->uiIbo) glDeleteBuffers(1, &impl_->uiIbo);
  if (impl_->transparent) glDeleteTextures(1, &impl_->transparent);
}

bool Renderer::ok() const { return impl_->ok; }
GraphicsSurface& Renderer::surface() const { return impl_->surface; }
int Renderer::screenWidth() const { return impl_->surface.width(); }
int Renderer::screenHeight() const { return impl_->surface.height(); }

void Renderer::BeginFrame() {
  impl_->stats = RenderStats{};
  impl_->cache.uploadsThisFrame = 0;
  impl_->cache.Sweep();
  impl_->scene.Clear();
  impl_->cameras.clear();
  impl_->ui.Begin({static_cast<float>(screenWidth()), static_cast<float>(screenHeight())}, 1.0f);
}

void Renderer::SetLighting(const SceneLighting& lighting) { impl_->lighting = lighting; }
const SceneLighting& Renderer::lighting() const { return impl_->lighting; }
DrawList& Renderer::sceneDraws() { return impl_->scene; }
void Renderer::SubmitCamera(const RenderCamera& camera) { impl_->cameras.push_back(camera); }
UiDrawList& Renderer::ui() { return impl_->ui; }

void Renderer::EndFrame() {
  if (!impl_->ok) return;
  auto& cams = impl_->cameras;
  std::stable_sort(cams.begin(), cams.end(), [](const RenderCamera& a, const RenderCamera& b) {
    if (static_cast<bool>(a.targetTexture) != static_cast<bool>(b.targetTexture)) {
      return static_cast<bool>(a.targetTexture);
    }
    return a.depth < b.depth;
  });
  auto firstScreen = std::find_if(cams.begin(), cams.end(),
                                  [](const RenderCamera& c) { return !c.targetTexture; });
  bool screenCleared = firstScreen != cams.end() &&
                       firstScreen->clearFlags == CameraClearFlags::SolidColor &&
                       firstScreen->rect == Rect(0, 0, 1, 1);
  for (auto it = cams.begin(); it != cams.end(); ++it) {
    if (it == firstScreen && !screenCleared) {
      glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
      glViewport(0, 0, screenWidth(), screenHeight());
      glDepthMask(GL_TRUE);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    impl_->DrawCamera(*it, impl_->scene);
  }
  if (firstScreen == cams.end()) {
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
    glViewport(0, 0, screenWidth(), screenHeight());
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  impl_->RenderUi(impl_->ui);
  impl_->stats.uploads = impl_->cache.uploadsThisFrame;
}

void Renderer::Present() { impl_->surface.Present(); }

void Renderer::Render(const RenderCamera& camera, const DrawList& draws) {
  if (impl_->ok) impl_->DrawCamera(camera, draws);
}

void Renderer::RenderUi(const UiDrawList& ui) {
  if (impl_->ok) impl_->RenderUi(ui);
}

std::shared_ptr<Texture2D> Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& target) {
  const GlRenderTarget* t = impl_->cache.RenderTarget(target);
  if (!t) return nullptr;
  auto tex = Texture2D::Create(t->width, t->height);
  std::vector<uint8_t> px(static_cast<size_t>(t->width) * t->height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
  tex->SetRawData(std::move(px));
  return tex;
}

std::shared_ptr<Texture2D> Renderer::ReadScreenPixels() {
  int w = screenWidth(), h = screenHeight();
  auto tex = Texture2D::Create(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  tex->SetRawData(std::move(px));
  return tex;
}

bool Renderer::Screenshot(const std::string& path) {
  auto tex = ReadScreenPixels();
  PngImage img;
  img.width = tex->width();
  img.height = tex->height();
  img.rgba.resize(tex->rawData().size());
  size_t stride = static_cast<size_t>(img.width) * 4;
  const uint8_t* src = tex->rawData().data();
  for (int y = 0; y < img.height; ++y) {
    uint8_t* row = img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * stride;
    std::copy(src + y * stride, src + (y + 1) * stride, row);
    for (size_t x = 3; x < stride; x += 4) row[x] = 255;  // the screen has no transparency
  }
  if (!PngCodec::WriteFile(path, img)) return false;
  Debug::Log("Screenshot " + std::to_string(img.width) + "x" + std::to_string(img.height) + " -> " +
             path);
  return true;
}

const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::WaitIdle() { glFinish(); }

}  // namespace orv
