#pragma once
// The player's own car in a driving scene wears the saved decal picture: no
// layers are rebuilt. Acts once, when the car starts; without a picture the
// car shows a fully transparent texture.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/render/texture2d.h"

namespace orv {

class DecalTexInGame : public Component {
 public:
  std::shared_ptr<Texture2D> emptyTex;
  std::string fileName = "0tex.png";
  std::string filePath = "Tex";

  // The picture's path under the data folder.
  std::string GetSavePath() const;
  // The texture bound to the car's paint, for tests and the dump.
  const std::shared_ptr<Texture2D>& shown() const { return shown_; }

  void Start() override;

  // The decal picture at `path` ready for the body shader (premultiplied,
  // trilinear, clamped); null, with a log line, when it is not a picture.
  static std::shared_ptr<Texture2D> LoadPicture(const std::string& path);

 private:
  std::shared_ptr<Texture2D> shown_;
};

}  // namespace orv
