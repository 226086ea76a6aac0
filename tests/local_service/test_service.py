"""The local service on its own: the site's sign-in form, two-step tickets on an injected
clock, the catalog's extension points and the failure rules."""

import base64
import hashlib
import http.client
import json
import os
import ssl
import sys
import tempfile
import threading
import unittest
from urllib.parse import parse_qs, urlencode, urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import certs  # noqa: E402
import data_catalog  # noqa: E402
import service as service_module  # noqa: E402


class FakeClock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class LocalServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.state = tempfile.TemporaryDirectory()
        paths = certs.make_certificates(cls.state.name)
        server_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server_context.load_cert_chain(paths["server.pem"], paths["server.key"])
        cls.clock = FakeClock()
        cls.service = service_module.Service(cls.clock)
        cls.service.load_route_modules()
        cls.server = service_module.start(cls.service, server_context)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.client_context = ssl.create_default_context(cafile=paths["ca.pem"])

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.state.cleanup()

    def setUp(self):
        self.service.reset()

    def call(self, method, path, body=None, headers=None):
        connection = http.client.HTTPSConnection("localhost", self.server.server_address[1],
                                                 context=self.client_context)
        if isinstance(body, (dict, list)):
            body = json.dumps(body)
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        try:
            data = response.read()
        except http.client.IncompleteRead as cut:
            data = cut
        connection.close()
        return response, data

    def api(self, method, path, body=None, token=None):
        headers = {"authorization": "Bearer " + token} if token else {}
        response, data = self.call(method, path, body, headers)
        return response.status, json.loads(data) if data else None

    def test_site_form_sends_the_browser_back_to_the_hub(self):
        verifier = "a-verifier-of-the-hub"
        challenge = base64.urlsafe_b64encode(
            hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
        response, page = self.call("GET", "/site/signup.html?" + urlencode(
            {"hub": challenge, "via": "google"}))
        self.assertEqual(response.status, 200)
        self.assertIn(f'name="hub" value="{challenge}"', page.decode())
        self.assertIn("with Google", page.decode())

        form = urlencode({"hub": challenge, "email": "demo@tavilab.test",
                          "password": "listen-closely"})
        response, _ = self.call("POST", "/site/signup.html", form,
                                {"content-type": "application/x-www-form-urlencoded"})
        self.assertEqual(response.status, 303)
        link = urlsplit(response.getheader("location"))
        self.assertEqual((link.scheme, link.netloc), ("tavihub", "signin"))
        code = parse_qs(link.query)["code"][0]

        status, answer = self.api("POST", "/auth/hub/finish", {"code": code, "verifier": "other"})
        self.assertEqual((status, answer["code"]), (400, "web"))
        status, answer = self.api("POST", "/auth/hub/finish", {"code": code, "verifier": verifier})
        self.assertEqual(status, 200)
        status, me = self.api("GET", "/me", token=answer["token"])
        self.assertEqual((status, me["email"]), (200, "demo@tavilab.test"))
        status, _ = self.api("POST", "/auth/hub/finish", {"code": code, "verifier": verifier})
        self.assertEqual(status, 400)  # a code serves once

    def test_site_form_refuses_a_wrong_password(self):
        form = urlencode({"hub": "c", "email": "demo@tavilab.test", "password": "no"})
        response, page = self.call("POST", "/site/signup.html", form)
        self.assertEqual(response.status, 401)
        self.assertIsNone(response.getheader("location"))
        self.assertIn("Wrong email or password.", page.decode())

    def test_two_step_tickets_lapse_after_five_minutes(self):
        login = {"email": "mfa@tavilab.test", "password": "mfa-password", "twoStep": True}
        _, first = self.api("POST", "/auth/login", login)
        _, second = self.api("POST", "/auth/login", login)
        self.clock.now += 299
        status, answer = self.api("POST", "/auth/2fa/verify",
                                  {"code": "424242", "ticket": first["ticket"]})
        self.assertEqual(status, 200)
        self.assertIn("token", answer)
        self.clock.now += 2
        status, answer = self.api("POST", "/auth/2fa/verify",
                                  {"code": "424242", "ticket": second["ticket"]})
        self.assertEqual((status, answer), (410, {"error": "That sign in took too long. Sign in again."}))

    def test_catalog_needs_a_session_and_takes_download_records(self):
        self.assertEqual(self.api("GET", "/catalog")[0], 401)
        _, session = self.api("POST", "/auth/login", {"email": "ada@tavilab.test",
                                                      "password": "ada-password",
                                                      "twoStep": True})
        data_catalog.DOWNLOADS["zorvel"] = lambda service: {"url": service.site_url + "/z.zip"}
        try:
            status, catalog = self.api("GET", "/catalog", token=session["token"])
        finally:
            del data_catalog.DOWNLOADS["zorvel"]
        self.assertEqual(status, 200)
        self.assertEqual([p["id"] for p in catalog],
                         ["vantor", "quellin", "pelmar", "droswick", "zorvel", "brintle35"])
        zorvel = catalog[4]
        self.assertEqual(zorvel["formats"]["vst3-win"]["url"], self.service.site_url + "/z.zip")
        self.assertEqual(sorted(catalog[0]["formats"]["vst3-win"]), ["sha256", "size", "url"])

    def test_failure_rules_are_scoped_to_their_path(self):
        self.api("POST", "/_control/fail", {"path": "/hub", "status": 502, "body": "<html>"})
        self.api("POST", "/_control/fail", {"path": "/me", "cut": True})
        response, body = self.call("GET", "/hub")
        self.assertEqual((response.status, body), (502, b"<html>"))
        _, cut = self.call("GET", "/me")
        self.assertIsInstance(cut, http.client.IncompleteRead)
        self.assertEqual(self.api("POST", "/auth/logout")[0], 200)
        paths = [r["path"] for r in self.api("GET", "/_control/requests")[1]]
        self.assertEqual(paths, ["/hub", "/me", "/auth/logout"])


if __name__ == "__main__":
    unittest.main()
