"""The mascot stills, the splash picture, the sign-in crowd and the plug-in thumbnails."""
import random

import clips
import fox
import sprites
from render import save_jpeg, save_png, save_webp, svg_to_image

SVG = 'xmlns="http://www.w3.org/2000/svg"'

# Plug-in ids, their grounds and the motif drawn on them (in a 360-unit square).
PLUGINS = {
    "vantor": "#ffbee3",
    "quellin": "#dcb5fb",
    "pelmar": "#cfe06a",
    "droswick": "#deac6d",
    "zorvel": "#a9d8ff",
    "brintle35": "#ffc2a8",
}
UNUSED_STILLS = ("vantor", "quellin", "pelmar", "droswick", "brintle35")
WHITE = 'fill="#fff" fill-opacity=".92"'
INK_LINE = ('fill="none" stroke="#fff" stroke-opacity=".95" stroke-width="14" '
            'stroke-linecap="round" stroke-linejoin="round"')


def bars():
    return "".join(f'<rect x="{52 + i * 44}" y="{290 - 200 * 0.62 ** i:.0f}" width="26" '
                   f'height="{200 * 0.62 ** i:.0f}" rx="13" {WHITE}/>' for i in range(6))


def waves():
    import math
    def line(amp, period, phase):
        points = " ".join(f"{x},{180 + amp * math.sin(x / period + phase):.1f}"
                          for x in range(50, 311, 6))
        return f'<polyline points="{points}" {INK_LINE}/>'
    return line(60, 28, 0) + line(34, 18, 1.4).replace('stroke-opacity=".95"',
                                                        'stroke-opacity=".55"')


def envelope():
    import math
    points = " ".join(f"{x},{300 - 220 * math.exp(-(x - 60) / 90):.1f}" for x in range(60, 311, 5))
    dots = "".join(f'<circle cx="{x}" cy="{300 - 220 * math.exp(-(x - 60) / 90):.1f}" r="13" '
                   f'fill="#fff"/>' for x in (60, 140, 230))
    return f'<polyline points="{points}" {INK_LINE}/>{dots}'


def knob():
    return (f'<circle cx="180" cy="180" r="118" {WHITE}/>'
            '<circle cx="180" cy="180" r="84" fill="none" stroke="#000" stroke-opacity=".12" '
            'stroke-width="10"/>'
            '<path d="M180 180L250 112" stroke="#2f1d2b" stroke-width="16" stroke-linecap="round"/>'
            '<circle cx="180" cy="180" r="20" fill="#2f1d2b"/>')


def zigzag():
    return ('<polyline points="40,200 86,120 130,240 176,90 222,260 266,140 320,200" '
            f'{INK_LINE}/>')


def pads():
    return "".join(f'<rect x="{62 + c * 84}" y="{62 + r * 84}" width="68" height="68" rx="18" '
                   f'fill="#fff" fill-opacity="{0.95 if (r + c) % 2 == 0 else 0.55}"/>'
                   for r in range(3) for c in range(3))


MOTIFS = {"vantor": bars, "quellin": waves, "pelmar": envelope, "droswick": knob,
          "zorvel": zigzag, "brintle35": pads}


def thumbnail(plugin_id):
    ground = PLUGINS[plugin_id]
    return (f'<svg {SVG} viewBox="0 0 360 360"><defs>'
            '<radialGradient id="glow" cx=".3" cy=".25" r=".9">'
            '<stop offset="0" stop-color="#fff" stop-opacity=".55"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
            f'<rect width="360" height="360" fill="{ground}"/>'
            '<rect width="360" height="360" fill="url(#glow)"/>'
            f'{MOTIFS[plugin_id]()}</svg>')


def mascot_still(pose=None):
    return fox.svg(pose or fox.rest(), box=(0, 0, *sprites.REST_FRAME))


HEADPHONES = ('<path d="M30 200C26 40 306 40 302 200" fill="none" stroke="#2f1d2b" '
              'stroke-width="22" stroke-linecap="round"/>'
              '<path d="M30 200C26 40 306 40 302 200" fill="none" stroke="#e8459a" '
              'stroke-width="10" stroke-linecap="round"/>'
              '<rect x="6" y="160" width="38" height="78" rx="17" fill="#e8459a" '
              'stroke="#2f1d2b" stroke-width="6.5"/>'
              '<rect x="288" y="160" width="38" height="78" rx="17" fill="#e8459a" '
              'stroke="#2f1d2b" stroke-width="6.5"/>')


def splash_shot():
    """390 x 460 units, drawn at three pixels a unit: Tavi listening, among soft lights."""
    rng = random.Random(7)
    lights = "".join(
        f'<circle cx="{rng.uniform(0, 390):.0f}" cy="{rng.uniform(0, 320):.0f}" '
        f'r="{rng.uniform(10, 40):.0f}" fill="url(#bokeh)" opacity="{rng.uniform(.4, .9):.2f}"/>'
        for _ in range(18))
    bars_ = "".join(
        f'<rect x="{8 + i * 26}" y="{460 - h:.0f}" width="16" height="{h:.0f}" rx="8" '
        'fill="#fff" fill-opacity=".55"/>'
        for i, h in enumerate(60 + 90 * abs(__import__("math").sin(i * 0.7)) for i in range(15)))
    notes = "".join(
        f'<g transform="translate({x} {y}) rotate({r})" fill="#2f1d2b" fill-opacity=".75">'
        '<ellipse cx="0" cy="22" rx="9" ry="7" transform="rotate(-20 0 22)"/>'
        '<rect x="6" y="-14" width="4" height="36" rx="2"/>'
        '<path d="M8 -14C18 -10 22 -4 24 6C20 0 14 -4 8 -4Z"/></g>'
        for x, y, r in ((70, 120, -12), (316, 150, 10), (292, 64, -6)))
    pose = fox.posed(eyes="happy", mouth="smile", blush=0.8, tilt=-4, ears=4)
    return (f'<svg {SVG} width="1170" height="1380" viewBox="0 0 390 460">{fox.DEFS}'
            '<defs><linearGradient id="sky" x1="0" y1="0" x2="0.4" y2="1">'
            '<stop offset="0" stop-color="#ffd3ec"/><stop offset=".55" stop-color="#f4d6ff"/>'
            '<stop offset="1" stop-color="#d9c4ff"/></linearGradient>'
            '<radialGradient id="bokeh"><stop offset="0" stop-color="#fff" stop-opacity=".75"/>'
            '<stop offset=".7" stop-color="#fff" stop-opacity=".35"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
            '<rect width="390" height="460" fill="url(#sky)"/>'
            f'{lights}<circle cx="195" cy="300" r="128" fill="#fff" fill-opacity=".42"/>'
            f'{bars_}{notes}'
            f'<g transform="translate(62 176) scale(.8)">{fox.head(pose)}{HEADPHONES}</g></svg>')


def crowd():
    """3840 x 2160: rows of Tavis, small and hazy at the back, large at the front."""
    rng = random.Random(35)
    faces = [fox.rest()] + [clip(f, clips.envelope(f))
                            for clip in clips.EMOTIONS.values() for f in (30, 50)]
    rows = []
    for row in range(7):
        depth = row / 6
        scale = 0.55 + 1.35 * depth
        y = 140 + 1900 * depth ** 1.15 - 294 * scale
        step = 360 * scale
        x = -rng.uniform(0, step)
        heads = []
        while x < 3840:
            pose = rng.choice(faces)
            heads.append(f'<g transform="translate({x + rng.uniform(-20, 20) * scale:.0f} '
                         f'{y + rng.uniform(-24, 24) * scale:.0f}) scale({scale:.3f})">'
                         f'{fox.head(pose)}</g>')
            x += step * rng.uniform(0.85, 1.05)
        haze = 0.55 * (1 - depth)
        rows.append("".join(heads) +
                    f'<rect width="3840" height="2160" fill="#fdf0f7" fill-opacity="{haze:.2f}"/>')
    return (f'<svg {SVG} width="3840" height="2160" viewBox="0 0 3840 2160">{fox.DEFS}'
            '<rect width="3840" height="2160" fill="#fdf0f7"/>' + "".join(rows) + "</svg>")


def make(root):
    img = root / "ui" / "img"
    files = []

    def keep(path):
        files.append(path)
        return path

    still = mascot_still()
    save_png(svg_to_image(still, 360, 319), keep(img / "tavi.png"))
    save_png(svg_to_image(still, 320, 284), keep(img / "mascot.png"))
    save_png(svg_to_image(splash_shot()), keep(img / "splash-shot.png"), colours=256)
    save_jpeg(svg_to_image(crowd()), keep(img / "tavi-crowd.jpg"), quality=86)
    for plugin_id in PLUGINS:
        picture = thumbnail(plugin_id)
        save_webp(svg_to_image(picture, 360, 360), keep(img / "photo" / f"{plugin_id}.webp"), 82)
        if plugin_id in UNUSED_STILLS:
            save_png(svg_to_image(picture, 240, 240), keep(img / f"{plugin_id}.png"))
    return files
