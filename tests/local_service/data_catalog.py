"""The maker's catalog and the hub's release record as the local service serves them.

Other modules extend them: DOWNLOADS maps a plug-in id to a function (service) -> the
record that goes to the catalog's "formats"."vst3-win"; HUB_RELEASE_EXTRAS is merged
into the "/hub" answer's "win" record (a function (service) -> dict of members)."""

PLUGINS = [
    {"id": "vantor", "name": "Vantor", "sub": "Bus compressor", "color": "#e8743b",
     "version": "2.3.1",
     "releases": [{"version": "2.3.1", "date": "2026-11-02", "notes": "Faster meters."},
                  {"version": "2.3.0", "date": "2026-08-19", "notes": "Sidechain filter."}]},
    {"id": "quellin", "name": "Quellin", "sub": "Plate reverb", "color": "#3b8ee8",
     "version": "1.4.0",
     "releases": [{"version": "1.4.0", "date": "2026-10-10", "notes": "Freeze button."}]},
    {"id": "pelmar", "name": "Pelmar", "sub": "Tape delay", "color": "#6cc36a",
     "version": "3.0.2",
     "releases": [{"version": "3.0.2", "date": "2026-09-28", "notes": "Smoother wow."}]},
    {"id": "droswick", "name": "Droswick", "sub": "Saturator", "color": "#c3486a",
     "version": "1.0.7",
     "releases": [{"version": "1.0.7", "date": "2026-07-01", "notes": "Lower latency."}]},
    {"id": "zorvel", "name": "Zorvel", "sub": "Wavetable synth", "color": "#9a5ce0",
     "version": "0.9.4",
     "releases": [{"version": "0.9.4", "date": "2026-12-01", "notes": "Forty new tables."}]},
    {"id": "brintle35", "name": "Brintle 35", "sub": "Channel equaliser", "color": "#d9b43a",
     "version": "1.2.0",
     "releases": [{"version": "1.2.0", "date": "2026-05-15", "notes": "Band solo."}]},
]

DOWNLOADS = {}

HUB_RELEASE_EXTRAS = []


def catalog(service):
    records = []
    for plugin in PLUGINS:
        record = dict(plugin)
        record["formats"] = {}
        if plugin["id"] in DOWNLOADS:
            record["formats"]["vst3-win"] = DOWNLOADS[plugin["id"]](service)
        records.append(record)
    return records


def hub_release(service):
    """The "win" record: the running hub's own version, so no update is on offer."""
    release = {"version": "1.1.5", "url": service.site_url + "/download",
               "notes": "The current Hub."}
    for extras in HUB_RELEASE_EXTRAS:
        release.update(extras(service))
    return release
