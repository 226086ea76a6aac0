"""The plug-in archives the local service offers, made at its start: real VST3 bundle
folders of the maker (vendor "QUILLON FOX") zipped as the maker's build would zip them."""

import hashlib
import io
import json
import os
import subprocess
import tempfile
import zipfile

VENDOR = "QUILLON FOX"

# id -> how its archive is laid out; plug-ins of the catalog missing here have no Windows
# download ("isn't out for Windows yet").
ARCHIVES = {
    "vantor": {"bundle": "Vantor.vst3"},
    "quellin": {"bundle": "Quellin/Quellin.vst3", "mac_resources": True},
    "pelmar": {"bundle": "Pelmar.vst3", "trailing_commas": True},
    "droswick": {"bundle": "Droswick.VST3", "trailing_commas": True},
    "brintle35": {"bundle": "Brintle 35.vst3", "extra_files": {"Brintle 35 manual.txt": "Turn it up."}},
}


def module_info(name, version, trailing_commas):
    """moduleinfo.json as the VST3 SDK writes it; some builds leave trailing commas."""
    if not trailing_commas:
        return json.dumps({"Name": name, "Version": version,
                           "Factory Info": {"Vendor": VENDOR, "URL": "https://tavilab.com"},
                           "Classes": [{"CID": "5A1D" * 8, "Category": "Audio Module Class",
                                        "Name": name}]}, indent=2)
    return ('{\n  "Name": %s,\n  "Version": %s,\n  "Factory Info": {\n    "Vendor": %s,\n'
            '    "URL": "https://tavilab.com",\n  },\n  "Classes": [\n    {"Name": %s,},\n  ],\n}\n'
            % (json.dumps(name), json.dumps(version), json.dumps(VENDOR), json.dumps(name)))


def bundle_entries(bundle_path, name, version, trailing_commas, megabytes=0):
    """(entry name, bytes) of one bundle folder below bundle_path; a plug-in binary of that
    many megabytes of random bytes, or a small one."""
    binary_name = bundle_path.rsplit("/", 1)[-1]
    if megabytes:
        binary = os.urandom(megabytes * 1024 * 1024)
    else:
        seed = hashlib.sha256(f"{name} {version}".encode()).digest()
        binary = seed * 128
    return [
        (bundle_path + "/Contents/Resources/moduleinfo.json",
         module_info(name, version, trailing_commas).encode()),
        (bundle_path + "/Contents/x86_64-win/" + binary_name, binary),
        (bundle_path + "/Contents/Resources/Snapshots/" + name + "_snapshot.png", b"\x89PNG\r\n\x1a\n"),
    ]


def archive_bytes(plugin_id, name, version, megabytes=0, packer=None):
    layout = ARCHIVES[plugin_id]
    entries = bundle_entries(layout["bundle"], name, version, layout.get("trailing_commas", False), megabytes)
    if layout.get("mac_resources"):
        entries += bundle_entries("__MACOSX/" + layout["bundle"], name, version, False)
    for file_name, text in layout.get("extra_files", {}).items():
        entries.append((file_name, text.encode()))
    if packer == "bsdtar":
        return packed_by_bsdtar(entries)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        folders = set()
        for entry, _ in entries:
            parts = entry.split("/")[:-1]
            for depth in range(1, len(parts) + 1):
                folders.add("/".join(parts[:depth]) + "/")
        for folder in sorted(folders):
            archive.writestr(folder, b"")
        for entry, data in entries:
            archive.writestr(entry, data)
    return out.getvalue()


def packed_by_bsdtar(entries):
    """The entries as a folder's contents packed by bsdtar, as Windows' tar.exe packs them
    too: a "./" entry first and every name beginning with "./"."""
    with tempfile.TemporaryDirectory() as folder:
        for entry, data in entries:
            path = os.path.join(folder, entry)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)
        return subprocess.run(["bsdtar", "--format", "zip", "-cf", "-", "-C", folder, "."],
                              check=True, stdout=subprocess.PIPE).stdout


def write_archive(folder, file_name, data):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, file_name)
    with open(path, "wb") as out:
        out.write(data)
    return path


def declare_size(data, entry, size):
    """The archive with the uncompressed size of one entry rewritten in its central
    directory and local header; the entry's data stays as it was."""
    data = bytearray(data)
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        name_length = int.from_bytes(data[at + 28:at + 30], "little")
        if data[at + 46:at + 46 + name_length] == entry.encode():
            local = int.from_bytes(data[at + 42:at + 46], "little")
            data[at + 24:at + 28] = data[local + 22:local + 26] = size.to_bytes(4, "little")
        at = data.find(b"PK\x01\x02", at + 1)
    return bytes(data)


BINARY = "Evil.vst3/Contents/x86_64-win/Evil.vst3"


def hostile_archive(kind):
    """Archives the hub must refuse: an entry leading outside, an absolute name, a link,
    an entry that unpacks to more than it declares, declared sizes beyond the hub's limit."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr("Evil.vst3/Contents/Resources/moduleinfo.json", module_info("Evil", "1.0", False))
        if kind in ("larger", "huge"):
            archive.writestr(BINARY, bytes(4 * 1024 * 1024), zipfile.ZIP_DEFLATED)
        elif kind == "outside":
            archive.writestr("../../outside.txt", b"escaped")
        elif kind == "absolute":
            archive.writestr("/tmp/tavi-absolute.txt", b"escaped")
        elif kind == "link":
            link = zipfile.ZipInfo("Evil.vst3/Contents/link")
            link.create_system = 3
            link.external_attr = (0o120777 << 16)
            archive.writestr(link, "/etc/passwd")
    if kind == "larger":
        return declare_size(out.getvalue(), BINARY, 1024)
    if kind == "huge":
        return declare_size(out.getvalue(), BINARY, 0xF0000000)
    return out.getvalue()
