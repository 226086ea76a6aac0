"""img/sf/: the page's line symbols and img/apple.svg, img/google.svg, the marks of
the two sign-in providers.

Symbols are drawn on an 18-unit grid with 1.9-unit black strokes, round caps and
joins and no fill; each view box crops the grid to the drawing and its stroke."""
import math

STROKE = ('fill="none" stroke="#000" stroke-width="1.9" stroke-linecap="round" '
          'stroke-linejoin="round"')
CIRCLE = '<circle cx="9" cy="9" r="7.1"/>'


def gear():
    """Eight teeth between radii 5.9 and 7.6 and a hole of radius 2.3, with the view
    box that fits them."""
    points = []
    for tooth in range(8):
        centre = tooth * math.pi / 4
        for angle, radius in ((-0.3, 5.9), (-0.17, 7.6), (0.17, 7.6), (0.3, 5.9)):
            a = centre + angle
            points.append((9 + radius * math.cos(a), 9 + radius * math.sin(a)))
    reach = max(abs(c - 9) for p in points for c in p) + 0.95
    view_box = f"{9 - reach:.2f} {9 - reach:.2f} {2 * reach:.2f} {2 * reach:.2f}"
    path = "L".join(f"{x:.2f} {y:.2f}" for x, y in points)
    return view_box, f'<path d="M{path}Z"/><circle cx="9" cy="9" r="2.3"/>'


SYMBOLS = {
    "square.grid.2x2": ("1.55 1.55 14.9 14.9",
                        "".join(f'<rect x="{x}" y="{y}" width="5.3" height="5.3" rx="1.4"/>'
                                for y in (2.5, 10.2) for x in (2.5, 10.2))),
    "checkmark.circle": ("0.95 0.95 16.1 16.1",
                         CIRCLE + '<path d="M5.7 9.3L7.9 11.5L12.3 6.9"/>'),
    "arrow.down.circle": ("0.95 0.95 16.1 16.1",
                          CIRCLE + '<path d="M9 5.2V12.5M5.9 9.5L9 12.6L12.1 9.5"/>'),
    "gearshape": gear(),
    "magnifyingglass": ("1.35 1.35 15.2 15.2",
                        '<circle cx="7.4" cy="7.4" r="5.1"/><path d="M11.1 11.1L15.6 15.6"/>'),
    # dots of radius 1.75: a circle of radius 0.8 under the 1.9 stroke
    "ellipsis": ("1.25 7.25 15.5 3.5",
                 "".join(f'<circle cx="{x}" cy="9" r="0.8"/>' for x in (3, 9, 15))),
    "return": ("1.55 2.55 14.9 13.1",
               '<path d="M15.5 3.5V8Q15.5 11 12.5 11H2.5M6.2 7.3L2.5 11L6.2 14.7"/>'),
    "folder": ("1.05 2.85 15.9 12.7",
               '<path d="M2 5.2Q2 3.8 3.4 3.8H6.6L8.2 5.4H14.6Q16 5.4 16 6.8V13.2'
               'Q16 14.6 14.6 14.6H3.4Q2 14.6 2 13.2ZM2 7.6H16"/>'),
    "arrow.up.right": ("4.05 4.05 9.9 9.9", '<path d="M5 13L13 5M6.5 5H13V11.5"/>'),
    "trash": ("2.05 2.05 13.9 14.4",
              '<path d="M3 5H15M7 5V3.6Q7 3 7.6 3H10.4Q11 3 11 3.6V5'
              'M4.6 5L5.4 14.4Q5.5 15.5 6.6 15.5H11.4Q12.5 15.5 12.6 14.4L13.4 5'
              'M7.6 7.8V12.8M10.4 7.8V12.8"/>'),
}

# Plain marks of the two providers, filled in one dark colour on a 20-unit grid.
PROVIDERS = {
    "apple": '<path fill="#1d1d1f" d="M10 6.2C8.6 5 6.4 4.9 5 6.1C3.2 7.6 2.9 10.6 4 13.2'
             'C4.9 15.5 6.5 17.6 8.2 17.3C8.9 17.2 9.3 16.8 10 16.8C10.7 16.8 11.1 17.2 11.8 17.3'
             'C13.5 17.6 15.1 15.5 16 13.2C17.1 10.6 16.8 7.6 15 6.1C13.6 4.9 11.4 5 10 6.2Z'
             'M10.3 5.6C10.1 3.9 11 2.5 12.9 2C13 3.8 12 5.1 10.3 5.6Z"/>',
    "google": '<path fill="none" stroke="#1d1d1f" stroke-width="2.6" stroke-linecap="round" '
              'd="M15.6 6.2A6.9 6.9 0 1 0 16.9 10.6H10.6"/>',
}


def document(view_box, body, attributes=""):
    width, height = view_box.split()[2:]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view_box}" width="{width}" '
            f'height="{height}"{attributes}>{body}</svg>\n')


def make(root):
    files = []
    for name, (view_box, body) in SYMBOLS.items():
        path = root / "ui" / "img" / "sf" / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(document(view_box, f"<g {STROKE}>{body}</g>"))
        files.append(path)
    for name, body in PROVIDERS.items():
        path = root / "ui" / "img" / f"{name}.svg"
        path.write_text(document("0 0 20 20", body))
        files.append(path)
    return files
