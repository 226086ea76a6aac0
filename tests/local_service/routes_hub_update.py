"""The hub's newer release for Windows in "/hub": version 1.2.0 with its installer, a small
file served under "/downloads/" and named in "setup" {"url", "sha256", "size"}.

POST /_control/hub-release {…}   members that replace those of the release until the next
     reset: "version": "1.1.5" (no update on offer), "setup": null (no package), "url", …;
     "setup" as an object replaces members of the package ({"sha256": "00…"}: a wrong digest)."""

import data_catalog
import downloads
from service import CONTROL_PREFIX, api_error, json_response

VERSION = "1.2.0"

INSTALLER = b"""#!/bin/sh
# The Tavilab Hub installer of the local service: it installs nothing.
echo "Tavilab Hub 1.2.0 installer: $*"
"""


def register(service):
    installer = downloads.Download(service, f"Tavilab-Hub-{VERSION}-setup.exe", INSTALLER)
    state = {}

    def reset():
        state.clear()

    def release(service):
        members = {"version": VERSION, "notes": "Faster library, quieter tray.",
                   "setup": installer.record()}
        for name, value in state.items():
            if name == "setup" and isinstance(value, dict):
                members["setup"] = {**members["setup"], **value}
            else:
                members[name] = value
        if members.get("setup") is None:
            members.pop("setup", None)
        return members

    def change(request):
        body = request.json()
        if not isinstance(body, dict):
            return api_error(400, "A change is an object", "control")
        with service.lock:
            state.update(body)
            return json_response(data_catalog.hub_release(service))

    service.on_reset(reset)
    data_catalog.HUB_RELEASE_EXTRAS.append(release)
    service.route("POST", CONTROL_PREFIX + "hub-release", change)
