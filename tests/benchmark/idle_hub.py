"""Prints the processor time the shown, idle, signed-in hub uses (its own process and its
QtWebEngineProcess children) beside a bare Qt WebEngine view of a still page, as shares of
one core over the same span. Prints numbers; never fails on them.
  idle_hub.py <tavilab-hub> <bare_view> [seconds]"""

import subprocess
import sys
import time

from engine_watch import WindowMaps, cpu_share
from page_homes import LocalService, service_home
from hubdriver import Hub

WINDOW = (1040, 680)
SETTLED = """document.visibilityState === 'visible' && document.querySelector('[data-s="lib"]:not(.off)')
  && !document.body.classList.contains('entering') && document.getAnimations().every(
    (a) => a.playState !== 'running' || a.effect.getTiming().iterations === Infinity)"""


def hub_share(program, seconds):
    with LocalService() as service, WindowMaps() as maps:
        home = service_home(service, signed_in=True)
        try:
            with Hub(program, home=home) as hub:
                if maps.wait_for(*WINDOW, timeout=60) is None:
                    raise AssertionError("the main window never showed")
                page = hub.page("index.html")
                page.wait_until("the library, shown and still", SETTLED, timeout=60)
                page.close()
                hub.pages.remove(page)
                time.sleep(1)
                return cpu_share(hub.process.pid, seconds)
        finally:
            home.close()


def bare_share(bare_view, seconds):
    with WindowMaps() as maps:
        view = subprocess.Popen([bare_view, "still"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if maps.wait_for(*WINDOW, timeout=60) is None:
                raise AssertionError("the bare view never showed")
            time.sleep(2)
            return cpu_share(view.pid, seconds)
        finally:
            view.kill()
            view.wait()


def main(program, bare_view, seconds=10.0):
    hub = hub_share(program, seconds)
    bare = bare_share(bare_view, seconds)
    print(f"shown idle hub, signed in, over {seconds:g} s (share of one core, main process and "
          "QtWebEngineProcess children)")
    print(f"  hub        {hub * 100:6.2f} %   (goal: below 5 %)")
    print(f"  bare view  {bare * 100:6.2f} %   (a still page)")
    print(f"  hub / bare {hub / bare:.1f}" if bare > 0 else "  hub / bare: the bare view used no time")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *(float(a) for a in sys.argv[3:]))
