/*
 * Builds the script that gives a page its promise-based call to the hub. Each call gets a number,
 * under which the answered signal later finds its promise again.
 */
#include "bridge_script.h"

#include <QFile>

namespace {

// Calls made before the channel is ready collect in waiting and are sent in order once it
// connects. An id is deleted on its first answer, so a repeated one is ignored. Subframes and a
// second run return at once.
constexpr const char* invoke_script = R"js(
(function () {
if (window.__taviInvoke || window.top !== window) return;
var pending = {}, nextId = 1, bridge = null, waiting = [];
var send = function (id, command, text) { bridge.invoke(id, command, text); };
new QWebChannel(qt.webChannelTransport, function (channel) {
  bridge = channel.objects.hubBridge;
  bridge.answered.connect(function (id, resolved, text) {
    var call = pending[id];
    if (!call) return;
    delete pending[id];
    if (!resolved) { call.reject(new Error(text)); return; }
    var value;
    try { value = JSON.parse(text); } catch (e) { call.reject(e); return; }
    call.resolve(value);
  });
  waiting.forEach(function (w) { send(w[0], w[1], w[2]); });
  waiting = null;
});
window.__taviInvoke = function (command, args) {
  return new Promise(function (resolve, reject) {
    var text = JSON.stringify(args === undefined ? {} : args);
    var id = nextId++;
    pending[id] = { resolve: resolve, reject: reject };
    if (bridge) send(id, String(command), text); else waiting.push([id, String(command), text]);
  });
};
})();
)js";

}  // namespace

QString bridge_script() {
  QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  channel.open(QIODevice::ReadOnly);
  // The library goes first because the second part uses QWebChannel as soon as it runs.
  return QString::fromUtf8(channel.readAll()) + QString::fromUtf8(invoke_script);
}
