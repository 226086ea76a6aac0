"""A later launch hands its command line to the running copy and ends with code 0."""
import os
import pathlib
import pwd
import signal
import stat
import subprocess
import sys
import unittest

from hub_process import HubHome, visible_windows, wait_for

PROGRAM, PROBE = sys.argv.pop(1), sys.argv.pop(1)


class SecondLaunch(unittest.TestCase):
    def setUp(self):
        self.home = HubHome()
        self.addCleanup(self.home.close)

    def start_first(self, *args):
        first = self.home.start(PROGRAM, *args)
        self.addCleanup(first.kill)
        # the running copy listens once its socket exists in the runtime folder
        socket = os.path.join(self.home.env["XDG_RUNTIME_DIR"], f"com.tavilab.hub-{os.getuid()}")
        self.assertTrue(wait_for(lambda: os.path.exists(socket) and stat.S_ISSOCK(os.stat(socket).st_mode)),
                        "the first copy never listened")
        return first

    def test_later_launch_brings_a_hidden_copy_forward(self):
        first = self.start_first("--background")
        self.assertEqual(visible_windows(first.pid), [])
        later = self.home.run(PROGRAM)
        self.assertEqual(later.returncode, 0)
        self.assertIsNone(first.poll(), "the running copy must go on")
        self.assertTrue(wait_for(lambda: visible_windows(first.pid)),
                        "the running copy did not show its window")

    def test_later_launch_hands_over_whatever_its_environment_says(self):
        def other_tmpdir(home):
            folder = home.root / "other-tmpdir"
            folder.mkdir()
            return {"TMPDIR": str(folder)}

        changes = {"another TMPDIR": other_tmpdir,
                   "no USER": lambda home: {"USER": None, "USERNAME": None, "LOGNAME": None},
                   "another USER": lambda home: {"USER": "someone-else", "LOGNAME": "someone-else"}}
        for name, change in changes.items():
            with self.subTest(name):
                self.home = HubHome()
                self.addCleanup(self.home.close)
                self.home.env["USER"] = self.home.env["LOGNAME"] = pwd.getpwuid(os.getuid()).pw_name
                first = self.start_first("--background")
                env = dict(self.home.env)
                for key, value in change(self.home).items():
                    env.pop(key, None)
                    if value is not None:
                        env[key] = value
                try:
                    later = subprocess.run([PROGRAM], env=env, timeout=20,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                except subprocess.TimeoutExpired:
                    self.fail("the later launch kept running instead of handing over")
                self.assertEqual(later.returncode, 0)
                self.assertTrue(wait_for(lambda: visible_windows(first.pid)),
                                "the running copy did not get the command line")

    def test_later_launch_with_background_changes_nothing(self):
        first = self.start_first("--background")
        self.assertEqual(self.home.run(PROGRAM, "--background").returncode, 0)
        self.assertFalse(wait_for(lambda: visible_windows(first.pid), timeout=3))

    def test_socket_of_a_killed_copy_does_not_block_the_next_start(self):
        first = self.start_first("--background")
        first.send_signal(signal.SIGKILL)
        first.wait()
        second = self.start_first()
        self.assertTrue(wait_for(lambda: visible_windows(second.pid)))
        self.assertEqual(self.home.run(PROGRAM, "--background").returncode, 0)
        self.assertIsNone(second.poll())

    def test_the_running_copy_removes_what_killed_copies_left(self):
        temp = pathlib.Path(self.home.env["TMPDIR"])
        left = [temp / "tavi-hub-0123456789abcdef" / "vst3.zip", temp / "tavi-hub-update" / "setup.exe"]
        kept = [temp / "tavi-hub-0123456789ABCDEF" / "vst3.zip", temp / "tavi-hub-other" / "x"]
        for path in left + kept:
            path.parent.mkdir()
            path.write_bytes(b"x")
        self.start_first("--background")
        self.assertTrue(wait_for(lambda: not any(path.parent.exists() for path in left)), "work folders stayed")
        self.assertTrue(all(path.exists() for path in kept))

        in_use = temp / "tavi-hub-fedcba9876543210" / "vst3.zip"
        in_use.parent.mkdir()
        in_use.write_bytes(b"x")
        self.assertEqual(self.home.run(PROGRAM, "--background").returncode, 0)
        self.assertTrue(in_use.exists(), "a later launch removed the running copy's work folder")


class HandedOverBytes(unittest.TestCase):
    """The single instance alone (tests/program/instance_probe): the running copy prints what
    each later launch handed over, every argument in hexadecimal."""

    def test_the_command_line_arrives_byte_for_byte(self):
        home = HubHome()
        self.addCleanup(home.close)
        first = subprocess.Popen([PROBE], env=home.env, stdout=subprocess.PIPE)
        self.addCleanup(first.wait)
        self.addCleanup(first.kill)
        self.assertEqual(first.stdout.readline(), b"listening\n")
        args = [b"tavihub://signin?code=\xff\xfe", b"caf\xe9", b"\xc3\x28 half", "Hüb".encode()]
        self.assertEqual(subprocess.run([PROBE, *args], env=home.env, timeout=20).returncode, 0)
        received = first.stdout.readline().split()
        self.assertEqual([bytes.fromhex(arg.decode()) for arg in received],
                         [PROBE.encode(), *args])


if __name__ == "__main__":
    unittest.main()
