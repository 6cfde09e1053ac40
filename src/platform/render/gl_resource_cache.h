#pragma once
// Internal to the renderer: GPU copies of textures, render targets and meshes,
// refreshed when their version changes and freed once the CPU object is gone.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/render/texture2d.h"

namespace orv {

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  struct Range {
    uint32_t first, count;
  };
  std::vector<Range> submeshes;
};

struct GlRenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

class GlResourceCache {
 public:
  ~GlResourceCache();
  // The GL texture to sample for tex (uploading or creating it as needed);
  // a white 1x1 texture for null.
  GLuint Texture(const std::shared_ptr<Texture>& tex);
  GLuint WhiteTexture();
  const GlRenderTarget* RenderTarget(const std::shared_ptr<RenderTexture>& rt);
  const GlMesh* Mesh(const std::shared_ptr<orv::Mesh>& mesh);
  // Frees GPU copies whose CPU objects were destroyed; one call a frame.
  void Sweep();
  // Frees the GPU copies of textures and meshes not drawn in the last frame;
  // they upload again when next drawn. Render targets stay: their pictures
  // live only on the GPU. Returns the bytes freed (as uploaded).
  size_t ReleaseUnused();
  void ReleaseAll();

  int uploadsThisFrame = 0;
  // Grows whenever the cache binds a texture itself (uploads, new targets), so
  // callers tracking texture bindings know to forget them.
  uint64_t bindingChanges = 0;

 private:
  struct TexEntry {
    GLuint tex = 0;
    uint64_t version = 0;
    std::weak_ptr<orv::Texture> owner;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  struct TargetEntry {
    GlRenderTarget target;
    uint64_t version = 0;
    std::weak_ptr<orv::Texture> owner;
  };
  struct MeshEntry {
    GlMesh mesh;
    uint64_t version = 0;
    std::weak_ptr<orv::Mesh> owner;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  static void FreeMesh(GlMesh& m);
  void Upload(TexEntry& e, const Texture2D& t);
  void BuildTarget(TargetEntry& e, const RenderTexture& rt);
  static void FreeTarget(GlRenderTarget& t);
  void Upload(MeshEntry& e, const orv::Mesh& m);

  std::unordered_map<uint64_t, TexEntry> textures_;
  std::unordered_map<uint64_t, TargetEntry> targets_;
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  GLuint white_ = 0;
  uint64_t frame_ = 0;  // counts Sweep calls
};

}  // namespace orv
