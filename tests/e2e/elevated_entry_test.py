"""The program's --elevated entry: the job decoder, the path checks and the exit codes 0 to 4."""
import base64
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

from vst3_fixture import Vst3Folders, job_text, write_bundle

PROGRAM = sys.argv.pop(1)


class ElevatedEntry(unittest.TestCase):
    def setUp(self):
        root = tempfile.TemporaryDirectory(prefix="tavi-elevated-")
        self.addCleanup(root.cleanup)
        self.env = dict(os.environ)
        self.folders = Vst3Folders(pathlib.Path(root.name).resolve(), self.env)
        self.folders.maker.mkdir()

    def run_job(self, *args):
        return subprocess.run([PROGRAM, "--elevated", *args], env=self.env, timeout=30,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def test_text_that_is_not_a_job(self):
        cases = {
            "padding": (base64.urlsafe_b64encode(b'{"remove":[]}').decode() + "==", 2),
            "standard alphabet": ("e3+/", 2),
            "lone last character": ("e30Ae", 2),
            "empty": ("", 3),
            "no remove": (base64.urlsafe_b64encode(b'{"copy":null}').decode().rstrip("="), 3),
            "not JSON": (base64.urlsafe_b64encode(b"remove").decode().rstrip("="), 3),
        }
        for what, (argument, code) in cases.items():
            with self.subTest(what):
                self.assertEqual(self.run_job(argument), code)
        self.assertEqual(self.run_job(), 3, "no argument at all")

    def test_paths_outside_the_folders_change_nothing(self):
        f = self.folders
        bundle = write_bundle(f.vst3 / "Old.vst3", "Old", "1")
        unpacked = write_bundle(f.temp / "tavi-hub-00" / "vst3" / "New.vst3", "New", "1")
        cases = {
            "the VST3 folder itself": job_text([f.vst3]),
            "a removal that is not there": job_text([bundle, f.vst3 / "Gone.vst3"]),
            "a removal outside": job_text([bundle, f.common]),
            "a copy from outside the temporary folder": job_text([bundle], (bundle, f.maker / "X.vst3")),
            "a copy into a sub-folder": job_text([bundle], (unpacked, f.maker / "Sub" / "New.vst3")),
        }
        (f.maker / "Sub").mkdir()
        for what, argument in cases.items():
            with self.subTest(what):
                self.assertEqual(self.run_job(argument), 4)
                self.assertTrue(bundle.exists())

    def test_a_job_runs_to_its_end(self):
        f = self.folders
        old = write_bundle(f.vst3 / "Pelmar.vst3", "Pelmar", "1.0")
        unpacked = write_bundle(f.temp / "tavi-hub-01" / "vst3" / "Pelmar.vst3", "Pelmar", "2.0")
        target = f.maker / "Pelmar.vst3"
        self.assertEqual(self.run_job(" " + job_text([old], (unpacked, target)) + "\n"), 0)
        self.assertFalse(old.exists())
        self.assertTrue((target / "Contents" / "Resources" / "moduleinfo.json").is_file())

    def test_a_failed_step_gives_1_and_keeps_the_steps_before(self):
        f = self.folders
        old = write_bundle(f.vst3 / "Pelmar.vst3", "Pelmar", "1.0")
        unpacked = write_bundle(f.temp / "tavi-hub-02" / "vst3" / "Pelmar.vst3", "Pelmar", "2.0")
        (unpacked / "dangling").symlink_to(f.temp / "nothing-here")
        self.assertEqual(self.run_job(job_text([old], (unpacked, f.maker / "Pelmar.vst3"))), 1)
        self.assertFalse(old.exists())


if __name__ == "__main__":
    unittest.main()
