#include "single_instance.h"

#include "runtime_folder_linux.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int wait_ms = 5000;

// The arguments travel as bytes: they need not be valid text.
QByteArrayList to_bytes(const tavi::CommandLine& args) {
  QByteArrayList list;
  for (const std::string& arg : args) list << QByteArray(arg.data(), static_cast<qsizetype>(arg.size()));
  return list;
}

tavi::CommandLine from_bytes(const QByteArrayList& list) {
  tavi::CommandLine args;
  for (const QByteArray& arg : list) args.emplace_back(arg.constData(), static_cast<std::size_t>(arg.size()));
  return args;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
  // Only the same user may hand a command line over.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::Role SingleInstance::hand_over_or_listen(const tavi::CommandLine& args) {
  namespace platform = tavi::platform;
  auto folder = platform::user_runtime_folder();
  if (auto* error = std::get_if<platform::OsError>(&folder)) {
    error_ = QString::fromStdString(error->text);
    return Role::failed;
  }
  const QString server_name =
      QFile::decodeName((std::get<std::filesystem::path>(folder) / platform::per_user_name()).c_str());
  // The lock keeps two copies starting at once from both becoming the running one.
  QLockFile lock(server_name + ".lock");
  lock.lock();
  if (hand_over(server_name, args)) return Role::handed_over;
  // Nobody answered: a socket left by a killed copy must not block this start.
  QLocalServer::removeServer(server_name);
  if (server_.listen(server_name)) return Role::running_copy;
  error_ = server_.errorString();
  return Role::failed;
}

bool SingleInstance::hand_over(const QString& server_name, const tavi::CommandLine& args) {
  QLocalSocket socket;
  socket.connectToServer(server_name);
  if (!socket.waitForConnected(wait_ms)) return false;
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out << QDir::currentPath() << to_bytes(args);
  QDataStream framed(&socket);
  framed << message;
  socket.flush();
  // The running copy answers once it has the whole command line.
  while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(wait_ms)) {
  }
  return true;
}

void SingleInstance::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream framed(socket);
      framed.startTransaction();
      QByteArray message;
      framed >> message;
      if (!framed.commitTransaction()) return;
      QDataStream in(message);
      QString working_directory;
      QByteArrayList args;
      in >> working_directory >> args;
      socket->write("1");
      socket->flush();
      socket->disconnectFromServer();
      if (in.status() == QDataStream::Ok && handler_) handler_(from_bytes(args), working_directory);
    });
  }
}
