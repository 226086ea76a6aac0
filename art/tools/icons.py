"""icons/: 32x32.png, 128x128.png and icon.ico (six PNG-compressed images of 16 to
256 px) from art/icon.svg."""
import struct
import subprocess

ICO_SIZES = (16, 24, 32, 48, 64, 256)


def make(root):
    svg = root / "art" / "icon.svg"
    out = root / "icons"
    out.mkdir(exist_ok=True)

    def render(size):
        return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(svg)],
                              check=True, capture_output=True).stdout

    files = []
    for size in (32, 128):
        path = out / f"{size}x{size}.png"
        path.write_bytes(render(size))
        files.append(path)

    images = [render(s) for s in ICO_SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, png in zip(ICO_SIZES, images):
        dim = 0 if size == 256 else size  # 0 stands for 256 in an icon directory
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    path = out / "icon.ico"
    path.write_bytes(header + entries + b"".join(images))
    return files + [path]
