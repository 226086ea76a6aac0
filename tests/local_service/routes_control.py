"""What tests steer the service with (never served by the maker's real service):

POST /_control/reset                     everything back to the start
POST /_control/fail {"path": "/me", …}   a failure rule for one path, until the next reset:
     "status": 500, "body": "<html>…", "content_type": "text/html"   that answer instead
     "location": "http://…"              a Location header with that answer ("status": 307)
     "long_error": 8388608               the body {"error": "xxx…"} with that many x
     "cut": true                         the answer breaks off half way
     "stall": true                       the headers, then nothing until the client goes
     "redirects": 11                     that many redirects before the real answer
     "redirect": "loop"                  redirects for ever
     "delay": 2.5                        seconds before answering
GET  /_control/requests                  the requests received so far (method, path, query,
                                         headers, body, connection number)
POST /_control/clock {"advance": 301}    moves the service's clock on (two-step tickets)
POST /_control/web-code {"email", "challenge"}   a sign-in code as the site gives one
POST /_control/session {"email"}         a session token for the account
"""

from service import CONTROL_PREFIX, api_error, json_response


def register(service):
    def control(name, method="POST"):
        def add(handler):
            service.route(method, CONTROL_PREFIX + name, handler)
            return handler
        return add

    @control("reset")
    def reset(request):
        service.reset()
        return json_response({})

    @control("fail")
    def fail(request):
        rule = request.json()
        if not isinstance(rule, dict) or not isinstance(rule.get("path"), str):
            return api_error(400, "A rule needs a path", "control")
        with service.lock:
            service.rules[rule.pop("path")] = rule
        return json_response({})

    @control("requests", "GET")
    def requests(request):
        with service.lock:
            return json_response(list(service.requests))

    @control("clock")
    def clock(request):
        body = request.json() or {}
        with service.lock:
            service.clock_offset += float(body.get("advance", 0))
        return json_response({})

    @control("web-code")
    def web_code(request):
        body = request.json() or {}
        with service.lock:
            code = service.accounts.new_web_code(body.get("email", ""), body.get("challenge", ""))
        return json_response({"code": code})

    @control("session")
    def session(request):
        body = request.json() or {}
        with service.lock:
            if body.get("email") not in service.accounts.by_email:
                return api_error(404, "No such account", "control")
            token = service.accounts.new_session(body["email"])
        return json_response({"token": token})
