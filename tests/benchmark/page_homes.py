"""Homes for the page benchmarks' runs of the real program: fresh each run, pointed at the
local service, signed out or signed in (a session token of the demo account stored in
the Secret Service, as the hub stores it after a sign-in)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "program"))
from hub_process import HubHome  # noqa: E402
from local_service import LocalService  # noqa: E402
from vst3_fixture import Vst3Folders  # noqa: E402

DEMO = "demo@tavilab.test"
# The session token's item, with the schema name the hub's store looks it up by.
CREDENTIAL = ["xdg:schema", "com.tavilab.hub.Credential", "service", "com.tavilab.hub",
              "user", "session"]


def service_home(service, signed_in):
    """A fresh home for one run; the token is stored or cleared to match."""
    home = HubHome()
    home.env.update(service.hub_env())
    Vst3Folders(home.root, home.env)
    if signed_in:
        token = service.control("session", {"email": DEMO})["token"]
        subprocess.run(["secret-tool", "store", "--label=session.com.tavilab.hub", *CREDENTIAL],
                       input=token, text=True, check=True, timeout=30)
    else:
        subprocess.run(["secret-tool", "clear", *CREDENTIAL], timeout=30)
    return home


__all__ = ["LocalService", "service_home"]
