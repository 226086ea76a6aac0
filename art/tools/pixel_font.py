"""fonts/brellin-mono-pixel.woff2: "Brellin Mono Pixel", a monospaced pixel face.

Basic Latin, Latin-1, Latin Extended-A, Cyrillic (U+0400 to U+045F) and the page's
punctuation. Each dot is a square of 100 units; a cell is six dots wide."""
import subprocess
import tempfile
import unicodedata
from pathlib import Path

import fontforge

from pixel_glyphs import DOTLESS, GLYPHS, MARKS_ABOVE, MARKS_BELOW, SAME_AS

FAMILY = "Brellin Mono Pixel"
DOT = 100
ADVANCE = 6 * DOT
BASELINE_ROW = 6  # the last row standing on the baseline
ASCENT, DESCENT = 1000, 200
RANGES = [range(0x20, 0x7F), range(0xA0, 0x100), range(0x100, 0x180), range(0x400, 0x460)]
EXTRA = "–—‘’“”…•←→€"


def dots(rows, first_row=0):
    return {(col, first_row + r) for r, line in enumerate(rows.split("/"))
            for col, cell in enumerate(line) if cell == "#"}


def drawn(char):
    if char == " ":
        return set()
    if char in GLYPHS:
        return dots(GLYPHS[char])
    if char in SAME_AS:
        return drawn(SAME_AS[char])
    return None


def composed(char):
    """A letter made of its base and marks, or None when there is no such split."""
    parts = unicodedata.normalize("NFD", char)
    if len(parts) < 2:
        return None
    base, marks = parts[0], parts[1:]
    if base in DOTLESS and any(m in MARKS_ABOVE for m in marks):
        glyph = DOTLESS[base]
        result = drawn(glyph) if len(glyph) == 1 else dots(glyph)
    else:
        result = glyph_dots(base)
    if result is None:
        return None
    for mark in marks:
        below = MARKS_BELOW.get(mark)
        if below and not any(row > BASELINE_ROW for _, row in result):
            result |= dots(below, BASELINE_ROW + 1)
            continue
        above = MARKS_ABOVE.get(mark) or "...#./..#.."  # a mark under a descender goes up
        height = len(above.split("/"))
        top = min((row for _, row in result), default=BASELINE_ROW)
        result |= dots(above, top - 1 - height)
    return result


def glyph_dots(char):
    found = drawn(char)
    return found if found is not None else composed(char)


def characters():
    chars = [chr(c) for r in RANGES for c in r] + list(EXTRA)
    return [c for c in chars if unicodedata.category(c) != "Cn"]


def draw(glyph, points):
    pen = glyph.glyphPen()
    for col, row in sorted(points):
        x, y = col * DOT, (BASELINE_ROW - row) * DOT
        pen.moveTo((x, y))
        pen.lineTo((x, y + DOT))
        pen.lineTo((x + DOT, y + DOT))
        pen.lineTo((x + DOT, y))
        pen.closePath()
    pen = None
    glyph.removeOverlap()
    glyph.correctDirection()
    glyph.width = ADVANCE


def make(root):
    font = fontforge.font()
    font.familyname = font.fullname = FAMILY
    font.fontname = FAMILY.replace(" ", "")
    font.weight = "Regular"
    font.copyright = "Copyright 2026 Tavilab"
    font.em = ASCENT + DESCENT
    font.ascent, font.descent = ASCENT, DESCENT
    font.os2_typoascent_add = font.os2_typodescent_add = False
    font.os2_winascent_add = font.os2_windescent_add = False
    font.hhea_ascent_add = font.hhea_descent_add = False
    font.os2_typoascent, font.os2_typodescent = ASCENT, -DESCENT
    font.os2_winascent, font.os2_windescent = ASCENT, DESCENT
    font.hhea_ascent, font.hhea_descent = ASCENT, -DESCENT
    font.os2_typolinegap = font.hhea_linegap = 0
    font.os2_panose = (2, 9, 5, 9, 0, 0, 0, 0, 0, 0)  # monospaced
    missing = []
    for char in characters():
        points = glyph_dots(char)
        if points is None:
            missing.append(f"U+{ord(char):04X}")
            continue
        draw(font.createChar(ord(char)), points)
    if missing:
        raise SystemExit("pixel font: no drawing for " + " ".join(missing))
    notdef = font.createChar(-1, ".notdef")
    draw(notdef, {(c, r) for c in range(5) for r in range(7) if c in (0, 4) or r in (0, 6)})
    out = root / "ui" / "fonts" / "brellin-mono-pixel.woff2"
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        ttf = Path(work) / "brellin-mono-pixel.ttf"
        font.generate(str(ttf))
        subprocess.run(["woff2_compress", str(ttf)], check=True, capture_output=True)
        ttf.with_suffix(".woff2").replace(out)
    return [out]
