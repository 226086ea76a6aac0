#include "app/command_line.h"
#include "app/hub_app.h"
#include "app_context.h"
#include "asset_scheme.h"
#include "engine_arguments.h"
#include "flow_calls.h"
#include "folder_job/folder_job_entry.h"
#include "folders.h"
#include "hub_services.h"
#include "packed_ui.h"
#include "plugins/work_folders.h"
#include "qt_runtime.h"
#include "qt_window_host.h"
#include "scene_graph.h"
#include "single_instance.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The page views' browser data, kept on disk under the identifier's name.
QWebEngineProfile& page_profile(const AppContext& context, QObject& owner) {
  auto* profile = new QWebEngineProfile(context.identifier, &owner);
  profile->installUrlSchemeHandler(QByteArray("tavi"), new AssetSchemeHandler(context.assets, &owner));
  // The click sound and the page's sounds start without a user gesture.
  profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  return *profile;
}

}  // namespace

int main(int argc, char** argv) {
  const tavi::CommandLine args(argv, argv + argc);
  tavi::StartOptions options = tavi::read_start_options(args);
  if (options.elevated_job) return tavi::run_elevated_job(*options.elevated_job);

  AssetSchemeHandler::register_scheme();
  EngineCommandLine engine(argc, argv);
  QApplication app(engine.argc, engine.argv.data());
  AppContext context = build_context_on_large_stack(tavi::EmbeddedAssets(tavi::packed_ui_files()),
                                                    system_large_icon_size());
  app.setApplicationName(context.product_name);
  app.setApplicationVersion(context.version);
  app.setQuitOnLastWindowClosed(false);  // the hub lives on in the tray
  choose_scene_graph();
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
  // No other copy of this user runs now: the work folders in the temporary folder are
  // what killed copies left.
  tavi::remove_left_work_folders(tavi::platform::temporary_folder());

  QtRuntime runtime;
  QtWindowHost host(page_profile(context, app));
  std::unique_ptr<tavi::HubApp> hub;
  FlowCalls flows([&]() -> tavi::HubApp& { return *hub; }, runtime, host);
  hub = std::make_unique<tavi::HubApp>(
      host, runtime,
      system_hub_services([&](std::string link) { flows.handle_deep_link(std::move(link)); }),
      options.start_hidden);
  flows.add_to(hub->calls());
  host.attach(*hub);
  single_instance.on_later_launch(
      [&](tavi::CommandLine later_args, QString) { hub->on_second_instance(later_args); });

  QTimer::singleShot(0, &app, [&] {
    tavi::Status set_up = hub->setup_app(std::move(options.launch_link), options.start_hidden);
    if (!set_up) {
      std::fprintf(stderr, "Tavilab Hub: %s\n", set_up.error().message().c_str());
      QCoreApplication::exit(101);
    }
  });
  int code = app.exec();
  // Ends at once, also while page calls are still at work on their threads.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}
