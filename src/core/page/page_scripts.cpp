/*
 * Keeps JavaScript fragments and joins them into one script for the main window and one for the
 * splash window, both sharing mark_root. Each script is built on first use in a function-local
 * static string, so the returned view stays valid after the call.
 */
#include "page/page_scripts.h"

#include <string>

namespace tavi {
namespace {

// The script may run before the root element exists; taviMark then returns false and is tried
// again at the first readystatechange.
constexpr std::string_view mark_root = R"js(var taviMark = function () {
  var root = document.documentElement;
  if (root) root.classList.add('win');
  return !!root;
};
if (!taviMark()) document.addEventListener('readystatechange', taviMark, { once: true });
)js";

// Opens a function that shim_body closes, so the pieces only parse in the order head, mark, body.
// The guard ends the script in a subframe or on a second run in the same document.
constexpr std::string_view shim_head = R"js((function () {
if (window.__taviShim || window.top !== window) return;
window.__taviShim = true;
window.hubPlatform = 'win';
)js";

// A throw inside invoke becomes a rejected promise, so callers can chain either way. Hover sounds
// are at least 45 ms apart and rotate through six players, letting them overlap. Closing waits for
// window.hubLeave, but no longer than 120 ms. In a window 1200 wide, a press at height 45 drags
// only left of 680.
constexpr std::string_view shim_body = R"js(
var invoke = function (fn, args) {
  try {
    return window.__taviInvoke('hub', { call: fn, args: args || [] });
  } catch (e) {
    return Promise.reject(e);
  }
};

var soundsOn = true, last = 0, next = 0, players = [];
var click = function () {
  if (!soundsOn) return;
  var now = performance.now();
  if (now - last < 45) return;
  last = now;
  if (!players.length) {
    for (var i = 0; i < 6; i++) {
      var player = new Audio('sounds/hover.mp3');
      player.volume = 0.225;
      players.push(player);
    }
  }
  var chosen = players[next];
  next = (next + 1) % 6;
  try {
    chosen.currentTime = 0;
    var started = chosen.play();
    if (started && started.catch) started.catch(function () {});
  } catch (e) {}
};

var keep = function (answer) {
  if (answer && answer.ok === true && answer.data != null &&
      typeof answer.data.sounds === 'boolean') {
    soundsOn = answer.data.sounds;
  }
  return answer;
};

var leave = function () {
  var ready = new Promise(function (resolve) {
    var result;
    try {
      if (typeof window.hubLeave === 'function') result = window.hubLeave();
    } catch (e) {}
    Promise.resolve(result).then(resolve, resolve);
  });
  var late = new Promise(function (resolve) { setTimeout(resolve, 120); });
  return Promise.race([ready, late]);
};

var postMessage = function (m) {
  var fn = m ? m.fn : undefined;
  var args = (m && m.args) || [];
  if (fn === 'hover') {
    click();
    return Promise.resolve({ ok: true, data: null });
  }
  if (fn === 'window' && args[0] === 'close') {
    return leave().then(function () { return invoke('window', ['close']); });
  }
  return invoke(fn, args).then(keep);
};
window.webkit = { messageHandlers: { hub: { postMessage: postMessage } } };

var controls = 'button, input, a, select, textarea, [role="button"]';
window.addEventListener('mousedown', function (e) {
  if (e.button !== 0 || e.detail > 1) return;
  var strip = e.clientY < 40 || (e.clientY < 52 && e.clientX < window.innerWidth - 520);
  if (!strip) return;
  if (e.target && e.target.closest && e.target.closest(controls)) return;
  e.preventDefault();
  invoke('window', ['drag']).then(null, function () {});
}, true);
})();
)js";

}  // namespace

std::string_view page_shim_script() {
  static const std::string script =
      std::string(shim_head) + std::string(mark_root) + std::string(shim_body);
  return script;
}

std::string_view splash_mark_script() {
  // The wrapping function keeps taviMark from becoming a global of the page.
  static const std::string script = "(function () {\n" + std::string(mark_root) + "})();\n";
  return script;
}

}  // namespace tavi
