"""fonts/inter-latin.woff2: Inter as one variable font (weight axis), Latin subset.

Debian ships Inter only as static instances. Regular and Bold become the two masters
of a weight axis; the few glyphs whose outlines differ in structure between the two
take, in the bold master, the regular outline made bold (see make_compatible), so
every glyph interpolates."""
import math
import pathlib
import tempfile

from fontTools import subset
from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, SourceDescriptor
from fontTools.pens.boundsPen import ControlBoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont
from fontTools.varLib import build as build_variable

SOURCE = pathlib.Path("/usr/share/fonts/opentype/inter")
UNICODES = [*range(0x20, 0x7F), *range(0xA0, 0x100),
            0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
            0x2026, 0x2032, 0x2033, 0x2039, 0x203A, 0x20AC, 0x2122, 0x2190, 0x2191,
            0x2192, 0x2193, 0x2212, 0x2715, 0x2713]
FEATURES = ["kern", "tnum", "case", "ccmp", "locl", "calt", "liga", "mark", "mkmk"]
MASTERS = (("Regular", 400), ("Bold", 700))
AXIS = (400, 400, 700)  # the weights between the two masters; the page asks 100 to 900


def subsetted(style):
    font = TTFont(SOURCE / f"Inter-{style}.otf")
    options = subset.Options()
    options.layout_features = FEATURES
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=UNICODES)
    sub.subset(font)
    return font


def contours(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    result, current = [], []
    for op, args in pen.value:
        if op == "moveTo":
            current = [(op, args)]
        elif op in ("closePath", "endPath"):
            result.append(current)
        else:
            current.append((op, args))
    return result


def shape_of(glyph_set, name):
    return [[op for op, _ in c] for c in contours(glyph_set, name)]


def grown(glyph_set, name, amount):
    """The outline's contours moved outward by amount along each on-curve point's normal
    (fill on the left of the path, as in CFF); control points follow their on-curve
    point. Gives, per contour, its segments as (op, points)."""
    result = []
    for contour in contours(glyph_set, name):
        ons = [contour[0][1][0]] + [args[-1] for op, args in contour[1:]]
        if len(ons) > 1 and ons[-1] == ons[0]:
            ons = ons[:-1]
        n = len(ons)
        moves = []
        for i, p in enumerate(ons):
            a, b = ons[i - 1], ons[(i + 1) % n]
            t_in = normalised(p[0] - a[0], p[1] - a[1])
            t_out = normalised(b[0] - p[0], b[1] - p[1])
            nx, ny = t_in[1] + t_out[1], -(t_in[0] + t_out[0])
            length = math.hypot(nx, ny)
            if length < 1e-6:
                nx, ny, length = t_in[1], -t_in[0], 1.0
            nx, ny = nx / length, ny / length
            cos_half = max(0.5, nx * t_in[1] - ny * t_in[0])
            moves.append((nx * amount / cos_half, ny * amount / cos_half))

        def moved(point, index):
            dx, dy = moves[index % n]
            return (point[0] + dx, point[1] + dy)

        segments = [("moveTo", [moved(contour[0][1][0], 0)])]
        for index, (op, args) in enumerate(contour[1:]):
            if op == "curveTo":
                c1, c2, end = args
                segments.append((op, [moved(c1, index), moved(c2, index + 1),
                                      moved(end, index + 1)]))
            else:
                segments.append(("lineTo", [moved(args[-1], index + 1)]))
        result.append(segments)
    return result


def fitted(outline, target_bounds, width):
    """A charstring of the outline scaled and moved onto target_bounds."""
    points = [p for contour in outline for _, ps in contour for p in ps]
    x0, y0 = min(p[0] for p in points), min(p[1] for p in points)
    x1, y1 = max(p[0] for p in points), max(p[1] for p in points)
    tx0, ty0, tx1, ty1 = target_bounds
    sx, sy = (tx1 - tx0) / ((x1 - x0) or 1), (ty1 - ty0) / ((y1 - y0) or 1)

    def place(p):
        return (tx0 + (p[0] - x0) * sx, ty0 + (p[1] - y0) * sy)

    pen = T2CharStringPen(width, None)
    for contour in outline:
        for op, ps in contour:
            getattr(pen, op)(*[place(p) for p in ps])
        pen.closePath()
    return pen


def normalised(x, y):
    length = math.hypot(x, y) or 1.0
    return (x / length, y / length)


def make_compatible(regular, bold):
    """Bold master glyphs whose structure differs from the regular one are redrawn: the
    regular outline grown by half the stem difference, fitted to the bold glyph's box."""
    reg_set, bold_set = regular.getGlyphSet(), bold.getGlyphSet()
    cff = bold["CFF "].cff
    top = cff.topDictIndex[0]
    char_strings = top.CharStrings
    stem = (426 - 236) / 2  # half the difference of the stems of "l"
    fixed = []
    for name in regular.getGlyphOrder():
        if shape_of(reg_set, name) == shape_of(bold_set, name):
            continue
        bounds = ControlBoundsPen(bold_set)
        bold_set[name].draw(bounds)
        width = bold["hmtx"][name][0] - top.Private.nominalWidthX
        pen = fitted(grown(reg_set, name, stem), bounds.bounds, width)
        char_strings[name] = pen.getCharString(private=top.Private, globalSubrs=cff.GlobalSubrs)
        fixed.append(name)
    return fixed


def make(root):
    out = root / "ui" / "fonts" / "inter-latin.woff2"
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        regular, bold = (subsetted(style) for style, _ in MASTERS)
        make_compatible(regular, bold)
        doc = DesignSpaceDocument()
        axis = AxisDescriptor()
        axis.tag, axis.name = "wght", "Weight"
        axis.minimum, axis.default, axis.maximum = AXIS
        doc.addAxis(axis)
        for (style, weight), font in zip(MASTERS, (regular, bold)):
            path = work / f"{style}.otf"
            font.save(path)
            source = SourceDescriptor()
            source.path, source.location = str(path), {"Weight": weight}
            doc.addSource(source)
        variable, _, _ = build_variable(doc)
        variable.flavor = "woff2"
        out.parent.mkdir(parents=True, exist_ok=True)
        variable.save(out)
    return [out]
