/*
 * Gathers the identity texts, the packed files and the window icon into one AppContext, built on a
 * helper thread and moved back to the caller once that thread has ended. If no context came out of
 * it, the process ends through the fatal error path.
 */
#include "app_context.h"

#include "identity.h"

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr unsigned context_stack_size = 8 * 1024 * 1024;

QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

AppContext generate_app_context(tavi::EmbeddedAssets assets) {
  namespace id = tavi::identity;
  // A missing or unreadable icon leaves the windows and the tray without a picture.
  QImage icon(QStringLiteral(":/icons/128x128.png"));
  return {text(id::product_name), text(id::version), text(id::identifier), text(id::description),
          assets, icon};
}

AppContext build_context_on_large_stack(tavi::EmbeddedAssets assets) {
  std::optional<AppContext> context;
  std::unique_ptr<QThread> thread(
      QThread::create([&] { context.emplace(generate_app_context(assets)); }));
  // The stack size counts for a thread that has yet to start, so it is set before start().
  thread->setStackSize(context_stack_size);
  thread->start();
  // The thread works on this function's locals by reference, so it has to end before they are read
  // or go away.
  thread->wait();
  if (!context) fatal_start_up_error(QStringLiteral("the application context could not be built"));
  return std::move(*context);
}

void fatal_start_up_error(const QString& error) {
  std::fprintf(stderr, "Tavilab Hub: %s\n", error.toLocal8Bit().constData());
  std::exit(101);
}
