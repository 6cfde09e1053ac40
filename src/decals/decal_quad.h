#pragma once
// What a decal layer of the garage car and one of another player's car share:
// the textured quad the decal camera draws, its private material, and the
// cached values last set through the layer.
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "platform/render/material.h"
#include "platform/render/texture2d.h"

namespace orv {

class MeshRenderer;
class Transform;

class DecalQuad : public std::enable_shared_from_this<DecalQuad> {
 public:
  virtual ~DecalQuad() = default;

  std::shared_ptr<Texture2D> texture;  // null until the first load completes
  int textureIndex = 0;
  Ref<GameObject> obj1_Diffuse;
  Ref<MeshRenderer> rend1_Diffuse;
  float width = 0, height = 0, rotation = 0;
  bool flippedH = false;
  Color color = Color::white();
  Vector3 position, scale{1, 1, 1};
  Vector4 clipRect;  // in the camera plane: left, top, width, height

  void SetPosition(Vector3 p);
  // About the quad's z axis, in degrees; the other two angles are kept.
  void SetRotation(float degrees);
  void SetWidth(float w);
  void SetHeight(float h);
  void SetColor(Color c);
  // Mirrors the image left-right (the material's "_MainTex" scale x is -1).
  void FlipHorizontally(bool flipped);
  // Width and height from an image's pixel size: a square keeps the size,
  // otherwise the short side becomes 0.1.
  void ReScale(int w, int h);

  Transform* transform1_Diffuse() const;
  Material* material() const;

 protected:
  // Copies `layerTemplate` under `container` as the quad, on `renderLayer`,
  // with a private copy of its material drawn by the decal clipping shader.
  void MakeQuad(const Template& layerTemplate, GameObject* container, int renderLayer);
  void SetClipRect(Vector4 rect);
  // Shows the current image at once and asks for the one at `address`; when
  // it arrives it is shown (after ReScale when `rescale`), when nothing is
  // stored there the layer keeps what it had.
  void LoadImage(const std::string& address, bool rescale);

 private:
  // A layer draws only once it has an image.
  void ShowTexture();
};

}  // namespace orv
