/*
 * Computes a fade's opacity from elapsed time: the time becomes a share of the duration, which the
 * easing curve then bends.
 */
#include "app/fade.h"

#include <algorithm>
#include <cmath>

namespace tavi {
namespace {

double progress(const Fade& fade, double elapsed) {
  // The negated test also catches a NaN duration, which counts as finished.
  if (!(fade.seconds > 0)) return 1;
  return std::clamp(elapsed / fade.seconds, 0.0, 1.0);
}

double ease_in_out_cubic(double x) {
  if (x < 0.5) return 4 * x * x * x;
  // For x = 0.75, rest is 0.5 and the result 1 - 0.125 / 2 = 0.9375.
  double rest = 2 - 2 * x;
  return 1 - rest * rest * rest / 2;
}

}  // namespace

double fade_opacity(const Fade& fade, double elapsed) {
  return fade.from + ease_in_out_cubic(progress(fade, elapsed)) * (fade.to - fade.from);
}

bool fade_done(const Fade& fade, double elapsed) { return progress(fade, elapsed) >= 1; }

std::uint8_t alpha_byte(double opacity) {
  if (std::isnan(opacity)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
}

}  // namespace tavi
