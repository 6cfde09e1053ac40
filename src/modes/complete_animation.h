#pragma once
// Slides a result panel's parts in one after another: every 0.8 s the next
// part moves across to its place (and a slide sound plays); the last part,
// the buttons, also rises into place 0.8 s after the one before it started.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class AudioClip;

class CompleteAnimation : public Component {
 public:
  static constexpr float kEvery = 0.8f, kMove = 0.3f;

  std::shared_ptr<const AudioClip> slideClip;
  std::vector<Ref<RectTransform>> slidingObjects;

  void Start() override;

 private:
  Routine Slide();
};

}  // namespace orv
