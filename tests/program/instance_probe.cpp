// The hub's single instance alone: the first copy prints "listening", then one line for
// each later launch, its arguments in hexadecimal separated by spaces; a later launch
// hands its command line over and ends with 0.

#include "single_instance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const tavi::CommandLine args(argv, argv + argc);
  SingleInstance instance;
  switch (instance.hand_over_or_listen(args)) {
    case SingleInstance::Role::handed_over:
      return 0;
    case SingleInstance::Role::failed:
      std::fprintf(stderr, "%s\n", instance.error().toLocal8Bit().constData());
      return 1;
    case SingleInstance::Role::running_copy:
      break;
  }
  instance.on_later_launch([](tavi::CommandLine later, QString) {
    QByteArrayList line;
    for (const std::string& arg : later) line << QByteArray(arg.data(), static_cast<qsizetype>(arg.size())).toHex();
    std::printf("%s\n", line.join(' ').constData());
    std::fflush(stdout);
  });
  std::printf("listening\n");
  std::fflush(stdout);
  return app.exec();
}
