"""Starts the real program in a private home for a test, and looks at its windows."""
import contextlib
import os
import pathlib
import subprocess
import tempfile
import time


class HubHome:
    """A temporary HOME, XDG folders and TMPDIR, so each test has its own running copy."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="tavi-e2e-")
        self.root = root = pathlib.Path(self._dir.name)
        self.env = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"):
            folder = root / name.lower()
            folder.mkdir()
            self.env[name] = str(folder)
        runtime = root / "runtime"
        runtime.mkdir(mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = str(runtime)

    def start(self, program, *args):
        return subprocess.Popen([program, *args], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, program, *args, timeout=30):
        return subprocess.run([program, *args], env=self.env, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self._dir.cleanup()


def wait_for(predicate, timeout=30.0, step=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return False


def visible_windows(pid):
    """The ids of the visible X windows of one process (--all: every condition holds)."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "."],
                           capture_output=True, text=True)
    return found.stdout.split()


def window_icons(window):
    """The pictures of an X window's _NET_WM_ICON, each as (width, height, ARGB values)."""
    found = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                           capture_output=True, text=True).stdout
    values = [int(v) for v in found.partition("=")[2].replace(",", " ").split()]
    icons = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return icons


def picture_argb(path):
    """A picture file's pixels as ARGB values, read by ImageMagick."""
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
            for i in range(0, len(rgba), 4)]


def same_pixels(argb, other):
    """Equal pictures, up to the rounding of colours stored premultiplied by their alpha."""
    def close(a, b):
        alpha = a >> 24
        return alpha == b >> 24 and all(
            abs((a >> shift & 0xff) - (b >> shift & 0xff)) * alpha <= 255 for shift in (0, 8, 16))
    return len(argb) == len(other) and all(close(a, b) for a, b in zip(argb, other))


@contextlib.contextmanager
def stand_in_compositor(probe):
    """While the block runs, the compositor probe owns the display's _NET_WM_CM_S<n>
    selection, so the program takes the display for a composited one."""
    with subprocess.Popen([probe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as process:
        if process.stdout.readline().strip() != "owner":
            raise AssertionError("the compositor probe got no hold of the selection")
        try:
            yield
        finally:
            process.stdin.close()
