#include "app_context.h"
#include "asset_scheme.h"
#include "command_line.h"
#include "folder_job_entry.h"
#include "packed_ui.h"
#include "single_instance.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char** argv) {
  const tavi::CommandLine args(argv, argv + argc);
  const tavi::StartOptions options = tavi::read_start_options(args);
  if (options.elevated_job) return tavi::run_elevated_job(*options.elevated_job);

  AppContext context = build_context_on_large_stack(tavi::EmbeddedAssets(tavi::packed_ui_files()));

  AssetSchemeHandler::register_scheme();
  QApplication app(argc, argv);
  app.setApplicationName(context.product_name);
  app.setApplicationVersion(context.version);
  if (!context.default_window_icon.isNull()) {
    app.setWindowIcon(QIcon(QPixmap::fromImage(context.default_window_icon)));
  }

  SingleInstance single_instance;
  switch (single_instance.hand_over_or_listen(args)) {
    case SingleInstance::Role::handed_over:
      return 0;
    case SingleInstance::Role::failed:
      fatal_start_up_error(single_instance.error());
    case SingleInstance::Role::running_copy:
      break;
  }

  auto* profile = QWebEngineProfile::defaultProfile();
  profile->installUrlSchemeHandler(QByteArray("tavi"), new AssetSchemeHandler(context.assets, &app));

  QWebEngineView main_window;
  main_window.setWindowTitle(context.product_name);
  main_window.resize(1040, 680);
  main_window.setMinimumSize(960, 620);
  main_window.load(AssetSchemeHandler::page_url(QStringLiteral("index.html")));
  single_instance.on_later_launch([&](tavi::CommandLine later_args, QString) {
    if (tavi::later_launch_action(later_args).action == tavi::LaterLaunch::Action::keep_windows) {
      return;
    }
    main_window.show();
    main_window.raise();
    main_window.activateWindow();
  });
  if (!options.start_hidden) main_window.show();
  return app.exec();
}
