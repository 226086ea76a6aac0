"""img/tavi/s/: the mascot's animation sheets and their description tavi.json.

Six emotion clips of 88 frames (four sheets of 22) and the entrance flight of 64
frames (three sheets, the first entry empty). Frames are packed left to right in two
rows, 1 pixel apart; a frame is [sheet, left, top, width, height, offset x, offset y],
the offset taken from the resting mascot's top left corner."""
import json
import math

import clips
import fox
from render import save_webp, svgs_to_images

SCALE = 0.26
FPS = 25
SHEET_FRAMES = 22
ENTRANCE_SHEETS = (21, 22, 20)
REST_FRAME = (338, 299)
GRID = 13                 # frame corners snap to this many pixels
EMOTION_OFFSETS = (-26, 13)  # emotion frames lie this close to the resting corner
CANVAS = (-60, -60, 460, 420)
REACH = (360, 330)        # the player's canvas ends this far right of and below the rest
FLIGHT_START = -1235      # the first flight frame's left, from the landing place
LANDING_X = 165.75
FLIGHT_SPEED = 0.06 * 7136 * SCALE  # per frame, the same as the player's before frame 3
QUALITY = 50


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


def check_reach(name, frames):
    for number, (picture, left, top) in enumerate(frames):
        if left + picture.width > REACH[0] or top + picture.height > REACH[1]:
            raise SystemExit(f"sprites: {name} frame {number} reaches beyond the player's canvas")


def write_sheets(folder, name, frames, counts):
    check_reach(name, frames)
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
    for name, clip in clips.EMOTIONS.items():
        frames = render_frames(clips.emotion_poses(clip), emotion_offset)
        made, places = write_sheets(folder, name, frames, [SHEET_FRAMES] * 4)
        files += made
        description["clips"][name] = places

    start = FLIGHT_START - render_frames([clips.flight_pose(1, 1)])[0][1]
    flight = clips.flight_frames(start, sum(ENTRANCE_SHEETS), FLIGHT_SPEED)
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
