"""img/tavi/s/: the mascot's animation sheets and their description tavi.json.

Six emotion clips of 88 frames (four sheets of 22) and the entrance flight of 64
frames (three sheets, the first entry empty). Frames are packed left to right in two
rows, 1 pixel apart; a frame is [sheet, left, top, width, height, offset x, offset y],
the offset taken from the resting mascot's top left corner."""
import json
import math

import fox
from render import save_webp, svgs_to_images

SCALE = 0.26
FPS = 25
CLIP_FRAMES = 88
SHEET_FRAMES = 22
ENTRANCE_SHEETS = (21, 22, 20)
REST_FRAME = (338, 299)
GRID = 13                 # frame corners snap to this many pixels
EMOTION_OFFSETS = (-26, 13)  # emotion frames lie this close to the resting corner
CANVAS = (-60, -60, 460, 420)
FLIGHT_START = -1235      # the mascot's place in the first flight frame, from the landing place
LANDING_X = 165.75
FLIGHT_SPEED = 0.06 * 7136 * SCALE  # per frame, the same as the player's before frame 3
QUALITY = 50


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


def happy(f, e):
    bounce = abs(wave(f, 22)) * e
    return fox.posed(dy=-12 * bounce, stretch=1 + 0.03 * bounce, ears=6 * e,
                     eyes="happy" if e > 0.5 else "open", lid=1 - min(1, 2 * e),
                     mouth="smile" if e > 0.3 else "w", blush=mix(0.45, 0.8, e),
                     sparkle=0.8 * e if 16 < f < 72 else 0)


def laugh(f, e):
    shake = wave(f, 6) * e
    return fox.posed(tilt=4 * shake, dy=-5 * abs(shake), stretch=1 + 0.035 * abs(shake),
                     widen=1 - 0.01 * abs(shake), ears=10 * e,
                     eyes="happy" if e > 0.4 else "open", lid=1 - min(1, 2.5 * e),
                     mouth="open" if e > 0.4 else "w", blush=mix(0.45, 0.9, e))


def shy(f, e):
    sway = wave(f, 44) * e
    return fox.posed(tilt=7 * e + 1.5 * sway, dx=-4 * e, dy=3 * e, ears=16 * e,
                     lid=mix(1, 0.75, e), look=(-7 * e, 5 * e),
                     mouth="flat" if e > 0.5 else "w", blush=mix(0.45, 1.0, e),
                     widen=1 - 0.02 * e)


def sleepy(f, e):
    nod = (0.5 + 0.5 * wave(f, 40, 0.75)) * e
    lid = mix(1, 0.12, e)
    return fox.posed(dy=7 * nod, tilt=-3 * nod, ears=18 * e, stretch=1 - 0.02 * nod,
                     eyes="closed" if e > 0.85 else "open", lid=lid,
                     mouth="flat" if e > 0.5 else "w", blush=mix(0.45, 0.3, e),
                     zzz=(f / 30) % 1 if e > 0.6 else -1)


def surprised(f, e):
    jump = smooth(f / 6) * smooth((22 - f) / 10) if f < 22 else 0
    return fox.posed(dy=-10 * jump, stretch=1 + 0.04 * jump - 0.02 * e, widen=1 + 0.02 * e,
                     ears=-9 * e, eyes="wide" if e > 0.3 else "open",
                     mouth="o" if e > 0.4 else "w", blush=mix(0.45, 0.6, e),
                     sparkle=jump * 1.1)


def wink(f, e):
    pop = smooth((f - 12) / 8) * smooth((60 - f) / 10)
    return fox.posed(tilt=-6 * e, dx=3 * e, ears=mix(0, 5, e),
                     eyes="wink" if e > 0.5 else "open", mouth="smile" if e > 0.4 else "w",
                     blush=mix(0.45, 0.75, e), sparkle=0.9 * pop)


EMOTIONS = {"happy": happy, "laugh": laugh, "shy": shy, "sleepy": sleepy,
            "surprised": surprised, "wink": wink}


def emotion_poses(clip):
    poses = [clip(f, envelope(f)) for f in range(CLIP_FRAMES)]
    poses[0] = poses[-1] = fox.rest()
    return poses


def flight_frames():
    """(pose, x) for each frame of the flight, x the mascot's left in sheet pixels
    relative to the landing place."""
    total = sum(ENTRANCE_SHEETS)
    glide = -FLIGHT_START - 2 * FLIGHT_SPEED
    slow = 2 * glide / FLIGHT_SPEED  # frames of an even slow-down to the landing place
    land = 3 + slow
    frames = []
    for k in range(1, total + 1):
        if k <= 3:
            x = FLIGHT_START + (k - 1) * FLIGHT_SPEED
        else:
            s = min((k - 3) / slow, 1.0)
            x = -glide * (1 - s) ** 2
        since = k - land
        if since < 0:
            speed = 1 - max(0.0, since + 6) / 6
            pose = fox.posed(tilt=8 * speed + 2, widen=1 + 0.06 * speed,
                             stretch=1 - 0.06 * speed, ears=16 * speed + 4, eyes="wide",
                             mouth="o" if speed > 0.5 else "smile", trail=40 * speed,
                             blush=0.6)
        else:
            squash = math.exp(-since / 5) * math.cos(since / 2.2)
            settle = smooth((total - 6 - k) / 14)
            pose = fox.posed(stretch=1 - 0.1 * squash * settle, widen=1 + 0.08 * squash * settle,
                             tilt=-3 * squash * settle, ears=12 * abs(squash) * settle,
                             eyes="happy" if 4 < since < 16 else "open",
                             mouth="smile" if since < 22 else "w",
                             blush=mix(0.45, 0.8, settle if since > 4 else 1))
        frames.append((pose, x))
    frames[-1] = (fox.rest(), 0.0)
    return frames


def crop(image, pose, is_rest, snap):
    """The frame's picture and its offset from the resting corner, corners on the grid
    (for an emotion, `snap` keeps them within the emotion frames' range)."""
    cx, cy = CANVAS[0], CANVAS[1]
    if is_rest:
        left, top = 0, 0
        right, bottom = REST_FRAME
    else:
        x0, y0, x1, y1 = image.getbbox()
        left = snap(math.floor((x0 + cx) / GRID) * GRID)
        top = snap(math.floor((y0 + cy) / GRID) * GRID)
        right, bottom = x1 + cx, y1 + cy
    return image.crop((left - cx, top - cy, right - cx, bottom - cy)), left, top


def emotion_offset(offset):
    if offset < EMOTION_OFFSETS[0]:
        raise SystemExit(f"sprites: an emotion frame reaches {-offset} px beyond the rest")
    return min(offset, EMOTION_OFFSETS[1])


def render_frames(poses, snap=lambda offset: offset):
    svgs = [fox.svg(pose, box=CANVAS) for pose in poses]
    images = svgs_to_images(svgs)
    return [crop(image, pose, pose == fox.rest(), snap) for image, pose in zip(images, poses)]


def pack(frames, sheet_number):
    """Lays frames out in two rows; gives the sheet picture and each frame's place."""
    from PIL import Image
    half = (len(frames) + 1) // 2
    rows = [frames[:half], frames[half:]]
    width = max(sum(f[0].width for f in row) + len(row) - 1 for row in rows)
    heights = [max(f[0].height for f in row) for row in rows]
    sheet = Image.new("RGBA", (width, sum(heights) + 1), (0, 0, 0, 0))
    places = []
    top = 0
    for row, height in zip(rows, heights):
        left = 0
        for picture, ox, oy in row:
            sheet.paste(picture, (left, top))
            places.append([sheet_number, left, top, picture.width, picture.height, ox, oy])
            left += picture.width + 1
        top += height + 1
    return sheet, places


def write_sheets(folder, name, frames, counts):
    files, places, start = [], [], 0
    for number, count in enumerate(counts):
        sheet, sheet_places = pack(frames[start:start + count], number)
        path = folder / f"{name}-{number}.webp"
        save_webp(sheet, path, QUALITY)
        files.append(path)
        places += sheet_places
        start += count
    return files, places


def make(root):
    folder = root / "ui" / "img" / "tavi" / "s"
    description = {"scale": SCALE, "mascot": list(fox.MASCOT), "fps": FPS, "clips": {}}
    files = []
    for name, clip in EMOTIONS.items():
        frames = render_frames(emotion_poses(clip), emotion_offset)
        made, places = write_sheets(folder, name, frames, [SHEET_FRAMES] * 4)
        files += made
        description["clips"][name] = places

    flight = flight_frames()
    frames = render_frames([pose for pose, _ in flight])
    frames = [(picture, left + round(x), top)
              for (picture, left, top), (_, x) in zip(frames, flight)]
    made, places = write_sheets(folder, "entrance", frames, ENTRANCE_SHEETS)
    files += made
    description["entrance"] = [0] + places
    description["ex"] = [None] + [round(x + LANDING_X, 2) for _, x in flight]
    path = folder / "tavi.json"
    path.write_text(json.dumps(description, separators=(",", ":")) + "\n")
    return files + [path]
