"""The tray icon on a display of its own with a tray (trayer): "menuBar" false hides it,
true shows it again, a left click shows the hidden main window when the button is released
and opens no menu, and the menu's "Quit Tavilab Hub" ends the process with 0."""

import os
import re
import subprocess
import sys
import time

from hub_process import wait_for
from hubdriver import Hub


class Display:
    """An Xvfb display with a tray of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("XAUTHORITY", None)
        self.trayer = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--widthtype", "pixel", "--width", "200",
             "--height", "32", "--SetDockType", "false"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def icon_position(self):
        """The hub's icon in the tray's panel, as its centre on the screen, or None."""
        tree = self.run("xwininfo", "-tree", "-name", "panel")
        match = re.search(r'\("tavilab-hub" "Tavilab Hub"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(\d+)\+(\d+)',
                          tree)
        if not match:
            return None
        width, height, x, y = map(int, match.groups())
        return x + width // 2, y + height // 2

    def hub_windows(self):
        """The hub's visible windows, its menus included."""
        return set(self.run("xdotool", "search", "--onlyvisible", "--classname", "tavilab-hub").split())

    def close(self):
        for process in (self.trayer, self.xvfb):
            process.kill()
            process.wait()


def main(program):
    display = Display()
    try:
        assert wait_for(lambda: "panel" in display.run("xwininfo", "-root", "-tree")), "no tray"
        with Hub(program, env={"DISPLAY": display.name, "XAUTHORITY": ""}) as hub:
            page = hub.page("index.html")
            assert wait_for(display.icon_position), "no tray icon"

            assert page.call("setSettings", {"menuBar": False})["data"]["menuBar"] is False
            assert wait_for(lambda: display.icon_position() is None), "the icon stayed"
            assert page.call("setSettings", {"menuBar": True})["ok"]
            assert wait_for(display.icon_position), "the icon did not come back"

            # The main window takes the focus when it shows, which closes an open menu; the
            # tray may still be laying the icon out when the click comes; keys sent before
            # the menu shows are lost.
            page.wait_until("the main window", "document.visibilityState === 'visible'")
            assert wait_for(lambda: not hub.has_page("splash.html")), "the splash stayed"
            windows = display.hub_windows()
            menu_shown = lambda: display.hub_windows() - windows
            shown = "document.visibilityState === 'visible'"

            # The left button: the press does nothing, the release over the icon shows the
            # main window; a release away from the icon does nothing.
            def hide_main_window():
                assert page.call("window", "close")["ok"]
                page.wait_until("a hidden window", "document.visibilityState === 'hidden'", timeout=10)

            def left_click():
                x, y = display.icon_position()
                display.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
                time.sleep(1)
                assert not page.evaluate(shown), "the press showed the main window"
                display.run("xdotool", "mouseup", "1")
                return wait_for(lambda: page.evaluate(shown), timeout=5)

            hide_main_window()
            # The tray may still be laying the icon out: click again when the first missed.
            assert any(left_click() for _ in range(3)), "a left click did not show the main window"
            assert not menu_shown(), "a left click opened the menu"
            hide_main_window()
            x, y = display.icon_position()
            display.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1",
                        "mousemove", "640", "300", "mouseup", "1")
            time.sleep(1)
            assert not page.evaluate(shown), "a release away from the icon showed the main window"

            def right_click():
                x, y = display.icon_position()
                display.run("xdotool", "mousemove", str(x), str(y), "click", "3")
                return wait_for(menu_shown, timeout=3)

            def pick_quit():
                if not any(menu_shown() or right_click() for _ in range(3)):
                    return False
                time.sleep(0.3)
                display.run("xdotool", "key", "Up", "Return")  # the last entry: Quit
                return wait_for(lambda: hub.process.poll() is not None, timeout=5)

            # A busy machine may still lose the keys: pick "Quit" until the process ends.
            assert any(pick_quit() for _ in range(3)), "Quit did not end the hub"
            assert hub.wait(timeout=15) == 0
    finally:
        display.close()
    print("tray: passed")


if __name__ == "__main__":
    main(sys.argv[1])
