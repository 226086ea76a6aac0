"""Prints the time from a start to "ready" of the hub, signed out and signed in, beside a
bare Qt WebEngine view whose hidden page waits 30 ms by a timer as the hub's page does.
On a composited display the hub maps its main window when "ready" has come (the
hand-over starts), the bare view when its timer has run: both are seen as that map. The
compositor probe stands in for a compositing manager, since without one the hub keeps its
main window off the screen until its fade-in. Each run has a fresh home; hub and bare
view run in pairs, taking turns to go first. Prints numbers; never fails on them.
  start_to_ready.py <tavilab-hub> <bare_view> <compositor_probe> [pairs]"""

import statistics
import subprocess
import sys
import time

from engine_watch import WindowMaps
from page_homes import LocalService, service_home
from hub_process import stand_in_compositor

WINDOW = (1040, 680)


def seconds_to_map(maps, command, env=None):
    maps.forget()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = maps.wait_for(*WINDOW, timeout=60)
    finally:
        process.kill()
        process.wait()
    if mapped is None:
        raise AssertionError(f"{command[0]} never showed its window")
    return mapped - start


def hub_seconds(maps, program, service, signed_in):
    home = service_home(service, signed_in)
    try:
        return seconds_to_map(maps, [program], home.env)
    finally:
        home.close()


def report(name, hub, bare):
    ratios = [h / b for h, b in zip(hub, bare)]
    print(f"  {name:11} hub {statistics.median(hub) * 1000:5.0f} ms   bare view "
          f"{statistics.median(bare) * 1000:5.0f} ms   hub / bare {statistics.median(ratios):.2f} "
          f"(medians of {len(hub)} pairs; hub {min(hub) * 1000:.0f} to {max(hub) * 1000:.0f} ms)")


def main(program, bare_view, compositor_probe, pairs=5):
    print("start to \"ready\" (the window mapped), hub beside a bare Qt WebEngine view")
    with stand_in_compositor(compositor_probe), LocalService() as service, WindowMaps() as maps:
        for signed_in in (False, True):
            hub, bare = [], []
            for turn in range(pairs):
                runs = [lambda: hub.append(hub_seconds(maps, program, service, signed_in)),
                        lambda: bare.append(seconds_to_map(maps, [bare_view, "ready"]))]
                for run in runs if turn % 2 == 0 else reversed(runs):
                    run()
            report("signed in" if signed_in else "signed out", hub, bare)
        throttled = [seconds_to_map(maps, [bare_view, "ready", "--throttled"]) for _ in range(pairs)]
    print(f"  bare view with the engine's own timer throttling: {statistics.median(throttled) * 1000:.0f} ms")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], *(int(a) for a in sys.argv[4:]))
