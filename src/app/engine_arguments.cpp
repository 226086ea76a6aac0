#include "engine_arguments.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace {

constexpr char flags_variable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
char engine_marker[] = "--webEngineArgs";
char background_timers[] = "--disable-background-timer-throttling";
char* const engine_switches[] = {background_timers};

bool is_engine_marker(const char* arg) {
  return QByteArray(arg).compare(engine_marker, Qt::CaseInsensitive) == 0;
}

}  // namespace

EngineCommandLine::EngineCommandLine(int program_argc, char** program_argv)
    : argv(program_argv, program_argv + program_argc) {
  if (qEnvironmentVariableIsSet(flags_variable)) {
    QByteArray flags = qgetenv(flags_variable);
    for (const char* engine_switch : engine_switches) flags.append(' ').append(engine_switch);
    qputenv(flags_variable, flags);
  } else {
    auto marker = std::find_if(argv.begin() + (argv.empty() ? 0 : 1), argv.end(), is_engine_marker);
    if (marker == argv.end()) marker = argv.insert(marker, engine_marker);
    argv.insert(std::next(marker), std::begin(engine_switches), std::end(engine_switches));
  }
  argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
}
