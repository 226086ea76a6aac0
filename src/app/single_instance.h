#pragma once

#include "app/command_line.h"

#include <QLocalServer>
#include <QObject>

#include <functional>

// One running copy per user: a later launch hands its working directory and
// command line to the running copy over a local socket and ends. The socket and its
// lock sit in the user's runtime folder, named after the real user id.
class SingleInstance : public QObject {
public:
  using LaterLaunchHandler = std::function<void(tavi::CommandLine args, QString working_directory)>;

  explicit SingleInstance(QObject* parent = nullptr);

  enum class Role { handed_over, running_copy, failed };

  // handed_over when a running copy took the command line; running_copy when this
  // copy now listens as the running one; failed when it cannot listen (error()).
  Role hand_over_or_listen(const tavi::CommandLine& args);
  QString error() const { return error_; }
  void on_later_launch(LaterLaunchHandler handler) { handler_ = std::move(handler); }

private:
  bool hand_over(const QString& server_name, const tavi::CommandLine& args);
  void accept();

  QLocalServer server_;
  QString error_;
  LaterLaunchHandler handler_;
};
