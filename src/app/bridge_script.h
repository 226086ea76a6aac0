#pragma once

#include <QString>

// The page side of the bridge: qwebchannel.js and window.__taviInvoke (command name,
// argument object) → promise of the command's parsed JSON answer.
QString bridge_script();
