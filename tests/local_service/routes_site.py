"""The maker's site: "/signup.html", where the browser signs in and is sent back to the hub
with "tavihub://signin?code=…" for the challenge ("hub") the hub gave it."""

import html
from urllib.parse import urlencode

from service import SITE_PREFIX, Response, html_response

PAGE = """<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>Sign in to Tavilab</title>
<style>body{{font:16px system-ui;max-width:22rem;margin:4rem auto}}
label,input,button{{display:block;width:100%;margin:.4rem 0}}.error{{color:#b00020}}</style>
</head>
<body>
<h1>Sign in to Tavilab{via}</h1>
{message}
<form method="post" action="{action}">
<input type="hidden" name="hub" value="{hub}">
<label>Email <input name="email" type="email" autocomplete="username" required></label>
<label>Password <input name="password" type="password" autocomplete="current-password" required></label>
<button type="submit">Sign in and open the Hub</button>
</form>
</body>
</html>
"""

BACK_TO_HUB = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Back to the Hub</title></head>
<body><p>You’re signed in. <a href="{link}">Open Tavilab Hub</a> to finish.</p></body></html>
"""

VIA_NAMES = {"google": " with Google", "apple": " with Apple"}


def hub_link(code):
    return "tavihub://signin?" + urlencode({"code": code})


def register(service):
    path = SITE_PREFIX + "/signup.html"

    def page(challenge, via="", message=""):
        return PAGE.format(via=html.escape(VIA_NAMES.get(via, "")), action=html.escape(path),
                           hub=html.escape(challenge), message=message)

    def show(request):
        challenge = request.query.get("hub", "")
        if not challenge:
            return html_response(page("", message='<p class="error">Start the sign in from '
                                                  "the Hub.</p>"), 400)
        return html_response(page(challenge, request.query.get("via", "")))

    def submit(request):
        form = request.form()
        challenge = form.get("hub", "")
        with service.lock:
            account = service.accounts.check_password(form.get("email", ""),
                                                      form.get("password", ""))
            if not challenge or account is None:
                return html_response(page(challenge, message='<p class="error">Wrong email '
                                                             "or password.</p>"), 401)
            link = hub_link(service.accounts.new_web_code(account["email"], challenge))
        return Response(303, BACK_TO_HUB.format(link=html.escape(link)),
                        "text/html; charset=utf-8", {"location": link})

    service.route("GET", path, show)
    service.route("POST", path, submit)
