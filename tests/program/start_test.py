"""A normal start: the splash loads, the main page says "ready", the splash gives way
and the main window shows; the page then reads and writes its settings."""

import json
import os
import pathlib
import sys

from hub_process import picture_argb, same_pixels, visible_windows, wait_for, window_icons
from hubdriver import Hub

icon_group = pathlib.Path(__file__).resolve().parents[2] / "icons" / "icon.ico"


def main(program):
    with Hub(program) as hub:
        splash = hub.page("splash.html")
        assert splash.evaluate("document.documentElement.classList.contains('win')")
        assert splash.evaluate("window.__taviShim === undefined")  # no page bridge there

        page = hub.page("index.html")
        assert page.evaluate("window.hubPlatform") == "win"
        assert page.evaluate("document.documentElement.classList.contains('win')")
        # The page sends its own steps and "ready"; one more of each changes nothing.
        assert page.call("splash", "Checking your account", "", 0) == {"ok": True, "data": None}
        assert page.call("ready") == {"ok": True, "data": None}
        page.wait_until("the main window", "document.visibilityState === 'visible'", timeout=15)
        assert wait_for(lambda: not hub.has_page("splash.html")), "the splash stayed"

        # The window icon is the icon group's 32-pixel picture (the style's large-icon size).
        # The page may learn it is shown before the X server maps the window.
        assert wait_for(lambda: len(visible_windows(hub.process.pid)) == 1), visible_windows(hub.process.pid)
        [window] = visible_windows(hub.process.pid)
        icons = window_icons(window)
        sizes = [(width, height) for width, height, _ in icons]
        assert sizes == [(32, 32)], sizes
        assert same_pixels(icons[0][2], picture_argb(f"{icon_group}[2]"))
        data = pathlib.Path(hub.env["XDG_DATA_HOME"])
        assert (data / "icons/hicolor/256x256/apps/com.tavilab.hub.png").is_file()
        assert (data / "Tavilab Hub/QtWebEngine/com.tavilab.hub").is_dir()

        # Settings through the bridge, stored in the file's own form.
        answer = page.call("setSettings", {"sounds": False, "openAtLogin": "no"})
        assert answer["ok"] and answer["data"]["sounds"] is False, answer
        assert answer["data"]["version"] == "1.1.5" and answer["data"]["platform"] == "win"
        with open(hub.settings_file(), encoding="utf-8") as f:
            text = f.read()
        assert text == json.dumps({"formats": {"au": False, "vst3": True}, "sounds": False},
                                  indent=2, sort_keys=True), text
        assert not os.path.exists(hub.settings_file() + ".tmp")
        assert page.call("settings")["data"]["sounds"] is False

        # Bad input from the page is answered, never fatal.
        assert page.call("lens") == {"ok": False, "error": "Unknown call lens", "code": "error"}
        rejected = page.evaluate(
            "window.webkit.messageHandlers.hub.postMessage({args: 5}).then(() => '', e => e.message)")
        assert "command `hub`" in rejected, rejected
        rejected = page.evaluate("window.__taviInvoke('other', {}).then(() => '', e => e.message)")
        assert rejected == "command other not found", rejected
        assert page.call("status", "not an object") == {"ok": True, "data": None}
        assert hub.process.poll() is None
    print("start: passed")


if __name__ == "__main__":
    main(sys.argv[1])
