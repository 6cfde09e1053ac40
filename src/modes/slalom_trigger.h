#pragma once
// One slalom gate's passing line: the gap between its two posts. The car
// passes the gate when the path of its centre from one physics step to the
// next crosses the gap, so a gate counts at any speed, a car that goes round
// a post crosses nothing, and one that only clips the gap on its way into a
// post has not passed (an overlap with a volume in the gap would count it).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class SlalomTrigger : public Component {
 public:
  Ref<GameObject> thisObj;  // the gate, hidden once passed
  // The gap between the posts' inner faces, across the object's local x,
  // centred on its origin.
  float halfWidth = 2;

  // Whether the ground path from `from` to `to` (x and z) crosses the line
  // from `postA` to `postB` strictly between the posts.
  static bool Crosses(Vector3 from, Vector3 to, Vector3 postA, Vector3 postB);

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void Pass();
  bool CarCentre(Vector3& out) const;

  bool hasLast_ = false;
  Vector3 last_;
};

}  // namespace orv
