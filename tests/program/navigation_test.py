"""The main window stays on the packed pages: wherever the page's own script sends its
view, the window shows the hub's page again, and the page takes clicks."""

import json
import sys
import time

from hub_process import wait_for
from hubdriver import Hub

# Each sends the main page's view somewhere else.
NAVIGATIONS = [
    "location.href = 'about:blank'",
    "location.replace('about:blank')",
    "location.assign('about:blank#x')",
    "location.href = 'about:srcdoc'",
    "location.href = 'data:text/html,elsewhere'",
    "window.open('about:blank', '_self')",
    "location.href = 'http://127.0.0.1:9/'",
]

BACK_HOME = ("location.href.endsWith('/index.html') && document.readyState === 'complete' && "
             "!!document.body && !document.body.classList.contains('still')")


def main(program):
    with Hub(program) as hub:
        page = hub.page("index.html")
        page.wait_until("the main window", "document.visibilityState === 'visible' && "
                        "!document.body.classList.contains('still')", timeout=20)
        for navigation in NAVIGATIONS:
            page.evaluate("setTimeout(() => { " + navigation + " }, 0)")
            time.sleep(2)  # a navigation that is not refused has committed by then

            def back_home():
                try:
                    return page.evaluate(BACK_HOME, 5)
                except (AssertionError, OSError):
                    return False  # between two documents
            assert wait_for(back_home, 15), \
                navigation + " left the view at " + json.dumps(page.evaluate("location.href"))
        assert hub.process.poll() is None
    print("navigation: passed")


if __name__ == "__main__":
    main(sys.argv[1])
