#include "app_context.h"

#include "base/identity.h"
#include "icon_group.h"
#include "packed_icon.h"

#include <QApplication>
#include <QStyle>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr unsigned context_stack_size = 8 * 1024 * 1024;

QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Scaled to the size when the group has no picture of it. A missing or unreadable icon
// leaves the windows and the tray without a picture.
QImage default_window_icon(int large_icon_size) {
  namespace platform = tavi::platform;
  const int size = platform::window_icon_size(large_icon_size);
  const auto images = platform::png_images_of_icon_group(tavi::packed_icon_group());
  const auto image = platform::icon_image_for_size(images, size);
  if (!image) return {};
  QImage icon = QImage::fromData(image->png.data(), static_cast<int>(image->png.size()), "PNG");
  if (icon.isNull() || icon.size() == QSize(size, size)) return icon;
  return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

AppContext generate_app_context(tavi::EmbeddedAssets assets, int large_icon_size) {
  namespace id = tavi::identity;
  return {text(id::product_name), text(id::version), text(id::identifier), assets,
          default_window_icon(large_icon_size)};
}

AppContext build_context_on_large_stack(tavi::EmbeddedAssets assets, int large_icon_size) {
  std::optional<AppContext> context;
  std::unique_ptr<QThread> thread(QThread::create(
      [&] { context.emplace(generate_app_context(assets, large_icon_size)); }));
  thread->setStackSize(context_stack_size);
  thread->start();
  thread->wait();
  if (!context) fatal_start_up_error(QStringLiteral("the application context could not be built"));
  return std::move(*context);
}

int system_large_icon_size() {
  return QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
}

void fatal_start_up_error(const QString& error) {
  std::fprintf(stderr, "Tavilab Hub: %s\n", error.toLocal8Bit().constData());
  std::exit(101);
}
