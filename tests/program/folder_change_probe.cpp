// Runs one folder change of the hub's core and prints its answer as JSON:
//   folder_change_probe place <unpacked bundle> <bundle id>
//   folder_change_probe uninstall <bundle id>
// Elevation goes through a broker listening on the Unix socket named by
// TAVI_TEST_ELEVATION_SOCKET: the test runs this probe as an unprivileged user and the
// broker, which has the rights, starts the real program's elevated copy.

#include "plugins/placement.h"
#include "shell.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

using tavi::platform::OsError;
using tavi::platform::OsResult;

// What the test shows when an answer is the elevation failure it did not expect.
OsError declined(int error, const std::string& why) {
  std::cerr << "elevation: " << why << " (" << std::strerror(error) << ")\n";
  return OsError{error, why};
}

class BrokerRunner final : public tavi::platform::ElevatedRunner {
public:
  OsResult<int> run_and_wait(const std::filesystem::path&, const std::vector<std::string>& args) override {
    const char* socket_path = std::getenv("TAVI_TEST_ELEVATION_SOCKET");
    if (!socket_path) return declined(ENOENT, "no broker");
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      int error = errno;
      ::close(fd);
      return declined(error, "broker unreachable");
    }
    std::string request = nlohmann::json(args).dump() + "\n";
    bool sent = ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
    std::string reply;
    char buffer[64];
    for (ssize_t n; sent && (n = ::read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    ::close(fd);
    // the broker answers with the exit code, or "refused" for a declined prompt
    if (!sent) return declined(ECANCELED, "request not sent");
    if (reply.empty() || reply.starts_with("refused")) return declined(ECANCELED, "declined: \"" + reply + "\"");
    return std::atoi(reply.c_str());
  }
};

template <class T>
nlohmann::json answer(const tavi::Result<T>& result) {
  if (!result) return result.error().answer();
  if constexpr (std::is_same_v<T, tavi::Unit>) {
    return {{"ok", true}};
  } else {
    return {{"data", *result}, {"ok", true}};
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  BrokerRunner elevation;
  if (args.size() == 3 && args[0] == "place") {
    std::cout << answer(tavi::place_bundle(args[1], args[2], elevation)).dump() << "\n";
  } else if (args.size() == 2 && args[0] == "uninstall") {
    std::cout << answer(tavi::uninstall_bundles(args[1], elevation, tavi::platform::move_to_trash)).dump() << "\n";
  } else {
    std::cerr << "usage: folder_change_probe place <bundle> <bundle id> | uninstall <bundle id>\n";
    return 2;
  }
  return 0;
}
