// A bare Qt WebEngine view beside which the page benchmarks measure the hub.
//   bare_view still   shows a still page in a 1040 x 680 window until it is ended
//   bare_view ready   loads a page hidden; the page waits 30 ms by a timer and says so,
//                     and the window then shows (the hub's start to "ready", without the hub)
// The engine gets the hub's own switches; with --throttled it gets none of them.

#include "engine_arguments.h"

#include <QApplication>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char still_page[] =
    "<!doctype html><html><body style='margin:0;font:500 13px sans-serif'>"
    "<h1>A still page</h1><p>Nothing moves here.</p></body></html>";

constexpr char ready_page[] =
    "<!doctype html><html><body><p>Loading</p><script>"
    "addEventListener('load', () => setTimeout(() => { document.title = 'ready'; }, 30));"
    "</script></body></html>";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "still") != 0 && std::strcmp(argv[1], "ready") != 0)) {
    std::fprintf(stderr, "usage: bare_view still|ready [--throttled]\n");
    return 2;
  }
  const bool ready_mode = std::strcmp(argv[1], "ready") == 0;
  const bool throttled = argc > 2 && std::strcmp(argv[2], "--throttled") == 0;

  int plain_argc = argc;
  std::optional<EngineCommandLine> engine;
  if (!throttled) engine.emplace(argc, argv);
  QApplication app(engine ? engine->argc : plain_argc, engine ? engine->argv.data() : argv);

  QWebEngineView view;
  view.resize(1040, 680);
  if (ready_mode) {
    QObject::connect(&view, &QWebEngineView::titleChanged, &view, [&view](const QString& title) {
      if (title == QLatin1String("ready")) view.show();
    });
    view.setHtml(QString::fromLatin1(ready_page));
  } else {
    view.setHtml(QString::fromLatin1(still_page));
    view.show();
  }
  return app.exec();
}
