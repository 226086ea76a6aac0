"""An update through the real program into a VST3 folder that fills while the new copy is
placed: the older version stays installed and listed, and the folder holds what it held.

The VST3 folder is a small tmpfs, mounted in a mount namespace of the test's own (root)."""

import os
import subprocess
import sys
import unittest

from flow_fixture import DEMO, FlowTest
from pkexec_fixture import run_in_private_mounts
from vst3_fixture import bundle_version

run_in_private_mounts()
PROGRAM = sys.argv.pop(1)


def tree_of(root):
    """Every file and folder below root with its bytes."""
    tree = {}
    for folder, folders, files in os.walk(root):
        for name in folders:
            tree[os.path.relpath(os.path.join(folder, name), root)] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as file:
                tree[os.path.relpath(os.path.join(folder, name), root)] = file.read()
    return tree


class FullPluginsFolder(FlowTest):
    program = PROGRAM

    def test_an_update_that_does_not_fit_keeps_the_older_version(self):
        vst3 = self.home.folders.vst3
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tavi-test-vst3", str(vst3)], check=True)
        self.addCleanup(subprocess.run, ["umount", str(vst3)], check=True)
        hub, page = self.start()
        page.sign_in(*DEMO)
        self.assertEqual(page.call("install", "vantor"), {"ok": True, "data": None})
        bundle = self.home.folders.maker / "Vantor.vst3"
        before = tree_of(vst3)
        self.assertEqual(bundle_version(bundle), "2.3.1")

        self.service.control("plugin", {"id": "vantor", "version": "2.4.0", "megabytes": 3})
        self.assertEqual(page.call("install", "vantor"),
                         {"ok": False, "code": "error",
                          "error": "Couldn’t change the plug-ins folder: No space left on device (os error 28)"})
        self.assertEqual(tree_of(vst3), before)
        library = page.call("library")["data"]
        vantor = next(p for p in library["plugins"] if p["id"] == "vantor")
        self.assertEqual(vantor["installed"], {"formats": {"vst3": str(bundle)}, "version": "2.3.1"})
        self.assertEqual(vantor["version"], "2.4.0")


if __name__ == "__main__":
    unittest.main()
