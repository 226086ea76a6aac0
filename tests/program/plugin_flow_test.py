"""Plug-ins through the real program and its page against the local service: an install
with its progress, an update published by the service, an uninstall to the Trash, a
damaged download; and the hub's own update, whose installer starts through pkexec (a
stand-in) just before the program ends."""

import hashlib
import sys
import time
import unittest

from flow_fixture import DEMO, FlowTest
from hub_process import wait_for
from vst3_fixture import bundle_version

PROGRAM = sys.argv.pop(1)


class PluginFlows(FlowTest):
    program = PROGRAM

    def setUp(self):
        super().setUp()
        self.folders = self.home.folders
        self.hub, self.page = self.start()
        self.page.sign_in(*DEMO)

    def press(self, selector):
        self.page.evaluate(f"document.querySelector({selector!r}).click()")

    def progress(self, plugin_id):
        return [event["pct"] for event in self.page.events("progress") if event["id"] == plugin_id]

    def installed(self, plugin_id):
        library = self.page.call("library")["data"]
        return next(p for p in library["plugins"] if p["id"] == plugin_id)

    def bundles(self):
        """The bundle folders anywhere in the VST3 folder, relative to it."""
        return sorted(str(p.relative_to(self.folders.vst3)) for p in self.folders.vst3.rglob("*.vst3") if p.is_dir())

    def work_folders(self):
        return sorted(p.name for p in self.folders.temp.iterdir() if p.name.startswith("tavi-hub-"))

    def test_install_update_and_uninstall(self):
        # Three megabytes come in chunks of less than half a percent: every step shows.
        self.service.control("plugin", {"id": "vantor", "megabytes": 3})
        self.press('#list .pr[data-id="vantor"] [data-act]')
        self.assertTrue(wait_for(lambda: self.page.rows()["vantor"] == "Installed"), self.page.rows())
        steps = self.progress("vantor")
        first_chunk = steps[1]
        self.assertIn(first_chunk, (0, 1), "the first chunk tells its own step, a second 0 included")
        self.assertEqual(steps, [0, *range(first_chunk, 91), 93, 96, 100])
        bundle = self.folders.maker / "Vantor.vst3"
        self.assertEqual(bundle_version(bundle), "2.3.1")
        self.assertEqual(self.installed("vantor")["installed"],
                         {"formats": {"vst3": str(bundle)}, "version": "2.3.1"})
        self.assertEqual(self.work_folders(), [])

        self.service.control("plugin", {"id": "vantor", "version": "2.4.0"})
        self.assertEqual(self.installed("vantor")["version"], "2.4.0")
        self.press(".sb [data-page=set]")
        self.page.page.wait_until("the settings page", "!!document.querySelector('#set [data-do=check]')")
        self.press("#set [data-do=check]")
        self.assertTrue(wait_for(lambda: self.page.rows()["vantor"] == "Update"), self.page.rows())
        self.assertTrue(wait_for(lambda: self.page.evaluate("document.getElementById('toast-t').textContent")
                                 == "1 update is ready."), "the check ends with its toast")
        self.press('#list .pr[data-id="vantor"] [data-act]')
        self.assertTrue(wait_for(lambda: self.page.rows()["vantor"] == "Installed"), self.page.rows())
        self.assertEqual(bundle_version(bundle), "2.4.0")
        self.assertEqual(self.bundles(), ["Tavilab/Vantor.vst3"])

        self.assertEqual(self.page.call("uninstall", "vantor"), {"ok": True, "data": 1})
        self.assertFalse(bundle.exists())
        self.assertEqual(bundle_version(self.home.trash / "Vantor.vst3"), "2.4.0")
        self.assertIsNone(self.installed("vantor")["installed"])

    def test_a_damaged_download_places_nothing(self):
        self.service.control("plugin", {"id": "pelmar", "sha256": "0" * 64})
        self.assertEqual(self.page.call("install", "pelmar"),
                         {"ok": False, "error": "Pelmar VST3 download is damaged. Try again.", "code": "sha256"})
        self.assertEqual(self.progress("pelmar"), [0, 90])
        self.assertEqual(self.bundles(), [])
        self.assertEqual(self.work_folders(), [])
        self.assertIsNone(self.installed("pelmar")["installed"])

    def test_a_catalog_nested_without_end_gives_an_empty_library(self):
        levels = 1_000_000
        self.service.control("fail", {"path": "/catalog", "body": "[" * levels + "]" * levels})
        library = self.page.call("library")
        self.assertTrue(library["ok"], library)
        self.assertEqual(library["data"]["plugins"], [])
        self.assertEqual(library["data"]["me"]["email"], DEMO[0])
        self.assertIsNone(self.hub.process.poll(), "the hub keeps running")
        self.assertTrue(self.page.call("settings")["ok"])

    def test_an_archive_packed_by_bsdtar_installs(self):
        self.service.control("plugin", {"id": "vantor", "packer": "bsdtar"})
        self.assertEqual(self.page.call("install", "vantor"), {"ok": True, "data": None})
        self.assertEqual(self.bundles(), ["Tavilab/Vantor.vst3"])
        self.assertEqual(bundle_version(self.folders.maker / "Vantor.vst3"), "2.3.1")
        self.assertEqual(self.work_folders(), [])

    def test_hub_update(self):
        self.page.page.wait_until("the update card", "!document.getElementById('hubup').hidden")
        self.assertEqual(self.page.evaluate("document.getElementById('hub-t').textContent"), "Hub 1.2.0")
        release = self.page.call("hubUpdate")["data"]
        self.assertEqual(release["version"], "1.2.0")
        self.assertTrue(release["setup"]["url"].startswith(self.service.api + "/downloads/"))

        self.assertEqual(self.page.call("hubInstall"), {"ok": True, "data": None})
        answered = time.monotonic()
        self.assertEqual(self.page.events("hubProgress"),
                         [{"phase": "download", "pct": 0}, {"phase": "download", "pct": 99},
                          {"phase": "install", "pct": 100}])
        installer = self.folders.temp / "tavi-hub-update" / "Tavilab-Hub-1.2.0-setup.exe"
        self.assertEqual(self.home.recorded("pkexec"), [str(installer), "/P", "/UPDATE", "/R"])
        self.assertEqual(hashlib.sha256(installer.read_bytes()).hexdigest(), release["setup"]["sha256"])
        self.assertEqual(self.hub.wait(timeout=15), 0)
        ended = time.monotonic() - answered
        print(f"the program ended {ended:.2f} s after answering hubInstall")
        self.assertGreater(ended, 0.2, "the program ends 0.4 s after the installer starts")

    def test_hub_update_after_a_dismissed_and_a_refused_prompt(self):
        self.page.page.wait_until("the update card", "!document.getElementById('hubup').hidden")
        installer = self.folders.temp / "tavi-hub-update" / "Tavilab-Hub-1.2.0-setup.exe"
        for code in (126, 127):
            with self.subTest(pkexec=code):
                self.home.write_stand_in("pkexec", f"exit {code}")
                self.home.record_path("pkexec").unlink(missing_ok=True)
                self.assertEqual(self.page.call("hubInstall"),
                                 {"ok": False, "error": "Update cancelled", "code": "cancelled"})
                self.assertEqual(self.home.recorded("pkexec"), [str(installer), "/P", "/UPDATE", "/R"])
                self.assertTrue(installer.exists(), "the installer stays for the next attempt")
                time.sleep(1)
                self.assertIsNone(self.hub.process.poll(), "the hub must stay after a dismissed prompt")
                self.assertTrue(self.page.call("hubUpdate")["ok"])

        self.home.write_stand_in("pkexec", 'exec "$@"')
        self.assertEqual(self.page.call("hubInstall"), {"ok": True, "data": None})
        self.assertEqual(self.hub.wait(timeout=15), 0)
        self.assertIn("Tavilab Hub 1.2.0 installer: /P /UPDATE /R", self.hub.output())


if __name__ == "__main__":
    unittest.main()
