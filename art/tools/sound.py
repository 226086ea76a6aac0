"""sounds/hover.mp3: the interface's soft click, a short decaying tone with a breath
of noise."""
import subprocess
import tempfile
from pathlib import Path


def make(root):
    out = root / "ui" / "sounds" / "hover.mp3"
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        tone, noise, wav = (str(Path(work) / n) for n in ("tone.wav", "noise.wav", "click.wav"))
        common = ["-r", "44100", "-c", "1", "-b", "16"]
        subprocess.run(["sox", "-R", "-n", *common, tone, "synth", "0.05", "sine", "1900-1300",
                        "fade", "q", "0.001", "0.05", "0.045", "gain", "-16"], check=True)
        subprocess.run(["sox", "-R", "-n", *common, noise, "synth", "0.05", "pinknoise",
                        "fade", "q", "0.0005", "0.05", "0.048", "highpass", "2500",
                        "gain", "-30"], check=True)
        subprocess.run(["sox", "-R", "-m", tone, noise, wav, "pad", "0", "0.02"], check=True)
        subprocess.run(["lame", "--quiet", "-b", "64", "-m", "m", "--noreplaygain",
                        "--strictly-enforce-ISO", wav, str(out)], check=True)
    return [out]
