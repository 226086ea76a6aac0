"""A VST3 folder the user may not change: the hub's folder job goes through the elevated copy.

The test runs as root. It makes a VST3 folder only root may change, then runs the core's
placement and uninstall (tests/e2e/folder_change_probe) as the unprivileged user nobody
(setpriv). Their elevation requests reach a broker of this test, which runs as root and
starts the real program's "--elevated" copy with the test's environment, as pkexec would
start it with the system's. The broker can also decline, as a dismissed prompt does."""
import json
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

from vst3_fixture import Vst3Folders, write_bundle

PROGRAM, PROBE = sys.argv.pop(1), sys.argv.pop(1)
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
SKIPPED = 77


class Broker:
    """Runs the program's elevated copy as root for each request on a Unix socket."""

    def __init__(self, folder, env):
        self.path = str(folder / "elevation.sock")
        self.env = env
        self.requests = []
        self.decline = False
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        os.chmod(self.path, 0o666)
        self.server.listen()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            with connection:
                args = json.loads(connection.makefile().readline())
                self.requests.append(args)
                if self.decline:
                    connection.sendall(b"refused\n")
                    continue
                code = subprocess.run([PROGRAM, *args], env=self.env, timeout=60).returncode
                connection.sendall(b"%d\n" % code)

    def close(self):
        self.server.close()


class UnprivilegedElevation(unittest.TestCase):
    def setUp(self):
        root = pathlib.Path(tempfile.mkdtemp(prefix="tavi-unprivileged-")).resolve()
        self.addCleanup(shutil.rmtree, root)
        os.chmod(root, 0o755)
        self.env = dict(os.environ)
        self.folders = Vst3Folders(root, self.env)
        self.folders.maker.mkdir()
        data = root / "data"
        data.mkdir()
        self.env["XDG_DATA_HOME"] = str(data)
        sockets = root / "sockets"
        sockets.mkdir()
        os.chmod(sockets, 0o777)
        self.broker = Broker(sockets, self.env)
        self.addCleanup(self.broker.close)
        self.env["TAVI_TEST_ELEVATION_SOCKET"] = self.broker.path
        self.unpacked_root = self.folders.temp / "tavi-hub-0123456789abcdef"

    def give_to_nobody(self, *paths):
        for path in paths:
            subprocess.run(["chown", "-R", "nobody:nogroup", str(path)], check=True)

    def probe(self, *args):
        done = subprocess.run([*NOBODY, PROBE, *args], env=self.env, capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def unpacked(self, name, version):
        bundle = write_bundle(self.unpacked_root / "vst3" / (name + ".vst3"), name, version)
        self.give_to_nobody(self.folders.temp, pathlib.Path(self.env["XDG_DATA_HOME"]))
        return bundle

    def test_placement_goes_through_the_elevated_copy(self):
        f = self.folders
        stray = write_bundle(f.vst3 / "Pelmar.vst3", "Pelmar", "1.0")
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"ok": True})
        self.assertEqual(len(self.broker.requests), 1)
        self.assertEqual(self.broker.requests[0][0], "--elevated")
        self.assertFalse(stray.exists())
        placed = f.maker / "Pelmar.vst3" / "Contents" / "Resources" / "moduleinfo.json"
        self.assertIn('"2.0"', placed.read_text())

    def test_a_declined_prompt_is_the_elevation_failure(self):
        self.broker.decline = True
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer["code"], "elevation")
        self.assertEqual(answer["error"], "Windows didn’t give the Hub permission to change the plug-ins folder.")
        self.assertFalse((self.folders.maker / "Pelmar.vst3").exists())

    def test_a_missing_makers_folder_fails_the_elevated_check(self):
        self.folders.maker.rmdir()
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"code": "error", "error": "Couldn’t change the plug-ins folder.", "ok": False})
        self.assertEqual(len(self.broker.requests), 1)

    def test_uninstall_removes_what_the_trash_refuses(self):
        f = self.folders
        write_bundle(f.maker / "Pelmar.vst3", "Pelmar", "1.0")
        write_bundle(f.vst3 / "Old" / "Pelmar.vst3", "Pelmar", "0.9")
        kept = write_bundle(f.maker / "Brintle.vst3", "Brintle 35", "1.0")
        self.unpacked("Unused", "1")
        self.assertEqual(self.probe("uninstall", "com.quillonfox.pelmar"), {"data": 2, "ok": True})
        self.assertEqual(len(self.broker.requests), 1)
        self.assertFalse((f.maker / "Pelmar.vst3").exists())
        self.assertFalse((f.vst3 / "Old" / "Pelmar.vst3").exists())
        self.assertTrue(kept.exists())


if __name__ == "__main__":
    if os.geteuid() != 0:
        print("needs root to make a folder the test user may not change")
        sys.exit(SKIPPED)
    unittest.main()
