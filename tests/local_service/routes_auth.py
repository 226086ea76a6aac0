"""The account API: "/auth/login", "/auth/2fa/verify", "/auth/signup", "/auth/logout",
"/auth/hub/finish" and "/me". Sessions, two-step tickets and the site's one-time sign-in
codes live here; service.accounts gives the other modules the signed-in account."""

import base64
import copy
import hashlib
import secrets

import data_accounts
from service import api_error, json_response

WRONG_LOGIN = "Wrong email or password."
SIGN_IN_AGAIN = "Please sign in again."


class Accounts:
    def __init__(self, service):
        self.service = service
        self.reset()

    def reset(self):
        self.by_email = {a["email"]: copy.deepcopy(a) for a in data_accounts.ACCOUNTS}
        self.sessions = {}   # token -> email
        self.tickets = {}    # ticket -> (email, issued at)
        self.web_codes = {}  # code -> (email, challenge)

    def new_session(self, email):
        token = secrets.token_urlsafe(24)
        self.sessions[token] = email
        return token

    def signed_in(self, request):
        """The account of the request's bearer token, or None."""
        email = self.sessions.get(request.bearer_token())
        return self.by_email.get(email) if email else None

    def check_password(self, email, password):
        account = self.by_email.get(email)
        return account if account and account["password"] == password else None

    def new_web_code(self, email, challenge):
        code = secrets.token_urlsafe(18)
        self.web_codes[code] = (email, challenge)
        return code

    def sign_in_answer(self, account):
        """A token, or a two-step ticket for an account that asks for the second step."""
        if account["two_step"]:
            ticket = secrets.token_urlsafe(18)
            self.tickets[ticket] = (account["email"], self.service.now())
            return {"mfa": True, "ticket": ticket}
        return {"token": self.new_session(account["email"])}


def _text(body, key):
    value = body.get(key) if isinstance(body, dict) else None
    return value if isinstance(value, str) else ""


def _challenge_of(verifier):
    digest = hashlib.sha256(verifier.encode("ascii", "replace")).digest()
    return base64.urlsafe_b64encode(digest).rstrip(b"=").decode("ascii")


def register(service):
    accounts = Accounts(service)
    service.accounts = accounts
    service.on_reset(accounts.reset)

    def login(request):
        body = request.json()
        email, password = _text(body, "email"), _text(body, "password")
        if not email or not password:
            return api_error(400, "Enter your email and password.", "login")
        with service.lock:
            account = accounts.check_password(email, password)
            if account is None:
                return api_error(401, WRONG_LOGIN, "login")
            if account["two_step"] and not (isinstance(body, dict) and body.get("twoStep") is True):
                return api_error(403, "This account needs a newer Hub for its two-step code.",
                                 "mfa-required")
            return json_response(accounts.sign_in_answer(account))

    def verify_two_step(request):
        body = request.json()
        ticket, code = _text(body, "ticket"), _text(body, "code")
        with service.lock:
            if ticket not in accounts.tickets:
                return api_error(400, "That sign in has ended. Sign in again.", "mfa-ticket")
            email, issued = accounts.tickets[ticket]
            if service.now() - issued > data_accounts.TICKET_LIFETIME_SECONDS:
                del accounts.tickets[ticket]
                # Status alone: the hub tells the page "http-410" and the page starts over.
                return json_response({"error": "That sign in took too long. Sign in again."}, 410)
            if code != data_accounts.TWO_STEP_CODE:
                return api_error(400, "That code didn’t work. Check the app and try again.", "mfa")
            del accounts.tickets[ticket]
            return json_response({"token": accounts.new_session(email)})

    def signup(request):
        body = request.json()
        name, email, password = _text(body, "name"), _text(body, "email"), _text(body, "password")
        if not name.strip() or "@" not in email or len(password) < 8:
            return api_error(400, "Enter your name, your email and a password of 8 or more "
                                  "characters.", "signup")
        with service.lock:
            if email in accounts.by_email:
                return api_error(409, "That email already has an account. Sign in instead.",
                                 "signup")
            accounts.by_email[email] = {"id": "u-" + secrets.token_hex(4), "email": email,
                                        "name": name, "password": password, "two_step": False}
            return json_response({"token": accounts.new_session(email)})

    def logout(request):
        with service.lock:
            accounts.sessions.pop(request.bearer_token(), None)
        return json_response({})

    def finish_web_sign_in(request):
        body = request.json()
        code, verifier = _text(body, "code"), _text(body, "verifier")
        with service.lock:
            if code not in accounts.web_codes:
                return api_error(400, "That sign in link has expired. Try again.", "web")
            email, challenge = accounts.web_codes[code]
            if _challenge_of(verifier) != challenge:
                return api_error(400, "That sign in didn’t come from this Hub. Try again.",
                                 "web")
            del accounts.web_codes[code]
            return json_response(accounts.sign_in_answer(accounts.by_email[email]))

    def me(request):
        with service.lock:
            account = accounts.signed_in(request)
        if account is None:
            return api_error(401, SIGN_IN_AGAIN, "auth")
        return json_response(data_accounts.user_record(account))

    service.route("POST", "/auth/login", login)
    service.route("POST", "/auth/2fa/verify", verify_two_step)
    service.route("POST", "/auth/signup", signup)
    service.route("POST", "/auth/logout", logout)
    service.route("POST", "/auth/hub/finish", finish_web_sign_in)
    service.route("GET", "/me", me)
