"""What the page benchmarks watch from outside a program: the processor time of a process
and its descendants (the QtWebEngineProcess children), and the moment one of its windows
is mapped on the X display."""

import ctypes
import ctypes.util
import os
import select
import time

TICKS = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()  # the fields after the command name


def process_tree(pid):
    """The process and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                children.setdefault(int(_stat_fields(entry)[1]), []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def cpu_seconds(pids):
    """User and system time of these processes so far; those that are gone count nothing."""
    total = 0
    for pid in pids:
        try:
            fields = _stat_fields(pid)
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICKS


def cpu_share(pid, seconds):
    """The share of one core the process and its descendants used over that many seconds."""
    pids = process_tree(pid)
    used, start = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pids) - used) / (time.monotonic() - start)


class _MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_char * 128)]


MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda *_: 0)


class WindowMaps:
    """The top-level windows mapped on $DISPLAY from now on (without a window manager,
    top-level windows are children of the root window)."""

    def __init__(self):
        x = self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        for name in ("XDefaultRootWindow", "XSelectInput", "XPending", "XNextEvent",
                     "XConnectionNumber", "XGetWindowAttributes", "XCloseDisplay", "XFlush"):
            getattr(x, name).argtypes = [ctypes.c_void_p] + {
                "XSelectInput": [ctypes.c_ulong, ctypes.c_long], "XNextEvent": [ctypes.c_void_p],
                "XGetWindowAttributes": [ctypes.c_ulong, ctypes.c_void_p]}.get(name, [])
        x.XSetErrorHandler(_ERROR_HANDLER)  # a window gone meanwhile is no reason to stop
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        x.XSelectInput(self.display, x.XDefaultRootWindow(self.display), SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.display)
        self.fd = x.XConnectionNumber(self.display)

    def forget(self):
        """Drops the maps seen so far."""
        event = ctypes.create_string_buffer(192)
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, event)

    def wait_for(self, width, height, timeout):
        """The monotonic time at which a window of that size was mapped, or None."""
        deadline = time.monotonic() + timeout
        event = ctypes.create_string_buffer(192)
        while time.monotonic() < deadline:
            if not self.x.XPending(self.display):
                select.select([self.fd], [], [], max(0, deadline - time.monotonic()))
                continue
            self.x.XNextEvent(self.display, event)
            mapped = _MapEvent.from_buffer(event)
            if mapped.type != MAP_NOTIFY:
                continue
            seen = time.monotonic()
            size = _Attributes()
            if (self.x.XGetWindowAttributes(self.display, mapped.window, ctypes.byref(size))
                    and (size.width, size.height) == (width, height)):
                return seen
        return None

    def close(self):
        self.x.XCloseDisplay(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.close()

