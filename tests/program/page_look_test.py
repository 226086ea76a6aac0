"""The pages' look in the program's own engine (Chromium 102, older than the page tests'
browser): the splash's fine print wraps evenly, the sign-in screen's folding boxes ease
their height, and the error lines keep their own type."""

import json
import sys
import unittest

from flow_fixture import FlowPage
from hubdriver import Hub

PROGRAM = sys.argv.pop(1)
FOLD_MS = 380


def inout(x):
    """cubic-bezier(.65, 0, .35, 1) at x."""
    lo, hi = 0.0, 1.0
    for _ in range(60):
        s = (lo + hi) / 2
        if 3 * (1 - s) ** 2 * s * .65 + 3 * (1 - s) * s ** 2 * .35 + s ** 3 < x:
            lo = s
        else:
            hi = s
    return 3 * (1 - s) * s ** 2 + s ** 3


# Runs the action, then holds the box's transitions and reads its height at fixed points
# of the fold: [before, at each point..., after].
HEIGHTS = """(() => {
  const box = document.getElementById(%s);
  const height = () => box.getBoundingClientRect().height;
  const before = height();
  (%s)();
  const running = box.getAnimations();
  running.forEach((a) => a.pause());
  const seen = %s.map((ms) => { running.forEach((a) => { a.currentTime = ms; }); return height(); });
  running.forEach((a) => a.finish());
  return [before, ...seen, height()];
})()"""

FOLDS = [
    ("the error line opens", "err-box", "() => document.getElementById('auth-form').requestSubmit()"),
    ("the name field opens", "name-box", "() => document.getElementById('tab-up').click()"),
    ("the name field folds", "name-box", "() => document.getElementById('tab-in').click()"),
    ("the two-step error line opens", "mfa-err-box", "() => document.getElementById('mfa-form').requestSubmit()"),
]

# The fine print's line boxes: how wide each is.
FINE_LINES = """(() => {
  const fine = document.querySelector('.fine');
  const range = document.createRange();
  range.selectNodeContents(fine);
  const rects = [...range.getClientRects()];
  return [...new Set(rects.map((r) => r.top))].map((top) =>
    Math.max(...rects.filter((r) => r.top === top).map((r) => r.right)) - fine.getBoundingClientRect().left);
})()"""

ERROR_LOOK = """Array.from(document.querySelectorAll('.err')).map((n) => {
  const s = getComputedStyle(n);
  return [n.id, s.fontSize, s.lineHeight, s.color, s.marginTop];
})"""


class PageLook(unittest.TestCase):
    """One start of the program: the splash while it shows, then the sign-in screen."""

    @classmethod
    def setUpClass(cls):
        cls.hub = cls.enterClassContext(Hub(PROGRAM))
        splash = cls.hub.page("splash.html")
        splash.wait_until("the splash's font", "document.fonts.status === 'loaded'", timeout=5)
        cls.fine_lines = splash.evaluate(FINE_LINES)
        cls.page = FlowPage(cls.hub)
        cls.page.wait_for_screen("signin")

    def test_the_fine_print_wraps_evenly(self):
        widths = self.fine_lines
        self.assertGreater(len(widths), 1)
        self.assertGreaterEqual(min(widths), 0.8 * max(widths), widths)

    def test_the_folding_boxes_ease_their_height(self):
        points = [FOLD_MS / 4, FOLD_MS / 2, FOLD_MS * 3 / 4]
        for name, box, action in FOLDS:
            with self.subTest(name):
                if box == "mfa-err-box":
                    self.page.evaluate("window.__hubEmit('signinMfa', 't-1')")
                    self.page.page.wait_until("the two-step form",
                                              "!document.getElementById('mfa-form').classList.contains('off')")
                heights = self.page.evaluate(HEIGHTS % (json.dumps(box), action, json.dumps(points)))
                start, end = heights[0], heights[-1]
                self.assertGreater(abs(start - end), 10, heights)
                expected = [start + (end - start) * inout(ms / FOLD_MS) for ms in points]
                for got, want in zip(heights[1:-1], expected):
                    self.assertAlmostEqual(got, want, delta=1, msg=f"{heights} against {expected}")

    def test_the_error_lines_keep_their_type(self):
        self.assertEqual(self.page.evaluate(ERROR_LOOK),
                         [[line, "12.5px", "17.5px", "rgb(209, 67, 67)", "0px"] for line in ("err", "mfa-err")])


if __name__ == "__main__":
    unittest.main()
