"""The plug-ins' Windows VST3 downloads: archives made at the service's start, named in
the catalog's "formats"."vst3-win" as {"url", "sha256", "size"}.

POST /_control/plugin {"id": "pelmar", …}   changes one plug-in until the next reset:
     "version": "3.1.0"         a new release: the catalog's version and a fresh archive
     "megabytes": 200           the archive's plug-in binary grows to that size (benchmarks)
     "archive": "outside" | "absolute" | "link" | "larger" | "huge"   an archive the hub must refuse
     "packer": "bsdtar"         the archive packed by bsdtar, with "./" names
     "sha256", "size", "url"    these members of the download record, as given
                                (a wrong digest; a size for the progress)
Failures of the download itself (a 404, a cut-off body) are rules of routes_control.py on
the record's path, "/downloads/<id>-<version>.zip"."""

import copy
import os

import data_catalog
import data_plugins
import downloads
from service import CONTROL_PREFIX, api_error, json_response


class Releases:
    def __init__(self, service):
        self.service = service
        self.original = copy.deepcopy(data_catalog.PLUGINS)
        self.cache = {}

    def reset(self):
        data_catalog.PLUGINS[:] = copy.deepcopy(self.original)
        self.changes = {}
        self.published = {}
        for plugin in data_catalog.PLUGINS:
            if plugin["id"] in data_plugins.ARCHIVES:
                self.publish(plugin)

    def publish(self, plugin, megabytes=0, hostile=None, packer=None):
        plugin_id, version = plugin["id"], plugin["version"]
        suffix = (f"-{megabytes}mb" if megabytes else "") + "".join("-" + kind for kind in (hostile, packer) if kind)
        file_name = f"{plugin_id}-{version}{suffix}.zip"
        if file_name not in self.cache:
            if hostile:
                data = data_plugins.hostile_archive(hostile)
            else:
                data = data_plugins.archive_bytes(plugin_id, plugin["name"], version, megabytes, packer)
            if self.service.state_dir:
                data_plugins.write_archive(os.path.join(self.service.state_dir, "downloads"), file_name, data)
            self.cache[file_name] = downloads.Download(self.service, file_name, data)
        self.published[plugin_id] = self.cache[file_name]

    def record(self, plugin_id):
        record = self.published[plugin_id].record()
        record.update(self.changes.get(plugin_id, {}))
        return record

    def change(self, body):
        plugin = next((p for p in data_catalog.PLUGINS if p["id"] == body.get("id")), None)
        if plugin is None or plugin["id"] not in data_plugins.ARCHIVES:
            return api_error(404, "No such plug-in with a download", "control")
        if isinstance(body.get("version"), str):
            plugin["version"] = body["version"]
            plugin["releases"].insert(0, {"version": body["version"], "date": "2026-12-21",
                                          "notes": "A release made by the test."})
        self.publish(plugin, int(body.get("megabytes", 0)), body.get("archive"), body.get("packer"))
        members = {k: body[k] for k in ("sha256", "size", "url") if k in body}
        self.changes.setdefault(plugin["id"], {}).update(members)
        return json_response(self.record(plugin["id"]))


def register(service):
    releases = Releases(service)
    service.on_reset(releases.reset)
    for plugin_id in data_plugins.ARCHIVES:
        data_catalog.DOWNLOADS[plugin_id] = lambda service, plugin_id=plugin_id: releases.record(plugin_id)

    def change(request):
        body = request.json()
        if not isinstance(body, dict):
            return api_error(400, "A change needs an id", "control")
        with service.lock:
            return releases.change(body)

    service.route("POST", CONTROL_PREFIX + "plugin", change)
