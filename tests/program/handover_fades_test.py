"""The splash's hand-over to the main window on an X display without a compositing
manager, and with one (a stand-in that owns the _NET_WM_CM_S<n> selection). Without one,
opacity does nothing: the main window stays off the screen while the splash shows, and
appears with its page drawn once its fade-in begins. With one, the main window is on
the screen, transparent, under the splash, as before."""

import os
import subprocess
import sys
import tempfile
import time

from hub_process import visible_windows, wait_for
from hubdriver import Hub

MAIN_SIZE = (1040, 680)
SPLASH_SIZE = (660, 400)


def window_size(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    values = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return int(values.get("Width", 0)), int(values.get("Height", 0))


def shown_sizes(hub):
    return sorted(window_size(w) for w in visible_windows(hub.process.pid))


def white_share(window):
    """The share of the window's pixels that are white."""
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "window.png")
        subprocess.run(["import", "-window", window, picture], check=True)
        return float(subprocess.run(
            ["convert", picture, "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]",
             "info:"], capture_output=True, text=True, check=True).stdout)


def hand_over(program, composited):
    with Hub(program) as hub:
        hub.page("splash.html")
        page = hub.page("index.html")
        assert wait_for(lambda: shown_sizes(hub) != [], 15), "no window came up"
        page.wait_until("the page's start", "!document.body.classList.contains('booting')", 15)
        # "ready" follows at once, and then the splash shows for at least 0.5 s more.
        time.sleep(0.1)
        assert hub.has_page("splash.html")
        under_splash = sorted([MAIN_SIZE, SPLASH_SIZE] if composited else [SPLASH_SIZE])
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline:
            assert shown_sizes(hub) == under_splash, shown_sizes(hub)

        assert wait_for(lambda: shown_sizes(hub) == [MAIN_SIZE], 10, step=0.01), shown_sizes(hub)
        if not composited:
            # Its page is drawn as it appears (the sign-in screen's pictures fill half of it).
            [window] = visible_windows(hub.process.pid)
            assert white_share(window) < 0.7, white_share(window)
        page.wait_until("the main window", "document.visibilityState === 'visible' && "
                        "!document.body.classList.contains('still')", 10)
        assert not hub.has_page("splash.html")


def main(program, compositor_probe):
    hand_over(program, composited=False)
    with subprocess.Popen([compositor_probe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          text=True) as probe:
        assert probe.stdout.readline().strip() == "owner"
        try:
            hand_over(program, composited=True)
        finally:
            probe.stdin.close()
    print("hand-over fades: passed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
