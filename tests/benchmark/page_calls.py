"""Prints the page-call round trip of "settings" from the real program's page, beside
an echo through the same channel, over 1,000 calls each. Prints numbers; never fails on them.

The echo is an invocation the bridge answers at once on the UI thread (an unknown command):
the channel's own cost. "hover" is the command "hub" with a call that does nothing: the
channel plus the hop to a worker."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "program"))
from hubdriver import Hub  # noqa: E402

MEASURE = """(async () => {
  const post = (m) => window.webkit.messageHandlers.hub.postMessage(m);
  const kinds = {
    settings: () => post({ fn: 'settings' }),
    hover: () => window.__taviInvoke('hub', { call: 'hover', args: [] }),
    echo: () => window.__taviInvoke('echo', {}).catch(() => null),
  };
  const times = { settings: [], hover: [], echo: [] };
  for (let round = 0; round < 1050; round++) {
    for (const [name, call] of Object.entries(kinds)) {
      const start = performance.now();
      await call();
      if (round >= 50) times[name].push(performance.now() - start);  // 50 to warm up
    }
  }
  const summary = {};
  for (const [name, list] of Object.entries(times)) {
    list.sort((a, b) => a - b);
    summary[name] = { median: list[Math.floor(list.length / 2)], p99: list[Math.floor(list.length * 0.99)],
                      mean: list.reduce((a, b) => a + b, 0) / list.length };
  }
  return summary;
})()"""


def main(program):
    with Hub(program, "--background") as hub:
        page = hub.page("index.html")
        result = page.evaluate(MEASURE, timeout=300)
    print("page-call round trip over 1,000 calls (ms)")
    for name in ("echo", "hover", "settings"):
        r = result[name]
        print(f"  {name:9} median {r['median']:.3f}  p99 {r['p99']:.3f}  mean {r['mean']:.3f}")
    echo, settings = result["echo"], result["settings"]
    print(f"  settings / echo: median {settings['median'] / echo['median']:.2f}, "
          f"p99 {settings['p99'] / echo['p99']:.2f}, mean {settings['mean'] / echo['mean']:.2f} "
          "(goal: at most 1.5)")
    print(json.dumps(result))


if __name__ == "__main__":
    main(sys.argv[1])
