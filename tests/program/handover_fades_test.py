"""The splash's hand-over to the main window on an X display without a compositing
manager, and with one (a stand-in that owns the _NET_WM_CM_S<n> selection). Without one,
opacity does nothing: the main window stays off the screen while the splash shows, and
appears with its page drawn once its fade-in begins; the splash too goes on the screen
only once its page has drawn, so no sample of the screen after its map shows it blank
white. With one, the main window is on the screen, transparent, under the splash, as
before."""

import contextlib
import os
import subprocess
import sys
import tempfile
import time

from hub_process import stand_in_compositor, visible_windows, wait_for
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


# Notes the moment the page's "still" goes, which the main window's enter script does.
NOTE_ENTERING = """(() => {
  window.__enteredAt = null;
  new MutationObserver(() => {
    if (window.__enteredAt === null && !document.body.classList.contains('still'))
      window.__enteredAt = Date.now();
  }).observe(document.body, {attributes: true});
})()"""


@contextlib.contextmanager
def first_frames(probe, size):
    """Watches the screen while the block runs; gives a dictionary that holds, once the
    block is done, what the first 0.5 s after the map of a window of that size showed."""
    with subprocess.Popen([probe, *map(str, size)], stdout=subprocess.PIPE, text=True) as process:
        if process.stdout.readline().strip() != "watching":
            raise AssertionError("the first-frames probe cannot watch the display")
        seen = {}
        try:
            yield seen
            line = process.stdout.readline()
            seen.update((key, int(value)) for key, value in (pair.split("=") for pair in line.split()))
        finally:
            process.kill()


def hand_over(program, composited):
    with Hub(program) as hub:
        page = hub.page("index.html")
        page.evaluate(NOTE_ENTERING)
        assert page.evaluate("document.body.classList.contains('still')")
        # The windows on the screen, sampled until the main window shows alone; each
        # sample with the moment it had been taken by.
        samples = []
        first_look = None
        while not samples or samples[-1][1] != [MAIN_SIZE]:
            assert len(samples) < 2000, samples[-1]
            sizes = shown_sizes(hub)
            samples.append((time.time(), sizes))
            if MAIN_SIZE in sizes and first_look is None and not composited:
                main = [w for w in visible_windows(hub.process.pid) if window_size(w) == MAIN_SIZE]
                first_look = white_share(main[0]) if main else None
        page.wait_until("the main page's enter", "window.__enteredAt !== null", 10)
        entered = page.evaluate("window.__enteredAt") / 1000
        # Up to a moment safely before the main window's fade-in began.
        before = [sizes for taken, sizes in samples if taken < entered - 0.2]
        assert [SPLASH_SIZE] in before or sorted([MAIN_SIZE, SPLASH_SIZE]) in before, samples
        if composited:
            assert sorted([MAIN_SIZE, SPLASH_SIZE]) in before, samples
        else:
            assert all(MAIN_SIZE not in sizes for sizes in before), samples
            # Its page is drawn as it appears (the sign-in screen's pictures fill half of it).
            assert first_look is not None and first_look < 0.7, first_look
        assert not hub.has_page("splash.html")


def main(program, compositor_probe, first_frames_probe):
    with first_frames(first_frames_probe, SPLASH_SIZE) as splash:
        hand_over(program, composited=False)
    assert splash.get("samples", 0) > 0 and splash["white"] == 0, \
        f"the splash showed blank white after its map: {splash}"
    with stand_in_compositor(compositor_probe):
        hand_over(program, composited=True)
    print("hand-over fades: passed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
