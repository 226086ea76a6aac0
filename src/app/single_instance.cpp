/*
 * Makes one copy per user the running one and passes later command lines to it over a local
 * socket. A start first tries to hand over, and listens itself only if nobody answers. On the
 * listening side, accept reads each message, acknowledges it and calls the handler with the
 * arguments and the sender's working directory.
 */
#include "single_instance.h"

#include "identity.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int wait_ms = 5000;

QStringList to_qt(const tavi::CommandLine& args) {
  QStringList list;
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  return list;
}

tavi::CommandLine from_qt(const QStringList& list) {
  tavi::CommandLine args;
  for (const QString& arg : list) args.push_back(arg.toStdString());
  return args;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
  // Only the same user may hand a command line over.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

// The user name is part of the name, so copies started by different users do not meet.
QString SingleInstance::server_name() {
  QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
  return QString::fromUtf8(tavi::identity::identifier.data(),
                           static_cast<qsizetype>(tavi::identity::identifier.size())) +
         "-" + user;
}

SingleInstance::Role SingleInstance::hand_over_or_listen(const tavi::CommandLine& args) {
  // The lock keeps two copies starting at once from both becoming the running one.
  QLockFile lock(QDir::temp().filePath(server_name() + ".lock"));
  // Held until the function returns, so a second start finds the first one already listening.
  lock.lock();
  if (hand_over(args)) return Role::handed_over;
  // Nobody answered: a socket left by a killed copy must not block this start.
  QLocalServer::removeServer(server_name());
  return server_.listen(server_name()) ? Role::running_copy : Role::failed;
}

bool SingleInstance::hand_over(const tavi::CommandLine& args) {
  QLocalSocket socket;
  socket.connectToServer(server_name());
  // A failed connection is taken to mean that no copy is running.
  if (!socket.waitForConnected(wait_ms)) return false;
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out << QDir::currentPath() << to_qt(args);
  QDataStream framed(&socket);
  // Writing the byte array puts its length in front, which lets the reader tell when the message
  // is complete.
  framed << message;
  socket.flush();
  // The running copy answers once it has the whole command line.
  while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(wait_ms)) {
  }
  // Being connected is enough: this is reached with an answer, after 5 seconds of silence or when
  // the other side hangs up.
  return true;
}

void SingleInstance::accept() {
  // One signal can stand for several waiting connections, so all of them are taken.
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream framed(socket);
      framed.startTransaction();
      QByteArray message;
      framed >> message;
      // With part of the message still to come, the transaction puts back what was read, and the
      // next readyRead starts over.
      if (!framed.commitTransaction()) return;
      QDataStream in(message);
      QString working_directory;
      QStringList args;
      in >> working_directory >> args;
      // Acknowledged before the handler runs, so the later launch can end without waiting for it.
      socket->write("1");
      socket->flush();
      socket->disconnectFromServer();
      // A message that does not decode is acknowledged but not passed on.
      if (in.status() == QDataStream::Ok && handler_) handler_(from_qt(args), working_directory);
    });
  }
}
