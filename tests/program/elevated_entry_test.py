"""The program's --elevated entry as pkexec starts it: the job decoder, the path checks,
what the copy may place, and the exit codes 0 to 4. It runs as root, sees only pkexec's
environment, and changes the default VST3 folder of the test's own mount namespace."""
import base64
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

from pkexec_fixture import MAKER, NOBODY, VST3, DefaultVst3Folder, give_to, pkexec_environment, run_in_private_mounts
from vst3_fixture import bundle_version, job_text, write_bundle

run_in_private_mounts()
PROGRAM = sys.argv.pop(1)
WORK = "tavi-hub-0123456789abcdef"
SECRET = "root's own secret"


class ElevatedEntry(unittest.TestCase):
    def setUp(self):
        # The session's temporary folder lies outside /tmp, as a session that sets TMPDIR has it.
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="tavi-elevated-", dir="/var/tmp")).resolve()
        self.addCleanup(shutil.rmtree, self.root)
        os.chmod(self.root, 0o755)
        self.addCleanup(DefaultVst3Folder(self.root).close)
        self.temp = self.root / "tmp"
        self.temp.mkdir()
        self.secret = self.root / "secret"
        self.secret.write_text(SECRET)
        os.chmod(self.secret, 0o600)

    def run_job(self, *args, uid=NOBODY):
        return subprocess.run([PROGRAM, "--elevated", *args], env=pkexec_environment(uid), timeout=30,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def unpacked(self, name, version, work=None):
        """A bundle the user nobody unpacked into a work folder of the session's temporary folder."""
        work = work or self.temp / WORK
        bundle = write_bundle(work / "vst3" / (name + ".vst3"), name, version)
        give_to(NOBODY, self.temp)
        return bundle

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
        bundle = write_bundle(VST3 / "Old.vst3", "Old", "1")
        unpacked = self.unpacked("New", "1")
        # the folder a caller's CommonProgramW6432 would name: never the elevated copy's
        callers = write_bundle(self.root / "Common Files" / "VST3" / "Old.vst3", "Old", "1")
        (MAKER / "Sub").mkdir()
        cases = {
            "the VST3 folder itself": job_text([VST3]),
            "a removal that is not there": job_text([bundle, VST3 / "Gone.vst3"]),
            "a removal in the caller's VST3 folder": job_text([bundle, callers]),
            "a copy from outside the temporary folder": job_text([bundle], (bundle, MAKER / "X.vst3")),
            "a copy into a sub-folder": job_text([bundle], (unpacked, MAKER / "Sub" / "New.vst3")),
        }
        for what, argument in cases.items():
            with self.subTest(what):
                self.assertEqual(self.run_job(argument), 4)
                self.assertTrue(bundle.exists())
                self.assertTrue(callers.exists())

    def test_the_invoking_users_temporary_folder_however_named(self):
        (self.root / "tmp-link").symlink_to(self.temp)
        shared = self.root / "shared"
        in_tmp = pathlib.Path("/tmp") / ("tavi-hub-%016x" % int.from_bytes(os.urandom(8), "big"))
        self.addCleanup(shutil.rmtree, in_tmp, True)
        sources = {
            "the session's own temporary folder": (self.unpacked("A", "1"), NOBODY, 0),
            "the shared /tmp": (self.unpacked("A", "1", in_tmp), NOBODY, 0),
            "reached through a link": (self.root / "tmp-link" / WORK / "vst3" / "A.vst3", NOBODY, 4),
            "a work folder that is not the user's": (self.unpacked("A", "1", self.temp / "tavi-hub-fedcba9876543210"), NOBODY, 4),
            "a folder not named as a work folder": (self.unpacked("A", "1", self.temp / "tavi-hub-01"), NOBODY, 4),
            "a work folder in a folder others may change": (self.unpacked("A", "1", shared / WORK), NOBODY, 4),
            "a folder of another user below the work folder": (self.unpacked("A", "1", self.temp / "tavi-hub-00000000000000aa"), NOBODY, 4),
            "another invoking user": (self.unpacked("A", "1"), 1234, 4),
        }
        give_to(NOBODY, in_tmp)
        give_to(0, self.temp / "tavi-hub-fedcba9876543210", self.temp / "tavi-hub-00000000000000aa" / "vst3")
        shared.chmod(0o777)
        give_to(NOBODY, shared / WORK)
        for what, (source, uid, code) in sources.items():
            with self.subTest(what):
                target = MAKER / "A.vst3"
                self.assertEqual(self.run_job(job_text([], (source, target)), uid=uid), code)
                self.assertEqual(target.exists(), code == 0)
                shutil.rmtree(target, ignore_errors=True)
        self.assertEqual(self.run_job(job_text([], (self.unpacked("A", "1"), MAKER / "A.vst3")), uid="x"), 4,
                         "PKEXEC_UID that is not a user id")

    def test_a_job_runs_to_its_end(self):
        old = write_bundle(VST3 / "Pelmar.vst3", "Pelmar", "1.0")
        unpacked = self.unpacked("Pelmar", "2.0")
        target = MAKER / "Pelmar.vst3"
        self.assertEqual(self.run_job(" " + job_text([old], (unpacked, target)) + "\n"), 0)
        self.assertFalse(old.exists())
        self.assertTrue((target / "Contents" / "Resources" / "moduleinfo.json").is_file())

    def test_a_copy_that_fails_gives_1_and_changes_nothing(self):
        old = write_bundle(VST3 / "Pelmar.vst3", "Pelmar", "1.0")
        at_target = write_bundle(MAKER / "Pelmar.vst3", "Pelmar", "1.1")
        unpacked = self.unpacked("Pelmar", "2.0")
        (unpacked / "dangling").symlink_to(self.temp / "nothing-here")
        self.assertEqual(self.run_job(job_text([old], (unpacked, at_target))), 1)
        self.assertEqual(bundle_version(old), "1.0")
        self.assertEqual(bundle_version(at_target), "1.1")
        self.assertEqual(sorted(os.listdir(MAKER)), ["Pelmar.vst3"])

    def test_what_the_copy_places(self):
        unpacked = self.unpacked("Pelmar", "2.0")
        modes = {"setuid": 0o6755, "writable": 0o666, "private": 0o600, "folder/sticky": 0o1777,
                 "folder/setgid": 0o2775}
        for name, mode in modes.items():
            path = unpacked / name
            if name.startswith("folder/"):
                path.mkdir(parents=True)
            else:
                path.write_bytes(b"\x7fELF")
        give_to(NOBODY, self.temp)
        for name, mode in modes.items():
            os.chmod(unpacked / name, mode)
        target = MAKER / "Pelmar.vst3"
        self.assertEqual(self.run_job(job_text([], (unpacked, target))), 0)
        placed = {name: stat.S_IMODE(os.lstat(target / name).st_mode) for name in modes}
        self.assertEqual(placed, {"setuid": 0o755, "writable": 0o644, "private": 0o600,
                                  "folder/sticky": 0o755, "folder/setgid": 0o755})
        for path in [target, *target.rglob("*")]:
            facts = os.lstat(path)
            self.assertTrue(stat.S_ISDIR(facts.st_mode) or stat.S_ISREG(facts.st_mode), path)
            self.assertEqual(facts.st_uid, 0, path)

    def test_entries_that_are_never_read_through(self):
        def symlink(at):
            at.symlink_to(self.secret)
            os.lchown(at, NOBODY, NOBODY)

        def fifo(at):
            os.mkfifo(at)
            os.chown(at, NOBODY, NOBODY)

        def device(at):
            os.mknod(at, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            os.chown(at, NOBODY, NOBODY)

        kinds = {"a link to a root-only file": symlink, "a hard link to a root-only file": lambda at: os.link(self.secret, at),
                 "a FIFO": fifo, "a device": device}
        target = MAKER / "Pelmar.vst3"
        for what, make in kinds.items():
            with self.subTest(what):
                unpacked = self.unpacked("Pelmar", "2.0")
                make(unpacked / "Contents" / "entry")
                self.assertEqual(self.run_job(job_text([], (unpacked, target))), 1)
                for path in target.rglob("*"):
                    facts = os.lstat(path)
                    self.assertTrue(stat.S_ISDIR(facts.st_mode) or stat.S_ISREG(facts.st_mode), path)
                    if stat.S_ISREG(facts.st_mode):
                        self.assertNotIn(SECRET, path.read_text(errors="replace"), path)
            shutil.rmtree(target, ignore_errors=True)
            shutil.rmtree(self.temp / WORK)

if __name__ == "__main__":
    unittest.main()
