"""Sign-in through the real program and its page against the local service: a password,
a wrong one, two steps and a lapsed ticket, a new account, signing out, and the session
token kept in the Secret Service across a restart."""

import json
import sys
import unittest

from flow_fixture import DEMO, TWO_STEP, FlowTest, stored_credentials
from hub_process import wait_for

PROGRAM = sys.argv.pop(1)
LAPSED = "That sign in took too long. Sign in again."


class AccountFlows(FlowTest):
    program = PROGRAM

    def bodies(self, path):
        return [json.loads(r["body"]) for r in self.service.requests() if r["path"] == path]

    def test_password_sign_in_fills_the_library_and_sign_out_empties_it(self):
        _, page = self.start()
        self.assertEqual(page.screen(), "signin")
        page.sign_in(*DEMO)
        self.assertEqual(list(page.rows()), ["vantor", "quellin", "pelmar", "droswick", "zorvel", "brintle35"])
        self.assertEqual(page.evaluate("document.getElementById('who').textContent"), "Demo Listener")
        self.assertEqual(self.bodies("/auth/login"),
                         [{"email": DEMO[0], "password": DEMO[1], "twoStep": True}])
        self.assertIn("label = session.com.tavilab.hub", stored_credentials())

        page.evaluate("document.querySelector('.me[data-page=account]').click()")
        page.page.wait_until("the account page", "!!document.querySelector('#acc [data-do=signout]')")
        page.evaluate("document.querySelector('#acc [data-do=signout]').click()")
        page.wait_for_screen("signin")
        logout = [r for r in self.service.requests() if r["path"] == "/auth/logout"]
        self.assertEqual(len(logout), 1)
        self.assertTrue(logout[0]["headers"]["authorization"].startswith("Bearer "))
        self.assertEqual(page.call("library"), {"ok": True, "data": None})
        self.assertEqual(stored_credentials(), "")

    def test_a_wrong_password_answers_the_login_failure(self):
        _, page = self.start()
        self.assertEqual(page.call("login", DEMO[0], "listen-loudly"),
                         {"ok": False, "error": "Wrong email or password.", "code": "login"})
        page.submit_sign_in(DEMO[0], "listen-loudly")
        self.assertTrue(wait_for(lambda: page.sign_in_error() == "Wrong email or password."))
        self.assertEqual(page.evaluate("document.getElementById('f-pass').getAttribute('aria-invalid')"), "true")
        self.assertEqual(page.screen(), "signin")
        self.assertEqual(page.call("library"), {"ok": True, "data": None})

    def test_two_step_sign_in(self):
        _, page = self.start()
        page.submit_sign_in(*TWO_STEP[:2])
        page.type_code(TWO_STEP[2])
        page.wait_for_screen("lib")
        self.assertEqual(page.call("library")["data"]["me"]["email"], TWO_STEP[0])
        [verify] = self.bodies("/auth/2fa/verify")
        self.assertEqual(verify["code"], TWO_STEP[2])

    def test_a_lapsed_ticket_sends_the_page_back_to_the_sign_in_card(self):
        _, page = self.start()
        answer = page.call("login", *TWO_STEP[:2])["data"]
        self.assertEqual(sorted(answer), ["mfa", "ticket"])
        self.service.control("clock", {"advance": 301})
        self.assertEqual(page.call("mfa", answer["ticket"], TWO_STEP[2]),
                         {"ok": False, "error": LAPSED, "code": "http-410"})

        page.submit_sign_in(*TWO_STEP[:2])
        page.wait_for_two_step_form()  # the ticket is given
        self.service.control("clock", {"advance": 301})
        page.type_code(TWO_STEP[2])
        self.assertTrue(wait_for(lambda: page.sign_in_error() == LAPSED), page.sign_in_error())
        self.assertTrue(page.evaluate("document.getElementById('mfa-form').classList.contains('off')"))
        self.assertEqual(page.evaluate("document.getElementById('f-pass').getAttribute('aria-invalid')"), "true")
        self.assertEqual(page.call("library"), {"ok": True, "data": None})

    def test_sign_up_signs_the_new_account_in(self):
        _, page = self.start()
        page.submit_sign_in("new@tavilab.test", "a-new-password", name="New Listener")
        page.wait_for_screen("lib")
        self.assertEqual(page.call("library")["data"]["me"]["name"], "New Listener")
        self.assertEqual(self.bodies("/auth/signup"),
                         [{"email": "new@tavilab.test", "name": "New Listener", "password": "a-new-password"}])

    def test_the_session_token_survives_a_restart(self):
        hub, page = self.start()
        page.sign_in(*DEMO)
        hub.process.kill()
        hub.process.wait()

        stored = stored_credentials()
        self.assertEqual(stored.count("label = session.com.tavilab.hub"), 1, stored)
        token = next(line.split(" = ", 1)[1] for line in stored.splitlines() if line.startswith("secret = "))
        used = {r["headers"].get("authorization") for r in self.service.requests() if r["path"] == "/me"}
        self.assertEqual(used, {"Bearer " + token})
        self.assertEqual(self.home.files_holding(token), [])

        _, page = self.start()
        self.assertEqual(page.screen(), "lib")
        self.assertEqual(page.evaluate("document.getElementById('who').textContent"), "Demo Listener")
        self.assertEqual(len(self.bodies("/auth/login")), 1, "the second run signed in again")


if __name__ == "__main__":
    unittest.main()
