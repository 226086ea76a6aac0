"""tests/local_service/serve.py for a program test: started on a free port with a state folder of
its own, steered through its control endpoints, and the environment that points the hub at it."""

import http.client
import json
import pathlib
import ssl
import subprocess
import sys
import tempfile
from urllib.parse import urlsplit

SERVE = pathlib.Path(__file__).resolve().parent.parent / "local_service" / "serve.py"


class LocalService:
    def __init__(self):
        self._state = tempfile.TemporaryDirectory(prefix="tavi-service-")
        self.process = subprocess.Popen([sys.executable, str(SERVE), "--state-dir", self._state.name],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        announced = json.loads(self.process.stdout.readline() or "null")
        if not isinstance(announced, dict):
            self.close()
            raise RuntimeError("the local service did not start")
        self.api, self.site, self.ca = announced["api"], announced["site"], announced["ca"]
        self.port = announced["port"]
        self._context = ssl.create_default_context(cafile=self.ca)

    def hub_env(self):
        """What points the hub at this service."""
        return {"TAVILAB_HUB_API": self.api, "TAVILAB_HUB_SITE": self.site, "TAVILAB_HUB_CA": self.ca}

    def fetch(self, method, address, body=None, headers=None):
        """One HTTPS exchange with the service, as a browser or a test makes it:
        (status, headers, body bytes). The address is absolute or a path."""
        parts = urlsplit(address)
        target = (parts.path or "/") + ("?" + parts.query if parts.query else "")
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, context=self._context, timeout=30)
        try:
            connection.request(method, target, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
        finally:
            connection.close()

    def control(self, name, body=None):
        """A control endpoint (tests/local_service/routes_control.py): a POST with the body, or a
        GET without one; gives the parsed answer."""
        method = "GET" if body is None else "POST"
        status, _, data = self.fetch(method, "/_control/" + name,
                                     json.dumps(body) if body is not None else None,
                                     {"content-type": "application/json"})
        answer = json.loads(data) if data else None
        if status != 200:
            raise AssertionError(f"control {name}: {status} {answer}")
        return answer

    def requests(self):
        return self.control("requests")

    def close(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self._state.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.close()
