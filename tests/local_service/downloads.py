"""Files the local service serves without sign-in under "/downloads/", as the maker's
download host does: plug-in archives and the hub's installer."""

import hashlib

from service import Response

PREFIX = "/downloads/"


class Download:
    """One file served at "/downloads/<file_name>"."""

    def __init__(self, service, file_name, data):
        self.service = service
        self.path = PREFIX + file_name
        self.sha256 = hashlib.sha256(data).hexdigest()
        self.size = len(data)
        service.route("GET", self.path, lambda request: Response(200, data, "application/octet-stream"))

    def record(self):
        """{url, sha256, size}, as the catalog and the hub's release name a download."""
        return {"url": self.service.api_url + self.path, "sha256": self.sha256, "size": self.size}
