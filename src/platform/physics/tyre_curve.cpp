#include "platform/physics/tyre_curve.h"

#include <cmath>

namespace orv {

float TyreCurve::Evaluate(float slip) const {
  float s = std::fabs(slip) / (peakSlip > 1e-4f ? peakSlip : 1e-4f);
  if (s <= 1.0f) return s * (2.0f - s);  // slope 2 at zero, flat at the peak
  float span = slideSlip > 1.0f ? slideSlip - 1.0f : 1e-3f;
  float t = (s - 1.0f) / span;
  if (t >= 1.0f) return slideGrip;
  float smooth = t * t * (3.0f - 2.0f * t);
  return 1.0f - (1.0f - slideGrip) * smooth;
}

}  // namespace orv
