"""Rendering helpers shared by the art makers: SVG to pictures, pictures to files."""
import io
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image


def svg_to_image(svg, width=None, height=None):
    """An RGBA picture of an SVG document, at its own size unless one is given."""
    command = ["rsvg-convert", "--format=png"]
    if width:
        command += ["-w", str(width)]
    if height:
        command += ["-h", str(height)]
    png = subprocess.run(command, input=svg.encode(), check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def svgs_to_images(svgs):
    with ThreadPoolExecutor() as pool:
        return list(pool.map(svg_to_image, svgs))


def save_png(image, path, colours=None):
    """A PNG, optionally reduced to a palette of `colours` (alpha kept)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if colours:
        if image.getextrema()[3] == (255, 255):
            image = image.convert("RGB")  # opaque: a palette without transparency
        image = image.quantize(colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    image.save(path, optimize=True)


def save_webp(image, path, quality):
    """A lossy WebP through cwebp, alpha kept."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile(suffix=".png") as source:
        image.save(source.name, "PNG")
        subprocess.run(["cwebp", "-quiet", "-q", str(quality), "-alpha_q", str(quality), "-m", "6",
                        source.name, "-o", str(path)], check=True)


def save_jpeg(image, path, quality):
    path.parent.mkdir(parents=True, exist_ok=True)
    image.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, progressive=True)
