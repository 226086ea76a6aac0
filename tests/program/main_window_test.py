"""A later launch hands over and ends with 0; the running copy brings its main window
forward, or keeps it as it is when the later launch says --background."""

import sys
import time

from hubdriver import Hub


def main(program):
    with Hub(program, "--background") as hub:
        page = hub.page("index.html")
        assert page.call("ready") == {"ok": True, "data": None}
        time.sleep(1)
        assert page.evaluate("document.visibilityState") == "hidden"  # a hidden start

        assert hub.launch("--background") == 0
        time.sleep(1)
        assert page.evaluate("document.visibilityState") == "hidden"

        assert hub.launch() == 0
        page.wait_until("the main window", "document.visibilityState === 'visible'", timeout=10)

        # Closing hides it (menuBar is on), and the next launch brings it back.
        assert page.call("window", "close") == {"ok": True, "data": None}
        page.wait_until("a hidden window", "document.visibilityState === 'hidden'", timeout=10)
        assert hub.launch("some", "argument") == 0
        page.wait_until("the main window", "document.visibilityState === 'visible'", timeout=10)
        assert hub.process.poll() is None

        # With menuBar off, closing quits with 0.
        assert page.call("setSettings", {"menuBar": False})["ok"]
        page.fire("window.webkit.messageHandlers.hub.postMessage({fn: 'window', args: ['close']})")
        assert hub.wait(timeout=15) == 0
    print("second launch: passed")


if __name__ == "__main__":
    main(sys.argv[1])
