#pragma once
// Grip of a tyre against its slip: rises to 1 at the peak slip, then falls off
// to a sliding value. The car scales it by the load and the friction
// coefficient; the fall-off is what makes a slide progressive instead of binary.
namespace orv {

struct TyreCurve {
  float peakSlip = 0.14f;   // slip angle of the most grip, radians
  float slideGrip = 0.75f;  // fraction of the peak left when fully sliding
  float slideSlip = 3.0f;   // the slide value is reached at this multiple of peakSlip

  // Fraction 0..1 of the peak grip at this slip (sign ignored).
  float Evaluate(float slip) const;
};

}  // namespace orv
