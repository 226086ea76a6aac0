"""VST3 bundles on disk, and the folder job text the hub hands to its elevated copy."""
import base64
import json
import pathlib


def module_info(name, version, vendor="QUILLON FOX"):
    # written with trailing commas, as plug-in builds often leave them
    return ('{\n  "Name": %s,\n  "Version": %s,\n  "Factory Info": {\n    "Vendor": %s,\n  },\n}\n'
            % (json.dumps(name), json.dumps(version), json.dumps(vendor)))


def write_bundle(bundle, name, version, vendor="QUILLON FOX"):
    bundle = pathlib.Path(bundle)
    resources = bundle / "Contents" / "Resources"
    resources.mkdir(parents=True, exist_ok=True)
    (resources / "moduleinfo.json").write_text(module_info(name, version, vendor))
    binary = bundle / "Contents" / "x86_64-linux"
    binary.mkdir(parents=True, exist_ok=True)
    (binary / (bundle.stem + ".so")).write_bytes(b"\x7fELF plug-in")
    return bundle


def bundle_version(bundle):
    text = (pathlib.Path(bundle) / "Contents" / "Resources" / "moduleinfo.json").read_text()
    return json.loads(text.replace(",\n  }", "\n  }").replace(",\n}", "\n}"))["Version"]


def job_text(remove, copy=None):
    """The job as the hub writes it: compact JSON, "remove" first, base64url unpadded."""
    job = {"remove": [str(p) for p in remove], "copy": [str(p) for p in copy] if copy else None}
    data = json.dumps(job, separators=(",", ":"), ensure_ascii=False).encode()
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


def job_of(text):
    """The job a job text carries."""
    return json.loads(base64.urlsafe_b64decode(text + "=" * (-len(text) % 4)))


class Vst3Folders:
    """A private VST3 folder (through CommonProgramW6432) and temporary folder under root."""

    def __init__(self, root, env):
        root = pathlib.Path(root)
        self.common = root / "Common Files"
        self.vst3 = self.common / "VST3"
        self.maker = self.vst3 / "Tavilab"
        self.temp = root / "tmp"
        self.vst3.mkdir(parents=True)
        self.temp.mkdir(exist_ok=True)
        env["CommonProgramW6432"] = str(self.common)
        env["TMPDIR"] = str(self.temp)
