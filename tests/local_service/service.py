"""The local stand-in for the maker's service: a small HTTPS server whose routes come from
the routes_*.py modules beside this file. Each module has register(service), which adds
routes with service.route(...) and may keep state of its own, reset with service.on_reset.

Tests shape answers through the control endpoints (routes_control.py): a failure rule per
path, the log of requests received, and the service's clock."""

import importlib
import itertools
import json
import pathlib
import socket
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

CONTROL_PREFIX = "/_control/"
SITE_PREFIX = "/site"


class Request:
    def __init__(self, method, target, headers, body, connection):
        parts = urlsplit(target)
        self.method = method
        self.path = parts.path
        self.query = {name: values[0] for name, values in parse_qs(parts.query).items()}
        self.headers = {name.lower(): value for name, value in headers.items()}
        self.body = body
        self.connection = connection

    def json(self):
        """The body as JSON, or None when it is not JSON."""
        try:
            return json.loads(self.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            return None

    def form(self):
        return {name: values[0]
                for name, values in parse_qs(self.body.decode("utf-8", "replace")).items()}

    def bearer_token(self):
        value = self.headers.get("authorization", "")
        return value[len("Bearer "):] if value.startswith("Bearer ") else None

    def log_record(self):
        return {"method": self.method, "path": self.path, "query": self.query,
                "headers": self.headers, "body": self.body.decode("utf-8", "replace"),
                "connection": self.connection}


class Response:
    def __init__(self, status=200, body=b"", content_type="application/json", headers=None):
        self.status = status
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.content_type = content_type
        self.headers = headers or {}


def json_response(value, status=200):
    return Response(status, json.dumps(value, ensure_ascii=False))


def api_error(status, message, code):
    return json_response({"error": message, "code": code}, status)


def html_response(text, status=200):
    return Response(status, text, "text/html; charset=utf-8")


def redirect(location, status=303):
    return Response(status, b"", "text/plain", {"location": location})


class Service:
    def __init__(self, clock=time.monotonic):
        self._clock = clock
        self.clock_offset = 0.0
        self.api_url = ""
        self.site_url = ""
        self.state_dir = ""
        self.lock = threading.RLock()
        self._routes = {}
        self._reset_hooks = []
        self.rules = {}
        self.requests = []

    # --- for route modules
    def route(self, method, path, handler):
        self._routes[(method, path)] = handler

    def on_reset(self, hook):
        """hook() runs now and at every reset: it sets the module's state to its start."""
        self._reset_hooks.append(hook)
        hook()

    def now(self):
        return self._clock() + self.clock_offset

    # --- the service's life
    def load_route_modules(self):
        here = pathlib.Path(__file__).parent
        for module_file in sorted(here.glob("routes_*.py")):
            importlib.import_module(module_file.stem).register(self)

    def reset(self):
        with self.lock:
            self.rules.clear()
            self.requests.clear()
            self.clock_offset = 0.0
            for hook in self._reset_hooks:
                hook()

    def dispatch(self, request):
        handler = self._routes.get((request.method, request.path))
        if handler is not None:
            return handler(request)
        if any(path == request.path for _, path in self._routes):
            return api_error(405, "Method not allowed", "method")
        if request.path.startswith(SITE_PREFIX + "/"):
            return html_response("<!doctype html><title>Not found</title><h1>Not found</h1>", 404)
        return api_error(404, "Not found", "not-found")


class _Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TavilabTestService/1"
    _connections = itertools.count(1)

    def setup(self):
        # Headers and body go in separate writes: without this, delayed acknowledgements
        # hold every answer back by some 40 ms.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.request.do_handshake()
        super().setup()
        self.connection_id = next(self._connections)

    def log_message(self, format, *args):  # keep standard error quiet
        pass

    def _serve(self):
        length = int(self.headers.get("content-length") or 0)
        body = self.rfile.read(length) if length else b""
        service = self.server.service
        request = Request(self.command, self.path, self.headers, body, self.connection_id)
        if request.path.startswith(CONTROL_PREFIX):
            self._send(service.dispatch(request))
            return
        with service.lock:
            service.requests.append(request.log_record())
            rule = dict(service.rules.get(request.path, {}))
        _apply_rule(self, service, request, rule)

    def _send(self, response, cut=False, stall=False):
        self.send_response(response.status)
        self.send_header("content-type", response.content_type)
        self.send_header("content-length", str(len(response.body)))
        for name, value in response.headers.items():
            self.send_header(name, value)
        self.end_headers()
        if stall:
            # The headers, then nothing until the client hangs up (half a minute at most).
            self.wfile.flush()
            self.connection.settimeout(30)
            try:
                self.connection.recv(1)
            except OSError:
                pass
            self.close_connection = True
            return
        if cut:
            # Half the body, then the connection goes: the answer breaks off.
            self.wfile.write(response.body[: len(response.body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(response.body)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = _serve


def _apply_rule(handler, service, request, rule):
    """A failure rule of the path: delay, redirect loop or chain, status, body and Location,
    a long error text, cut-off or stall."""
    if "delay" in rule:
        time.sleep(float(rule["delay"]))
    hops = int(request.query.get("hop", "0"))
    if rule.get("redirect") == "loop" or hops < int(rule.get("redirects", 0)):
        handler._send(redirect(f"{request.path}?hop={hops + 1}", 302))
        return
    if "long_error" in rule:
        rule["body"] = json.dumps({"error": "x" * int(rule["long_error"])})
    if "status" in rule or "body" in rule:
        body = rule.get("body", "")
        headers = {"location": rule["location"]} if "location" in rule else {}
        response = Response(int(rule.get("status", 200)), body,
                            rule.get("content_type", "application/json"), headers)
    else:
        response = service.dispatch(request)
    handler._send(response, cut=bool(rule.get("cut")), stall=bool(rule.get("stall")))


class _Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # a client that hangs up or refuses the certificate is no news


def start(service, ssl_context, port=0):
    """Listens on 127.0.0.1; the TLS handshake runs on each connection's own thread."""
    server = _Server(("127.0.0.1", port), _Handler)
    server.socket = ssl_context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    server.service = service
    bound = server.server_address[1]
    service.api_url = f"https://127.0.0.1:{bound}"
    service.site_url = service.api_url + SITE_PREFIX
    return server
