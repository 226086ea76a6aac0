"""Tavi, the fox mascot, as SVG drawn from a pose.

The resting mascot fills a box of 331.76 x 294.06 units from (0, 0); one unit is one
pixel of the sprite sheets. A pose moves the head, the ears, the eyes and the mouth,
and sets props (stars, hearts, drops and the like) beside it; `Pose()` is the resting
face every clip starts and ends on."""
import math
from dataclasses import dataclass, replace

MASCOT = (331.76, 294.06)
BASE = (165.88, 294.06)  # the head squashes and tilts about the middle of its base

INK = "#2f1d2b"
FUR = "#ff9d5c"
FUR_LIGHT = "#ffb27a"
CREAM = "#fff5ec"
EAR_INSIDE = "#ffbee3"
EAR_TIP = "#7a4048"
BLUSH = "#ff86b9"
LINE = 6.5


@dataclass(frozen=True)
class Pose:
    dx: float = 0.0         # head offset
    dy: float = 0.0
    tilt: float = 0.0       # degrees, clockwise
    stretch: float = 1.0    # vertical scale about the base
    widen: float = 1.0      # horizontal scale about the base
    ears: float = 0.0       # degrees each ear leans outward (negative: perked in)
    eyes: str = "open"      # open, happy, closed, wink, wide
    lid: float = 1.0        # how open the open eyes are (0 to 1)
    look: tuple = (0.0, 0.0)
    mouth: str = "w"        # w, smile, open, o, flat
    blush: float = 0.45
    trail: float = 0.0      # length of the speed lines behind a flying head
    props: tuple = ()       # the Props drawn around the head


@dataclass(frozen=True)
class Prop:
    """A small drawing beside the head, centred on (x, y), scaled by `size` and turned
    by `turn` degrees clockwise; it does not move with the head."""
    kind: str               # star, heart, drop, z, puff, mark
    x: float
    y: float
    size: float = 1.0
    turn: float = 0.0


def rest():
    return Pose()


def _ear(pose):
    return (
        f'<g transform="rotate({-pose.ears:.2f} 104 118)">'
        f'<path d="M64 150C46 104 30 52 24 12C64 24 118 52 150 88Z" fill="{FUR}" '
        f'stroke="{INK}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        '<path d="M76 132C62 102 52 70 46 40C76 52 106 70 128 94Z" '
        f'fill="{EAR_INSIDE}"/>'
        f'<path d="M24 12C38 20 56 30 70 40C56 46 44 52 36 60C30 44 26 28 24 12Z" '
        f'fill="{EAR_TIP}" stroke="{INK}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        "</g>")


def _eye(kind, cx, cy, pose):
    lx, ly = pose.look
    cx, cy = cx + lx, cy + ly
    stroke = (f'fill="none" stroke="{INK}" stroke-width="{LINE + 0.5}" '
              'stroke-linecap="round"')
    if kind == "happy":
        return f'<path d="M{cx - 15} {cy + 6}Q{cx} {cy - 16} {cx + 15} {cy + 6}" {stroke}/>'
    if kind == "closed":
        return f'<path d="M{cx - 15} {cy - 1}Q{cx} {cy + 11} {cx + 15} {cy - 1}" {stroke}/>'
    wide = kind == "wide"
    rx, ry = (17, 22) if wide else (14, 18)
    ry *= max(pose.lid, 0.0)
    if ry < 3:
        return f'<path d="M{cx - rx} {cy}L{cx + rx} {cy}" {stroke}/>'
    shine = ""
    if ry > 9:
        big = 6 if wide else 5
        shine = (f'<circle cx="{cx + 4.5}" cy="{cy - ry * 0.4:.2f}" r="{big}" fill="#fff"/>'
                 f'<circle cx="{cx - 5}" cy="{cy + ry * 0.38:.2f}" r="2.3" fill="#fff"/>')
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry:.2f}" fill="{INK}"/>{shine}'


def _eyes(pose):
    left, right = {"wink": ("open", "happy")}.get(pose.eyes, (pose.eyes, pose.eyes))
    return _eye(left, 114, 180, pose) + _eye(right, 218, 180, pose)


def _mouth(kind):
    stroke = (f'fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" '
              'stroke-linejoin="round"')
    if kind == "open":
        return (f'<path d="M144 228Q166 236 188 228Q186 266 166 268Q146 266 144 228Z" '
                f'fill="{INK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                '<path d="M153 256Q166 246 179 256Q174 265 166 265Q158 265 153 256Z" '
                'fill="#ff7aa8"/>')
    if kind == "o":
        return f'<ellipse cx="166" cy="242" rx="8" ry="10" fill="{INK}"/>'
    if kind == "flat":
        return f'<path d="M156 234Q166 238 176 234" {stroke}/>'
    if kind == "smile":
        return f'<path d="M142 226Q154 242 166 228Q178 242 190 226" {stroke}/>'
    return f'<path d="M148 228Q157 238 166 228Q175 238 184 228" {stroke}/>'


_STAR_Q = 14 * 0.22
PROP_SHAPES = {
    "star": (f'<path d="M0 -14Q{_STAR_Q} {-_STAR_Q} 14 0Q{_STAR_Q} {_STAR_Q} 0 14'
             f'Q{-_STAR_Q} {_STAR_Q} -14 0Q{-_STAR_Q} {-_STAR_Q} 0 -14Z" fill="#ffd34d" '
             f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'),
    "heart": ('<path d="M0 11C-6 6 -14 0 -14 -6C-14 -12 -10 -15 -6 -15C-3 -15 -1 -13 0 -10'
              'C1 -13 3 -15 6 -15C10 -15 14 -12 14 -6C14 0 6 6 0 11Z" fill="#ff6fa8" '
              f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'),
    "drop": ('<path d="M0 -13C4 -6 8 -1 8 4C8 9 4 12 0 12C-4 12 -8 9 -8 4C-8 -1 -4 -6 0 -13Z" '
             f'fill="#9ad8ff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'),
    "z": (f'<path d="M-9 -9h18l-18 18h18" fill="none" stroke="{INK}" stroke-width="4" '
          'stroke-linecap="round" stroke-linejoin="round"/>'),
    "puff": f'<circle r="15" fill="#f6e6da" stroke="{INK}" stroke-width="3.5"/>',
    "mark": (f'<path d="M0 -11V11" stroke="{INK}" stroke-width="5" '
             'stroke-linecap="round"/>'),
}
BEHIND = {"puff"}           # drawn behind the head


def _props(props):
    return "".join(
        f'<g transform="translate({p.x:.2f} {p.y:.2f}) rotate({p.turn:.2f}) '
        f'scale({p.size:.4f})">{PROP_SHAPES[p.kind]}</g>'
        for p in props if p.size > 0.02)


def radial(x, y):
    """The turn that points a mark at (x, y) away from the middle of the face."""
    return math.degrees(math.atan2(x - 166, 170 - y))


def _trail(length):
    out = []
    for y, k in ((150, 1.0), (205, 0.75), (255, 0.55)):
        x = 20 - 10 * k
        out.append(f'<path d="M{x:.1f} {y}h{-length * k:.1f}" stroke="#ffbee3" '
                   'stroke-width="9" stroke-linecap="round" opacity=".9"/>')
    return "".join(out)


_HEAD = ("M166 70C238 70 294 112 301 178C304 200 300 214 292 222L322 238"
         "C300 266 252 292 166 292C80 292 32 266 10 238L40 222C32 214 28 200 31 178"
         "C38 112 94 70 166 70Z")
_CREAM_EDGE = ("M20 230C60 214 98 204 128 204C136 186 148 166 166 166"
               "C184 166 196 186 204 204C234 204 272 214 312 230")
_CREAM = _CREAM_EDGE + "L322 238C300 266 252 292 166 292C80 292 32 266 10 238Z"


def head(pose):
    """The mascot's drawing for one pose, as SVG elements in mascot units."""
    bx, by = BASE
    transform = (f"translate({pose.dx:.2f} {pose.dy:.2f}) rotate({pose.tilt:.2f} {bx} {by}) "
                 f"translate({bx} {by}) scale({pose.widen:.4f} {pose.stretch:.4f}) "
                 f"translate({-bx} {-by})")
    blush = (f'<ellipse cx="86" cy="232" rx="21" ry="12" fill="{BLUSH}" '
             f'opacity="{pose.blush:.2f}"/>'
             f'<ellipse cx="246" cy="232" rx="21" ry="12" fill="{BLUSH}" '
             f'opacity="{pose.blush:.2f}"/>') if pose.blush > 0 else ""
    behind = [p for p in pose.props if p.kind in BEHIND]
    front = [p for p in pose.props if p.kind not in BEHIND]
    return (
        (_trail(pose.trail) if pose.trail > 0 else "")
        + _props(behind)
        + f'<g transform="{transform}">'
        + _ear(pose)
        + f'<g transform="translate({2 * bx:.2f} 0) scale(-1 1)">{_ear(pose)}</g>'
        + f'<path d="{_HEAD}" fill="url(#fur)"/>'
        + '<path d="M146 76C152 58 164 52 170 40C174 56 182 64 188 78" '
          f'fill="{FUR_LIGHT}" stroke="{INK}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        + f'<path d="{_CREAM}" fill="{CREAM}"/>'
        + f'<path d="{_CREAM_EDGE}" fill="none" stroke="{INK}" stroke-width="{LINE}" '
          'stroke-linejoin="round" stroke-linecap="round"/>'
        + f'<path d="{_HEAD}" fill="none" stroke="{INK}" stroke-width="{LINE}" '
          'stroke-linejoin="round"/>'
        + blush
        + _eyes(pose)
        + f'<path d="M154 208Q166 202 178 208Q176 219 166 221Q156 219 154 208Z" fill="{INK}"/>'
        + _mouth(pose.mouth)
        + "</g>"
        + _props(front))


DEFS = ('<defs><linearGradient id="fur" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{FUR_LIGHT}"/><stop offset="1" stop-color="{FUR}"/>'
        "</linearGradient></defs>")


def svg(pose, box=(0, 0, *MASCOT), size=None):
    """A whole SVG document of the mascot in the view box `box` (x, y, w, h)."""
    x, y, w, h = box
    width, height = size or (w, h)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{x} {y} {w} {h}">{DEFS}{head(pose)}</svg>')


def posed(**changes):
    return replace(Pose(), **changes)
