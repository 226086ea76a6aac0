"""A later launch hands its command line to the running copy and ends with code 0."""
import os
import pathlib
import signal
import sys
import unittest

from hub_process import HubHome, visible_windows, wait_for

PROGRAM = sys.argv.pop(1)


class SecondLaunch(unittest.TestCase):
    def setUp(self):
        self.home = HubHome()
        self.addCleanup(self.home.close)

    def start_first(self, *args):
        first = self.home.start(PROGRAM, *args)
        self.addCleanup(first.kill)
        # the running copy listens once its socket file exists
        self.assertTrue(wait_for(lambda: any(
            name.startswith("com.tavilab.hub") and not name.endswith(".lock")
            for name in os.listdir(self.home.env["TMPDIR"]))), "the first copy never listened")
        return first

    def test_later_launch_brings_a_hidden_copy_forward(self):
        first = self.start_first("--background")
        self.assertEqual(visible_windows(first.pid), [])
        later = self.home.run(PROGRAM)
        self.assertEqual(later.returncode, 0)
        self.assertIsNone(first.poll(), "the running copy must go on")
        self.assertTrue(wait_for(lambda: visible_windows(first.pid)),
                        "the running copy did not show its window")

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


if __name__ == "__main__":
    unittest.main()
