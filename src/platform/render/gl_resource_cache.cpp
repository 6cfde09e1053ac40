#include "platform/render/gl_resource_cache.h"

#include <cstring>

#include "platform/core/debug.h"

namespace orv {

namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(GpuVertex) == 36, "vertex layout is packed");

void ApplySampling(const Texture& t) {
  GLint wrap = t.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  bool point = t.filterMode() == FilterMode::Point;
  bool mips = t.filterMode() == FilterMode::Trilinear && !t.isRenderTexture();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
}

}  // namespace

GlResourceCache::~GlResourceCache() { ReleaseAll(); }

GLuint GlResourceCache::WhiteTexture() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    ++bindingChanges;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint GlResourceCache::Texture(const std::shared_ptr<orv::Texture>& tex) {
  if (!tex) return WhiteTexture();
  if (tex->isRenderTexture()) {
    const GlRenderTarget* t = RenderTarget(std::static_pointer_cast<RenderTexture>(tex));
    return t ? t->color : WhiteTexture();
  }
  TexEntry& e = textures_[tex->id()];
  e.lastFrame = frame_;
  if (e.tex == 0 || e.version != tex->version()) {
    e.owner = tex;
    Upload(e, static_cast<const Texture2D&>(*tex));
  }
  return e.tex;
}

void GlResourceCache::Upload(TexEntry& e, const Texture2D& t) {
  if (!e.tex) glGenTextures(1, &e.tex);
  glBindTexture(GL_TEXTURE_2D, e.tex);
  ++bindingChanges;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rawData().data());
  ApplySampling(t);
  if (t.filterMode() == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  e.bytes = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
  e.version = t.version();
  ++uploadsThisFrame;
}

const GlRenderTarget* GlResourceCache::RenderTarget(const std::shared_ptr<RenderTexture>& rt) {
  if (!rt) return nullptr;
  TargetEntry& e = targets_[rt->id()];
  if (e.target.fbo == 0 || e.version != rt->version()) {
    e.owner = rt;
    BuildTarget(e, *rt);
  }
  return e.target.fbo ? &e.target : nullptr;
}

void GlResourceCache::BuildTarget(TargetEntry& e, const RenderTexture& rt) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  ++bindingChanges;
  bool sameSize = e.target.fbo && e.target.width == rt.width() && e.target.height == rt.height();
  if (!sameSize) {
    FreeTarget(e.target);
    GlRenderTarget& t = e.target;
    t.width = rt.width();
    t.height = rt.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (rt.depth() > 0) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogError("RenderTexture " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                      " cannot be drawn into");
      FreeTarget(t);
    } else {
      // A new target starts transparent rather than with whatever memory held.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
  if (e.target.color) {
    glBindTexture(GL_TEXTURE_2D, e.target.color);
    ApplySampling(rt);
  }
  e.version = rt.version();
}

void GlResourceCache::FreeTarget(GlRenderTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = GlRenderTarget{};
}

const GlMesh* GlResourceCache::Mesh(const std::shared_ptr<orv::Mesh>& mesh) {
  MeshEntry& e = meshes_[mesh->id()];
  e.lastFrame = frame_;
  if (e.mesh.vao == 0 || e.version != mesh->version()) {
    e.owner = mesh;
    std::string problem = mesh->Validate();
    if (!problem.empty()) {
      if (e.version != mesh->version()) {
        Debug::LogError("Mesh \"" + mesh->name + "\" is not drawn: " + problem);
      }
      e.version = mesh->version();
      e.mesh.submeshes.clear();
      return nullptr;
    }
    Upload(e, *mesh);
  }
  return e.mesh.submeshes.empty() ? nullptr : &e.mesh;
}

void GlResourceCache::Upload(MeshEntry& e, const orv::Mesh& m) {
  GlMesh& g = e.mesh;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const auto& pos = m.vertices();
  const auto& nrm = m.normals();
  const auto& uv = m.uv();
  const auto& col = m.colors();
  std::vector<GpuVertex> verts(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    GpuVertex& v = verts[i];
    v.position[0] = pos[i].x, v.position[1] = pos[i].y, v.position[2] = pos[i].z;
    Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    Vector2 t = uv.empty() ? Vector2{} : uv[i];
    v.uv[0] = t.x, v.uv[1] = t.y;
    Color32 c = col.empty() ? Color32{255, 255, 255, 255} : Color32::From(col[i]);
    v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
  }
  std::vector<uint32_t> indices;
  indices.reserve(m.indexCount());
  g.submeshes.clear();
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& tris = m.GetTriangles(s);
    g.submeshes.push_back(
        {static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(tris.size())});
    indices.insert(indices.end(), tris.begin(), tris.end());
  }
  if (indices.empty() || verts.empty()) g.submeshes.clear();
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)),
               verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  e.bytes = verts.size() * sizeof(GpuVertex) + indices.size() * sizeof(uint32_t);
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
  glBindVertexArray(0);
  e.version = m.version();
  ++uploadsThisFrame;
}

void GlResourceCache::Sweep() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      FreeTarget(it->second.target);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      FreeMesh(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t GlResourceCache::ReleaseUnused() {
  // Sweep starts each frame: what the last frame drew carries its number.
  auto unused = [this](uint64_t lastFrame) { return lastFrame < frame_; };
  size_t freed = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired() || unused(it->second.lastFrame)) {
      glDeleteTextures(1, &it->second.tex);
      freed += it->second.bytes;
      it = textures_.erase(it);
      ++bindingChanges;
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired() || unused(it->second.lastFrame)) {
      FreeMesh(it->second.mesh);
      freed += it->second.bytes;
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  return freed;
}

void GlResourceCache::FreeMesh(GlMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GlMesh{};
}

void GlResourceCache::ReleaseAll() {
  for (auto& [id, e] : textures_) glDeleteTextures(1, &e.tex);
  for (auto& [id, e] : targets_) FreeTarget(e.target);
  for (auto& [id, e] : meshes_) FreeMesh(e.mesh);
  textures_.clear();
  targets_.clear();
  meshes_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace orv
