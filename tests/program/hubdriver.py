"""Drives the real program's pages in a test: a free remote-debugging port and the
Chrome DevTools protocol over a small websocket client."""

import base64
import http.client
import json
import os
import socket
import struct
import subprocess

from hub_process import HubHome, wait_for


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebSocket:
    """Just enough of RFC 6455 for the DevTools protocol: text frames, client masking."""

    def __init__(self, port, path):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            (f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
             "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("websocket handshake failed")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("websocket closed")
            data += chunk
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._exact(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._exact(8))[0]
            payload = self._exact(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise ConnectionError("websocket closed")
            if opcode in (0x1, 0x0, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        self.sock.close()


class Page:
    """One page target of the program, evaluated through Runtime.evaluate."""

    def __init__(self, port, target):
        self.ws = WebSocket(port, target["webSocketDebuggerUrl"].split(str(port), 1)[1])
        self.next_id = 0

    def evaluate(self, expression, timeout=30):
        self.next_id += 1
        self.ws.sock.settimeout(timeout)
        self.ws.send(json.dumps({"id": self.next_id, "method": "Runtime.evaluate", "params": {
            "expression": expression, "awaitPromise": True, "returnByValue": True}}))
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") == self.next_id:
                break
        result = reply.get("result", {})
        if "exceptionDetails" in result:
            raise AssertionError("page error: " + json.dumps(result["exceptionDetails"]))
        return result.get("result", {}).get("value")

    def fire(self, expression):
        """Evaluates without waiting for an answer (for a page call that ends the program)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": "Runtime.evaluate",
                                 "params": {"expression": expression}}))

    def wait_until(self, what, expression, timeout=30):
        assert wait_for(lambda: self.evaluate(expression), timeout), "timed out waiting for " + what

    def call(self, fn, *args):
        """A page call as the page makes it; gives the parsed answer."""
        return self.evaluate(
            "window.webkit.messageHandlers.hub.postMessage(" +
            json.dumps({"fn": fn, "args": list(args)}) + ")")

    def close(self):
        self.ws.close()


class Hub:
    """The program in a home of its own, its pages reachable over the DevTools protocol.
    A home given by the caller outlives the program (a restart uses it again)."""

    def __init__(self, program, *args, env=None, home=None):
        self.program = program
        self.own_home = home is None
        self.home = home or HubHome()
        self.port = free_port()
        self.env = self.home.env
        self.env["QTWEBENGINE_REMOTE_DEBUGGING"] = f"127.0.0.1:{self.port}"
        self.env.update(env or {})
        self.pages = []
        self.log_path = os.path.join(self.env["TMPDIR"], "hub.log")
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen([program, *args], env=self.env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def launch(self, *args, timeout=30):
        """A later launch: gives its exit code."""
        return subprocess.run([self.program, *args], env=self.env, timeout=timeout,
                              stdout=self.log, stderr=subprocess.STDOUT).returncode

    def settings_file(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "Tavilab Hub", "settings.json")

    def targets(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=2)
        try:
            connection.request("GET", "/json/list")
            return json.loads(connection.getresponse().read())
        except (OSError, ValueError):
            return []
        finally:
            connection.close()

    def has_page(self, name):
        return any(t.get("type") == "page" and t.get("url", "").endswith("/" + name)
                   for t in self.targets())

    def page(self, name, timeout=30):
        """The page whose address ends with this file name, once its document has loaded."""
        assert wait_for(lambda: self.has_page(name), timeout), "no page " + name
        target = next(t for t in self.targets() if t.get("url", "").endswith("/" + name))
        page = Page(self.port, target)
        self.pages.append(page)
        # The target is listed as soon as its load starts: wait for the packed document.
        page.wait_until(name + " loaded", "document.readyState === 'complete' && "
                        "location.href.endsWith(" + json.dumps("/" + name) + ")", timeout)
        return page

    def wait(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def output(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def __enter__(self):
        return self

    def __exit__(self, failure, *rest):
        if failure is not None:
            print(self.output())
        for page in self.pages:
            page.close()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
        if self.own_home:
            self.home.close()
