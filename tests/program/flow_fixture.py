"""What the service-flow tests share: a home pointed at the local service with a VST3 folder
of its own and stand-ins for xdg-open and pkexec, and the page's side (its events, its
sign-in form, its library)."""

import json
import os
import pathlib
import stat
import subprocess
import unittest

from hub_process import HubHome, wait_for
from hubdriver import Hub
from local_service import LocalService
from vst3_fixture import Vst3Folders

DEMO = ("demo@tavilab.test", "listen-closely")
TWO_STEP = ("mfa@tavilab.test", "mfa-password", "424242")
# The session token's item in the Secret Service.
CREDENTIAL = ["service", "com.tavilab.hub", "user", "session"]

# Writes the arguments one a line, all at once (the test waits for the file).
RECORDER = """#!/bin/sh
printf '%s\\n' "$@" > "{record}.partial" && mv "{record}.partial" "{record}"
"""


class FlowHome(HubHome):
    """A private home for the program, pointed at the service, with the demo's VST3 folder
    (folders.maker) and a temporary folder (folders.temp). xdg-open and pkexec are
    stand-ins that record their arguments and do nothing else, unless a test gives them
    more to do (write_stand_in)."""

    def __init__(self, service):
        super().__init__()
        self.env.update(service.hub_env())
        self.folders = Vst3Folders(self.root, self.env)
        self.trash = pathlib.Path(self.env["XDG_DATA_HOME"]) / "Trash" / "files"
        self.stand_ins = self.root / "bin"
        self.stand_ins.mkdir()
        for name in ("xdg-open", "pkexec"):
            self.write_stand_in(name)
        self.env["PATH"] = str(self.stand_ins) + os.pathsep + self.env["PATH"]

    def write_stand_in(self, name, then=""):
        """The stand-in records its arguments, then runs the shell line `then`."""
        script = self.stand_ins / name
        script.write_text(RECORDER.format(record=self.record_path(name)) + then + "\n")
        script.chmod(script.stat().st_mode | stat.S_IXUSR)

    def record_path(self, stand_in):
        return self.root / (stand_in + ".args")

    def recorded(self, stand_in, timeout=15):
        """The arguments the stand-in was last started with."""
        record = self.record_path(stand_in)
        assert wait_for(record.exists, timeout), stand_in + " was never started"
        return record.read_text().splitlines()

    def files_holding(self, text):
        """The files under the home and its folders whose bytes hold the text."""
        needle = text.encode()
        found = []
        for path in self.root.rglob("*"):
            if path.is_file() and not path.is_symlink():
                try:
                    if needle in path.read_bytes():
                        found.append(path)
                except OSError:
                    pass
        return found


# Keeps every event the app sends, in order, before the page's own handlers see it.
RECORD_EVENTS = """(() => {
  if (window.__flowEvents) return;
  window.__flowEvents = [];
  const deliver = window.__hubEmit;
  window.__hubEmit = function (name, data) {
    window.__flowEvents.push([name, data]);
    return deliver.apply(this, arguments);
  };
})()"""

SCREEN = """(() => {
  const shown = document.querySelector('[data-s]:not(.off)');
  return shown ? shown.dataset.s : null;
})()"""


class FlowPage:
    """The main page of a running hub, with its events recorded from the start."""

    def __init__(self, hub):
        self.hub = hub
        self.page = hub.page("index.html")
        self.page.evaluate(RECORD_EVENTS)
        # The page's own start (the library or the sign-in screen) settles first.
        self.page.wait_until("the page's start", "document.visibilityState === 'visible' && "
                             "!document.body.classList.contains('booting')")

    def evaluate(self, expression, timeout=30):
        return self.page.evaluate(expression, timeout)

    def call(self, fn, *args):
        return self.page.call(fn, *args)

    def events(self, name=None):
        recorded = self.evaluate("window.__flowEvents")
        return [data for event, data in recorded if event == name] if name else recorded

    def wait_for_event(self, name, timeout=30):
        assert wait_for(lambda: self.events(name), timeout), "no event " + name
        return self.events(name)

    def screen(self):
        return self.evaluate(SCREEN)

    def wait_for_screen(self, name, timeout=30):
        assert wait_for(lambda: self.screen() == name, timeout), \
            f"the {name} screen did not show (it is {self.screen()})"

    def rows(self):
        """The library's rows: id to the text of their status cell."""
        return self.evaluate("Object.fromEntries(Array.from(document.querySelectorAll('#list .pr'))"
                             ".map((row) => [row.dataset.id, row.querySelector('.st').textContent]))")

    def sign_in_error(self):
        """The sign-in card's error line while it shows, else None."""
        return self.evaluate("document.getElementById('err-box').classList.contains('off') ? null"
                             " : document.getElementById('err').textContent")

    def submit_sign_in(self, email, password, name=None):
        """Fills the sign-in card's form as a user would and sends it; with a name, on the
        "Create account" tab."""
        tab = "tab-up" if name is not None else "tab-in"
        self.evaluate(f"document.getElementById({json.dumps(tab)}).click()")
        fields = {"f-email": email, "f-pass": password}
        if name is not None:
            fields["f-name"] = name
        self.evaluate("(() => { const fields = " + json.dumps(fields) + ";"
                      " for (const [id, value] of Object.entries(fields)) {"
                      "   const input = document.getElementById(id);"
                      "   input.value = value; input.dispatchEvent(new Event('input')); }"
                      " document.getElementById('auth-form').requestSubmit(); })()")

    def sign_in(self, email, password):
        """Signs in through the form; the library then shows."""
        self.submit_sign_in(email, password)
        self.wait_for_screen("lib")

    def wait_for_two_step_form(self):
        self.page.wait_until("the two-step form", "!document.getElementById('mfa-form')"
                             ".classList.contains('off')")

    def type_code(self, code):
        """Types a two-step code; six digits send the form by themselves."""
        self.wait_for_two_step_form()
        self.evaluate("(() => { const input = document.getElementById('f-code');"
                      f" input.value = {json.dumps(code)}; input.dispatchEvent(new Event('input')); }})()")


def stored_credentials():
    """The Secret Service's items of the session token, as secret-tool prints them."""
    return subprocess.run(["secret-tool", "search", "--all", *CREDENTIAL],
                          capture_output=True, text=True, timeout=30).stdout


class FlowTest(unittest.TestCase):
    """One local service for the test class. Each test starts from a reset service, a home
    of its own and no stored session token (the tests of a file share a keyring)."""

    program = None  # the program under test

    @classmethod
    def setUpClass(cls):
        cls.service = LocalService()
        cls.addClassCleanup(cls.service.close)

    def setUp(self):
        self.service.control("reset", {})
        subprocess.run(["secret-tool", "clear", *CREDENTIAL], timeout=30)  # 1: nothing there
        self.home = FlowHome(self.service)
        self.addCleanup(self.home.close)

    def start(self, *args):
        """The program in the test's home, and its main page once its start has settled."""
        hub = self.enterContext(Hub(self.program, *args, home=self.home))
        return hub, FlowPage(hub)
