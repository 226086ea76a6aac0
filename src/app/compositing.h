#pragma once

// Whether the windowing system shows a window's opacity now. Under X11 only while a
// compositing manager runs (the owner of the screen's _NET_WM_CM_S<n> selection);
// elsewhere always.
bool window_opacity_shows();
