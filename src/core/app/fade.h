#pragma once

#include "app/window_host.h"

#include <cstdint>

namespace tavi {

// The fades of the start-up windows.
inline constexpr Fade fade_in_splash{0.42, 0, 1};
inline constexpr Fade fade_out_splash{0.42, 1, 0};
inline constexpr Fade fade_in_main{0.62, 0, 1};

// The opacity `elapsed` seconds into the fade: ease-in-out cubic, exactly the end
// opacity once the duration has passed.
double fade_opacity(const Fade& fade, double elapsed);
bool fade_done(const Fade& fade, double elapsed);

// round(clamp(opacity, 0, 1) × 255), halves away from zero; not a number gives 0.
std::uint8_t alpha_byte(double opacity);

}  // namespace tavi
