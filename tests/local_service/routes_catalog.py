"""The library's sources: "/catalog" (signed in only) and the hub's release record "/hub"."""

import data_catalog
from service import api_error, json_response


def register(service):
    def catalog(request):
        with service.lock:
            account = service.accounts.signed_in(request)
        if account is None:
            return api_error(401, "Please sign in again.", "auth")
        return json_response(data_catalog.catalog(service))

    def hub(request):
        return json_response({"win": data_catalog.hub_release(service)})

    service.route("GET", "/catalog", catalog)
    service.route("GET", "/hub", hub)
