"""The pages' look in the program's own engine (Chromium 102, older than the page tests'
browser): the splash's fine print wraps evenly, the sign-in screen's folding boxes ease
their height, the error lines keep their own type, and the hub card's texts fit."""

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

# The hub card's note and pill in each of its states; the library screen keeps its layout
# behind the sign-in screen, so the card is measured there.
CARD_STATES = [("New version", "Update"), ("Downloading…", "0%"), ("Downloading…", "99%"),
               ("Installing…", "•••"), ("Didn’t update", "Retry"), ("Restarting…", "•••")]
CARD_CUT = """(async (states) => {
  await document.fonts.load('600 12.5px Inter');
  const card = document.getElementById('hubup');
  const texts = ['hub-t', 'hub-n', 'hub-go'].map((id) => document.getElementById(id));
  card.hidden = false;
  const cut = states.map(([note, pill]) => {
    [texts[0].textContent, texts[1].textContent, texts[2].textContent] = ['Hub 1.2.0', note, pill];
    return texts.filter((n) => n.clientWidth === 0 || n.scrollWidth > n.clientWidth).map((n) => n.textContent);
  });
  card.hidden = true;
  return cut;
})(%s)"""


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

    def test_the_hub_cards_texts_fit_their_boxes(self):
        self.assertEqual(self.page.evaluate(CARD_CUT % json.dumps(CARD_STATES)), [[]] * len(CARD_STATES))

    def test_the_error_lines_keep_their_type(self):
        self.assertEqual(self.page.evaluate(ERROR_LOOK),
                         [[line, "12.5px", "17.5px", "rgb(209, 67, 67)", "0px"] for line in ("err", "mfa-err")])


if __name__ == "__main__":
    unittest.main()
