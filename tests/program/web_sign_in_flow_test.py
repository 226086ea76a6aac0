"""The browser sign-in through the real program: "webSignIn" opens the site (xdg-open is a
stand-in), the test signs in on the site's page as a browser would and hands the
"tavihub:" link back on the command line, of a first start and of a later launch."""

import html
import re
import sys
import unittest
from urllib.parse import urlencode, urlsplit

from flow_fixture import DEMO, FlowTest
from hub_process import wait_for

PROGRAM = sys.argv.pop(1)
OTHER_HUB = "That sign in started in another Hub. Press Continue in the Hub again."
NOT_THIS_HUB = "That sign in didn’t come from this Hub. Try again."
BROKEN = "That sign in link is broken. Try again."


class WebSignInFlows(FlowTest):
    program = PROGRAM

    def browser_sign_in(self, page, button="#web-in"):
        """Presses a browser sign-in button of the page, then signs in on the page the
        browser was given; gives that address and the link the site sends back."""
        self.home.record_path("xdg-open").unlink(missing_ok=True)
        page.evaluate(f"document.querySelector('{button}').click()")
        [address] = self.home.recorded("xdg-open")
        status, _, body = self.service.fetch("GET", address)
        self.assertEqual(status, 200)
        form = body.decode()
        action = html.unescape(re.search(r'<form method="post" action="([^"]+)"', form).group(1))
        challenge = html.unescape(re.search(r'name="hub" value="([^"]*)"', form).group(1))
        status, headers, _ = self.service.fetch(
            "POST", action, urlencode({"hub": challenge, "email": DEMO[0], "password": DEMO[1]}),
            {"content-type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 303)
        return address, headers["location"]

    def finish_requests(self):
        return [r for r in self.service.requests() if r["path"] == "/auth/hub/finish"]

    def test_a_link_finishes_in_the_copy_that_started_the_sign_in(self):
        first, page = self.start()
        address, stale_link = self.browser_sign_in(page, ".sso[data-sso=Google]")
        site = urlsplit(self.service.site)
        parts = urlsplit(address)
        self.assertEqual((parts.scheme, parts.netloc, parts.path), ("https", site.netloc, site.path + "/signup.html"))
        self.assertRegex(parts.query, r"^hub=[A-Za-z0-9_-]{43}&via=google$")
        self.assertTrue(stale_link.startswith("tavihub://signin?code="), stale_link)
        first.process.kill()
        first.process.wait()

        # A first start has no sign-in of its own waiting. Its "signinError" comes before the
        # page has loaded and is dropped; the window shows at once, and once its page has
        # loaded it takes clicks.
        second, page = self.start(stale_link)
        self.assertTrue(wait_for(lambda: not page.evaluate("document.body.classList.contains('still')")))
        self.assertEqual(page.screen(), "signin")
        self.assertIsNone(page.sign_in_error())
        self.assertEqual(self.finish_requests(), [])
        # The same link after the load: the page says so.
        self.assertEqual(second.launch(stale_link), 0)
        self.assertEqual(page.wait_for_event("signinError"), [OTHER_HUB])
        self.assertTrue(wait_for(lambda: page.sign_in_error() == OTHER_HUB), page.sign_in_error())

        # A later launch with that link reaches the service, which knows it is not this hub's.
        _, link = self.browser_sign_in(page)
        self.assertEqual(second.launch(stale_link), 0)
        self.assertTrue(wait_for(lambda: len(page.events("signinError")) == 2))
        self.assertEqual(page.events("signinError"), [OTHER_HUB, NOT_THIS_HUB])
        self.assertEqual(page.screen(), "signin")

        # The sign-in this copy started is still waiting, and its own link finishes it.
        self.assertEqual(second.launch(link), 0)
        self.assertEqual(page.wait_for_event("signedIn"), [None])
        page.wait_for_screen("lib")
        self.assertEqual(page.call("library")["data"]["me"]["email"], DEMO[0])
        self.assertEqual(len(self.finish_requests()), 2)

    def test_links_that_are_no_sign_in(self):
        hub, page = self.start()
        self.assertEqual(hub.launch("tavihub://sign in?code=x"), 0)
        self.assertEqual(page.wait_for_event("signinError"), [BROKEN])
        self.assertEqual(hub.launch("tavihub://open?code=x"), 0)
        self.assertEqual(page.wait_for_event("signedIn"), [None])
        self.assertTrue(wait_for(lambda: page.call("library") == {"ok": True, "data": None}))
        self.assertEqual(page.screen(), "signin")
        self.assertEqual(self.finish_requests(), [])


if __name__ == "__main__":
    unittest.main()
