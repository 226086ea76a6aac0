#!/usr/bin/env python3
"""The local service for tests and the demo.

    python3 tests/local_service/serve.py --state-dir DIR [--port 0]

Makes a certificate authority and a server certificate in DIR, listens on 127.0.0.1,
prints one JSON line {"api", "site", "ca", "port"} once it listens, then serves until
killed. Point the hub at it with TAVILAB_HUB_API, TAVILAB_HUB_SITE and TAVILAB_HUB_CA."""

import argparse
import json
import os
import ssl
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import certs  # noqa: E402
import service as service_module  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state-dir", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    paths = certs.make_certificates(args.state_dir)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(paths["server.pem"], paths["server.key"])

    service = service_module.Service()
    service.state_dir = args.state_dir
    service.load_route_modules()
    server = service_module.start(service, context, args.port)
    print(json.dumps({"api": service.api_url, "site": service.site_url, "ca": paths["ca.pem"],
                      "port": server.server_address[1]}), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
