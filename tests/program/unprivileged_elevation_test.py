"""A VST3 folder the user may not change: the hub's folder job goes through the elevated copy.

The test runs as root, in a mount namespace of its own where the default VST3 folder
(/usr/local/lib/vst3) is the test's and only root may change it. It runs the core's
placement and uninstall (tests/program/folder_change_probe) as the unprivileged user nobody
(setpriv), in a session whose TMPDIR lies outside /tmp. Their elevation requests reach a
broker of this test, which runs as root and starts the real program's "--elevated" copy
with only what pkexec would give it: a clean environment naming nobody in PKEXEC_UID.
The broker can also decline, as a dismissed prompt does."""
import json
import os
import pathlib
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import unittest

from pkexec_fixture import MAKER, NOBODY, VST3, DefaultVst3Folder, give_to, pkexec_environment, run_in_private_mounts
from vst3_fixture import bundle_version, job_of, write_bundle

run_in_private_mounts()
PROGRAM, PROBE = sys.argv.pop(1), sys.argv.pop(1)
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


class Broker(socketserver.UnixStreamServer):
    """Runs the program's elevated copy as root for each request on a Unix socket, one at
    a time; closing stops it before the next test's broker starts."""

    def __init__(self, folder):
        self.path = str(folder / "elevation.sock")
        self.requests = []
        self.makers_folder_seen = []  # what the maker's folder held as each request came
        self.failures = []
        self.decline = False
        super().__init__(self.path, BrokerRequest)
        os.chmod(self.path, 0o666)
        self.serving = threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.05})
        self.serving.start()

    def close(self):
        self.shutdown()
        self.serving.join()
        self.server_close()


class BrokerRequest(socketserver.StreamRequestHandler):
    def handle(self):
        broker = self.server
        try:
            args = json.loads(self.rfile.readline())
            broker.requests.append(args)
            broker.makers_folder_seen.append(sorted(os.listdir(MAKER)) if MAKER.exists() else None)
            if broker.decline:
                self.wfile.write(b"refused\n")
                return
            code = subprocess.run([PROGRAM, *args], env=pkexec_environment(NOBODY), timeout=60).returncode
            self.wfile.write(b"%d\n" % code)
        except Exception as failure:
            broker.failures.append(repr(failure))
            raise


class UnprivilegedElevation(unittest.TestCase):
    def setUp(self):
        root = pathlib.Path(tempfile.mkdtemp(prefix="tavi-unprivileged-", dir="/var/tmp")).resolve()
        self.addCleanup(shutil.rmtree, root)
        os.chmod(root, 0o755)
        self.addCleanup(DefaultVst3Folder(root).close)
        self.temp = root / "tmp"
        data = root / "data"
        self.temp.mkdir()
        data.mkdir()
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("CommonProgramW6432", "CommonProgramFiles")}
        self.env.update(TMPDIR=str(self.temp), XDG_DATA_HOME=str(data))
        sockets = root / "sockets"
        sockets.mkdir()
        os.chmod(sockets, 0o777)
        self.broker = Broker(sockets)
        self.addCleanup(self.broker.close)
        self.env["TAVI_TEST_ELEVATION_SOCKET"] = self.broker.path
        self.unpacked_root = self.temp / "tavi-hub-0123456789abcdef"

    def probe(self, *args):
        done = subprocess.run([*AS_NOBODY, PROBE, *args], env=self.env, capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.broker.failures, [], done.stderr)
        sys.stderr.write(done.stderr)  # shown when the test fails
        return json.loads(done.stdout)

    def unpacked(self, name, version):
        bundle = write_bundle(self.unpacked_root / "vst3" / (name + ".vst3"), name, version)
        give_to(NOBODY, self.temp, pathlib.Path(self.env["XDG_DATA_HOME"]))
        return bundle

    def test_placement_goes_through_the_elevated_copy(self):
        stray = write_bundle(VST3 / "Pelmar.vst3", "Pelmar", "1.0")
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"ok": True})
        self.assertEqual(len(self.broker.requests), 1)
        self.assertEqual(self.broker.requests[0][0], "--elevated")
        self.assertFalse(stray.exists())
        placed = MAKER / "Pelmar.vst3" / "Contents" / "Resources" / "moduleinfo.json"
        self.assertIn('"2.0"', placed.read_text())

    def test_an_installed_copy_at_the_target_is_not_on_the_remove_list(self):
        stray = write_bundle(VST3 / "Pelmar.vst3", "Pelmar", "1.0")
        at_target = write_bundle(MAKER / "Pelmar.vst3", "Pelmar", "1.1")
        source = self.unpacked("Pelmar", "2.0")
        answer = self.probe("place", str(source), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"ok": True})
        # the copy step replaces the one at the target; only the other copy is removed first
        self.assertEqual([request[0] for request in self.broker.requests], ["--elevated"])
        self.assertEqual(job_of(self.broker.requests[0][1]),
                         {"remove": [str(stray)], "copy": [str(source), str(at_target)]})
        self.assertFalse(stray.exists())
        self.assertEqual(bundle_version(at_target), "2.0")

    def test_a_refused_removal_leaves_no_staging_copy_for_the_elevated_one(self):
        # The maker's folder is the user's, so the copy beside the target succeeds; the
        # other copy in the VST3 folder is root's and its removal is refused.
        give_to(NOBODY, MAKER)
        stray = write_bundle(VST3 / "Pelmar.vst3", "Pelmar", "1.0")
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"ok": True})
        self.assertEqual(self.broker.makers_folder_seen, [[]])
        self.assertFalse(stray.exists())
        self.assertEqual(sorted(os.listdir(MAKER)), ["Pelmar.vst3"])
        self.assertEqual(bundle_version(MAKER / "Pelmar.vst3"), "2.0")

    def test_a_declined_prompt_is_the_elevation_failure(self):
        self.broker.decline = True
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer["code"], "elevation")
        self.assertEqual(answer["error"], "Windows didn’t give the Hub permission to change the plug-ins folder.")
        self.assertFalse((MAKER / "Pelmar.vst3").exists())

    def test_a_missing_makers_folder_fails_the_elevated_check(self):
        MAKER.rmdir()
        answer = self.probe("place", str(self.unpacked("Pelmar", "2.0")), "com.quillonfox.pelmar")
        self.assertEqual(answer, {"code": "error", "error": "Couldn’t change the plug-ins folder.", "ok": False})
        self.assertEqual(len(self.broker.requests), 1)

    def test_uninstall_removes_what_the_trash_refuses(self):
        write_bundle(MAKER / "Pelmar.vst3", "Pelmar", "1.0")
        write_bundle(VST3 / "Old" / "Pelmar.vst3", "Pelmar", "0.9")
        kept = write_bundle(MAKER / "Brintle.vst3", "Brintle 35", "1.0")
        self.unpacked("Unused", "1")
        self.assertEqual(self.probe("uninstall", "com.quillonfox.pelmar"), {"data": 2, "ok": True})
        self.assertEqual(len(self.broker.requests), 1)
        self.assertFalse((MAKER / "Pelmar.vst3").exists())
        self.assertFalse((VST3 / "Old" / "Pelmar.vst3").exists())
        self.assertTrue(kept.exists())


if __name__ == "__main__":
    unittest.main()
