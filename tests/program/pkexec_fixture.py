"""The elevated copy as pkexec starts it, for the tests that run it as root.

pkexec gives the program it starts a clean environment that names the invoking user in
PKEXEC_UID, so the elevated copy finds the VST3 folder at its default, /usr/local/lib/vst3,
and the temporary folder at /tmp, whatever the caller's session says. These tests run in
a mount namespace of their own, where a folder of the test takes the place of
/usr/local/lib, so that default folder is the test's."""
import os
import pathlib
import subprocess
import sys

SKIPPED = 77
DEFAULT_LIB = pathlib.Path("/usr/local/lib")
VST3 = DEFAULT_LIB / "vst3"
MAKER = VST3 / "Tavilab"
NOBODY = 65534


def pkexec_environment(uid):
    """All that pkexec hands over: a fixed environment and the invoking user's id."""
    return {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "PKEXEC_UID": str(uid), "HOME": "/root",
            "USER": "root", "LOGNAME": "root", "SHELL": "/bin/sh", "LANG": "C"}


def run_in_private_mounts():
    """Starts this test again in a mount namespace of its own; returns once there."""
    if os.geteuid() != 0:
        print("needs root, as the elevated copy has, and a mount namespace of its own")
        sys.exit(SKIPPED)
    if os.environ.get("TAVI_TEST_PRIVATE_MOUNTS") != "1":
        os.environ["TAVI_TEST_PRIVATE_MOUNTS"] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable, *sys.argv])


class DefaultVst3Folder:
    """A folder of the test in place of /usr/local/lib, holding vst3/Tavilab (root's, 0755)."""

    def __init__(self, root):
        lib = pathlib.Path(root) / "usr-local-lib"
        maker = lib / "vst3" / "Tavilab"
        maker.mkdir(parents=True)
        for folder in (lib, lib / "vst3", maker):
            os.chmod(folder, 0o755)
        subprocess.run(["mount", "--bind", str(lib), str(DEFAULT_LIB)], check=True)

    def close(self):
        subprocess.run(["umount", str(DEFAULT_LIB)], check=True)


def give_to(uid, *paths):
    """Hands the trees to the user, as if that user had made them."""
    for path in paths:
        subprocess.run(["chown", "-R", "%d:%d" % (uid, uid), str(path)], check=True)
