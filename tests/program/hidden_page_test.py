"""A hidden page's timers run when they are due: Chromium would hold them to whole seconds,
and the main page waits 30 ms by a timer before it says "ready" while its window is hidden."""

import sys

from hubdriver import Hub

# Five 30 ms timers one after another; held to whole seconds they would take over 4 s.
FIVE_TIMERS = """(async () => {
  const start = performance.now();
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 30));
  return performance.now() - start;
})()"""


def main(program):
    with Hub(program, "--background") as hub:
        page = hub.page("index.html")
        assert page.evaluate("document.visibilityState") == "hidden"
        took = page.evaluate(FIVE_TIMERS)
        assert took < 2000, f"five 30 ms timers of the hidden page took {took:.0f} ms"
    print("hidden page: passed")


if __name__ == "__main__":
    main(sys.argv[1])
