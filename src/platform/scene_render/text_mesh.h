#pragma once
// Text in the 3D world: plates, window text, name tags.
#include "platform/core/component.h"
#include "platform/render/text_mesh_3d.h"

namespace orv {

class TextMesh : public Component {
 public:
  TextMesh3D text;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<TextMesh*>& all();
};

}  // namespace orv
