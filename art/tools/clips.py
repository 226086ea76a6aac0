"""The mascot's clips as poses, frame by frame: six emotions that start and end on the
resting face, and the entrance flight with its landing."""
import math

import fox

CLIP_FRAMES = 88


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def envelope(frame):
    """0 at rest, 1 in the body of a clip: in over 10 frames, out over the last 12."""
    return smooth(frame / 10) * smooth((CLIP_FRAMES - 1 - frame) / 12)


def mix(a, b, amount):
    return a + (b - a) * amount


def wave(frame, period, phase=0.0):
    return math.sin(2 * math.pi * (frame / period + phase))


def life(f, start, length):
    """How far a prop launched at frame `start` is through its life of `length` frames
    (None before and after it)."""
    t = (f - start) / length
    return t if 0 <= t <= 1 else None


def pop(t):
    """A prop's size over its life: grows in, holds, shrinks out."""
    return smooth(t / 0.2) * smooth((1 - t) / 0.25)


def ease_out(t):
    return 1 - (1 - t) ** 2


def side(x, left):
    """x on the left of the face, or its mirror image on the right."""
    return x if left else fox.MASCOT[0] - x


def happy(f, e):
    """Hops that grow and settle, while hearts rise on either side in turn."""
    hop = abs(math.sin(math.pi * f / 26)) * e * (0.7 + 0.3 * math.sin(math.pi * f / 87))
    hearts = []
    for i, start in enumerate((4, 9, 18, 27, 36, 45, 54, 63)):
        t = life(f, start, 22)
        if t is not None:
            x = mix(16, -4, t) + 3 * math.sin(2 * math.pi * t)
            hearts.append(fox.Prop("heart", side(x, i % 2 == 0), mix(214, -12, ease_out(t)),
                                   pop(t) * e, (-12 if i % 2 == 0 else 12) * t))
    return fox.posed(dy=-16 * hop, stretch=1 + 0.03 * hop, ears=6 * e,
                     eyes="happy" if e > 0.5 else "open", lid=1 - min(1, 2 * e),
                     mouth="smile" if e > 0.3 else "w", blush=mix(0.45, 0.8, e),
                     props=tuple(hearts))


def laugh(f, e):
    """Shakes with laughter that builds to the middle and calms, tears flying out."""
    build = e * (0.55 + 0.45 * math.sin(math.pi * min(max((f - 8) / 72, 0), 1)))
    shake = wave(f, 6) * build
    tears = []
    for start in range(0, 62, 8):
        t = life(f, start, 20)
        if t is not None:
            for left in (True, False):
                x, y = mix(92, -12, ease_out(t)), 176 - 80 * t + 110 * t * t
                tears.append(fox.Prop("drop", side(x, left), y, pop(t) * e * 0.9,
                                      (-70 if left else 70) * t))
    return fox.posed(tilt=4 * shake, dy=-4 * abs(shake), stretch=1 + 0.06 * abs(shake),
                     widen=1 - 0.01 * abs(shake), ears=4 * e,
                     eyes="happy" if e > 0.4 else "open", lid=1 - min(1, 2.5 * e),
                     mouth="open" if e > 0.4 else "w", blush=mix(0.45, 0.9, e),
                     props=tuple(tears))


def shy(f, e):
    """Turns away blushing, peeks back once, and hides again; hearts pop by the cheek,
    a drop runs down the other side."""
    sway = wave(f, 34) * e
    peek = smooth((f - 36) / 6) * smooth((58 - f) / 6)
    props = []
    for start in range(2, 70, 14):
        t = life(f, start, 18)
        if t is not None:
            props.append(fox.Prop("heart", 4 - 12 * t, mix(236, -10, ease_out(t)),
                                  0.8 * pop(t) * e, -10))
    for start in (8, 48):
        t = life(f, start, 34)
        if t is not None:
            props.append(fox.Prop("drop", 334, mix(70, 160, t), pop(t) * e))
    return fox.posed(tilt=(4.5 - 4 * peek) * e + 1.5 * sway, dx=-8 * e, dy=3 * e * (1 - peek),
                     ears=16 * e * (1 - 0.6 * peek), lid=mix(1, 0.75, e * (1 - peek)),
                     look=(mix(-7, 3, peek) * e, mix(5, -2, peek) * e),
                     mouth="flat" if e > 0.5 and peek < 0.5 else "w",
                     blush=mix(0.45, 1.0, e), widen=1 - 0.02 * e, props=tuple(props))


def sleepy(f, e):
    """Nods off deeper and deeper, letters rising, until a start wakes it for a moment."""
    yawn = smooth((f - 6) / 6) * smooth((26 - f) / 6)
    start = smooth((f - 58) / 3) * smooth((72 - f) / 6)
    drowse = e * (1 - start) * (1 - yawn)
    nod = (0.5 + 0.5 * wave(f, 40, 0.75)) * drowse * (0.6 + 0.4 * f / CLIP_FRAMES)
    letters = []
    for launch in range(-6, 64, 10):
        t = life(f, launch, 30)
        if t is not None:
            letters.append(fox.Prop("z", mix(298, 342, t), mix(110, -20, t),
                                    (0.6 + 0.6 * t) * pop(t) * e, 8 * math.sin(6 * t)))
    return fox.posed(dy=7 * nod, tilt=-3 * drowse - 1.5 * nod,
                     ears=16 * drowse - 6 * start + 10 * yawn, widen=1 + 0.04 * yawn,
                     stretch=1 - 0.02 * nod + 0.03 * start + 0.05 * yawn,
                     eyes="closed" if drowse > 0.85 or yawn > 0.5 else "wide" if start > 0.5
                     else "open", lid=mix(1, 0.12, drowse),
                     mouth="open" if yawn > 0.4 else "o" if start > 0.5 else
                     "flat" if drowse > 0.5 else "w", blush=mix(0.45, 0.3, drowse),
                     props=tuple(letters))


SHOCK = ((3, 84), (-6, 150), (324, 84), (333, 150))  # where the shock lines stand


def surprised(f, e):
    """Jumps, trembles with shock lines about it, takes a second look, then calms, a drop
    running down its side."""
    jump = smooth(f / 6) * smooth((22 - f) / 10) if f < 22 else 0
    again = smooth((f - 44) / 4) * smooth((58 - f) / 7) if 44 <= f < 58 else 0
    calm = smooth((f - 66) / 20)
    tremble = wave(f, 4) * (1 - calm) * e
    shock = max(jump, again, 0.55 + 0.25 * wave(f, 10) if 8 < f < 76 else 0) * (1 - calm) * e
    props = [fox.Prop("mark", x, y, shock, fox.radial(x, y)) for x, y in SHOCK]
    t = life(f, 50, 36)
    if t is not None:
        props.append(fox.Prop("drop", -2, mix(80, 190, t), pop(t) * e))
    blink = 26 <= f < 30
    return fox.posed(dy=-9 * jump - 6 * again, stretch=1 + 0.03 * (jump + again),
                     widen=1 + 0.02 * e * (1 - calm), ears=(-7 + 5 * calm) * e + 2 * tremble,
                     eyes="closed" if blink else "wide" if e > 0.3 and calm < 0.8 else "open",
                     mouth="open" if again > 0.5 else "o" if e > 0.4 else "w",
                     blush=mix(0.45, 0.6, e), tilt=1.5 * tremble, props=tuple(props))


SPARKS = ((-4, 10), (4, 200), (-6, 110), (-2, 40))  # where the small stars pop, in turn


def wink(f, e):
    """Winks with a star that flies off the closed eye and twinkles, small stars popping
    on the other side."""
    props = []
    fly = smooth((f - 10) / 22)
    fade = smooth((76 - f) / 12)
    if 10 <= f:
        props.append(fox.Prop("star", mix(230, 326, fly), mix(176, 14, fly) - 30 * math.sin(math.pi * fly),
                              (0.4 + 0.6 * fly + 0.1 * wave(f, 10)) * fade * e, 200 * fly + 2 * f))
    for i, start in enumerate(range(10, 70, 12)):
        t = life(f, start, 16)
        if t is not None:
            x, y = SPARKS[i % len(SPARKS)]
            props.append(fox.Prop("star", x, y, 0.8 * pop(t) * e, 90 * t))
    return fox.posed(tilt=(-6 + 1.5 * wave(f, 28)) * e, dx=3 * e, dy=2 * wave(f, 28, 0.25) * e,
                     ears=-3 * e,
                     eyes="wink" if e > 0.5 else "open", mouth="smile" if e > 0.4 else "w",
                     blush=mix(0.45, 0.75, e), props=tuple(props))


EMOTIONS = {"happy": happy, "laugh": laugh, "shy": shy, "sleepy": sleepy,
            "surprised": surprised, "wink": wink}


def emotion_poses(clip):
    poses = [clip(f, envelope(f)) for f in range(CLIP_FRAMES)]
    poses[0] = poses[-1] = fox.rest()
    return poses


def flight_pose(k, speed):
    """Frame k of the flight, leaning into it at full speed (1), ears and speed lines
    fluttering; upright and smiling at rest (0)."""
    flutter = wave(k, 5) * speed
    return fox.posed(tilt=4 * speed + 2 + flutter, widen=1 + 0.03 * speed,
                     stretch=1 - 0.03 * speed, dy=3 * wave(k, 10) * speed,
                     ears=4 - 8 * speed + 3 * flutter, eyes="wide",
                     mouth="o" if speed > 0.5 else "smile", trail=(16 + 3 * wave(k, 3)) * speed,
                     blush=0.6)


def landed_pose(since, k, total):
    """Squashes on landing and springs back in dust puffs, then beams between two stars,
    settling to rest by the last frames."""
    settle = smooth((total - 4 - k) / 12)
    squash = math.exp(-since / 6) * math.cos(since / 2.2) * settle
    hop = abs(math.sin(math.pi * (since - 16) / 12)) if 16 <= since < 28 else 0
    props = []
    for (x0, y0), (x1, y1), delay in (((30, 282), (-4, 272), 0), ((60, 290), (8, 258), 4)):
        t = life(since, delay, 16)
        if t is not None:
            out = ease_out(t)
            for left in (True, False):
                props.append(fox.Prop("puff", side(mix(x0, x1, out), left), mix(y0, y1, out),
                                      mix(0.7, 1.1, t) * pop(t)))
    shine = smooth((since - 17) / 5) * smooth((total - 3 - k) / 5)
    for (x, y), turn in (((-8, 40), 1), ((342, 12), -1)):
        props.append(fox.Prop("star", x, y, shine * (0.9 + 0.1 * wave(k, 8)), turn * 9 * k))
    return fox.posed(stretch=1 - 0.16 * squash + 0.04 * hop, widen=1 + 0.12 * squash,
                     dy=-10 * hop, tilt=-3 * squash, ears=12 * abs(squash),
                     eyes="happy" if 4 < since < 34 else "open",
                     mouth="smile" if since < 36 else "w",
                     blush=mix(0.45, 0.8, settle if since > 4 else 1), props=tuple(props))


def flight_frames(start, total, speed):
    """(pose, x) for each of the `total` frames of the flight, x the mascot's left in
    sheet pixels relative to the landing place: from `start`, `speed` pixels a frame up
    to frame 3, then slowing down evenly to the landing place."""
    glide = -start - 2 * speed
    slow = 2 * glide / speed  # frames of the slow-down
    land = 3 + slow
    frames = []
    for k in range(1, total + 1):
        if k <= 3:
            x = start + (k - 1) * speed
        else:
            s = min((k - 3) / slow, 1.0)
            x = -glide * (1 - s) ** 2
        since = k - land
        if since < 0:
            pose = flight_pose(k, 1 - max(0.0, since + 6) / 6)
        else:
            pose = landed_pose(since, k, total)
        frames.append((pose, x))
    frames[-1] = (fox.rest(), 0.0)
    return frames
