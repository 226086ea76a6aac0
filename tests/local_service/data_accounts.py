"""The accounts the service starts with. mfa@tavilab.test has two-step sign-in on; its
code is TWO_STEP_CODE."""

TWO_STEP_CODE = "424242"
TICKET_LIFETIME_SECONDS = 5 * 60

ACCOUNTS = [
    {"id": "u-demo", "email": "demo@tavilab.test", "name": "Demo Listener",
     "password": "listen-closely", "two_step": False},
    {"id": "u-ada", "email": "ada@tavilab.test", "name": "Ada Quill",
     "password": "ada-password", "two_step": False},
    {"id": "u-mfa", "email": "mfa@tavilab.test", "name": "Mira Fenn",
     "password": "mfa-password", "two_step": True},
]


def user_record(account):
    """The "/me" answer."""
    return {"email": account["email"], "id": account["id"], "name": account["name"]}
