/*
 * Runs the servers the tests talk to and fakes the secret store. HelperProcess starts a Python
 * script and waits for one line of JSON on its output; LocalService and LocalProxy take the
 * addresses to use from that line. LocalService then steers its server through HTTP requests under
 * /_control/. CountingListener needs no child process: a thread of its own accepts connections and
 * counts them.
 */
#include "local_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; the helper inherits the test's environment through
// it.
extern char** environ;

namespace tavi::testing {

std::filesystem::path source_dir() { return TAVILAB_SOURCE_DIR; }

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavi-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so it needs a writable string, and it creates
  // the folder in the same step.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

HelperProcess::HelperProcess(std::vector<std::string> arguments) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the child's stdout first; only then are both original descriptors closed
  // in the child.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, a helper that exits early shows up as end of
  // file instead of a wait for the time limit.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  std::string line;
  pollfd ready{out[0], POLLIN, 0};
  // The 30 s apply to each wait, not to the whole line, and start again after every piece that
  // arrives.
  while (line.find('\n') == std::string::npos && poll(&ready, 1, 30'000) > 0) {
    char buffer[512];
    ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // With exceptions off, bad JSON gives a value that is not an object, so a timeout, an early exit
  // and a garbled line all end in the branch below.
  announcement_ = nlohmann::json::parse(line.substr(0, line.find('\n')), nullptr, false);
  if (!announcement_.is_object()) {
    // A constructor that throws gets no destructor call, so the child is stopped and reaped here.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error(arguments[1] + " did not announce itself: " + line);
  }
}

HelperProcess::~HelperProcess() {
  kill(pid_, SIGTERM);
  // Reaps the child so that no zombie stays behind; this waits without limit, so a helper has to
  // end on SIGTERM.
  waitpid(pid_, nullptr, 0);
}

LocalService::LocalService() {
  process_ = std::make_unique<HelperProcess>(
      std::vector<std::string>{"python3", (source_dir() / "tests/local_service/serve.py").string(),
                               "--state-dir", state_.path().string(), "--port", "0"});
  // The port is passed as 0 and the one in use is read from the announcement; at() throws if a key
  // is missing.
  const nlohmann::json& announced = process_->announcement();
  api_ = announced.at("api");
  site_ = announced.at("site");
  ca_ = announced.at("ca");
  port_ = announced.at("port");
  client_ = std::make_unique<HttpClient>(HttpClientOptions{{}, ca_});
}

nlohmann::json LocalService::control(const std::string& name,
                                     const std::optional<nlohmann::json>& body) {
  // A body makes it a POST and no body a GET: requests() becomes GET <api>/_control/requests. Any
  // status but 200 throws, so a failed control step stops the test at once.
  HttpRequest request;
  request.method = body ? "POST" : "GET";
  request.url = api_ + "/_control/" + name;
  if (body) request.body = body->dump();
  std::optional<HttpAnswer> answer = client_->fetch(request);
  if (!answer || answer->status != 200) throw std::runtime_error("control " + name + " failed");
  return nlohmann::json::parse(answer->body);
}

// The empty object matters: without a body this would go out as a GET.
void LocalService::reset() { control("reset", nlohmann::json::object()); }
void LocalService::fail(const nlohmann::json& rule) { control("fail", rule); }
nlohmann::json LocalService::requests() { return control("requests", std::nullopt); }
void LocalService::advance_clock(double seconds) {
  control("clock", nlohmann::json{{"advance", seconds}});
}

std::string LocalService::web_code(const std::string& email, const std::string& challenge) {
  return control("web-code", nlohmann::json{{"challenge", challenge}, {"email", email}}).at("code");
}

std::string LocalService::session_token(const std::string& email) {
  return control("session", nlohmann::json{{"email", email}}).at("token");
}

LocalProxy::LocalProxy() {
  process_ = std::make_unique<HelperProcess>(std::vector<std::string>{
      "python3", (source_dir() / "tests/local_service/connect_proxy.py").string(), "--log",
      (folder_.path() / "tunnels.log").string()});
  address_ = process_->announcement().at("proxy");
}

std::vector<std::string> LocalProxy::tunnels() const {
  // The log is read from the start on each call; a log that does not exist gives an empty list.
  std::ifstream log(folder_.path() / "tunnels.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

CountingListener::CountingListener() {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(0x7F000002);  // 127.0.0.2
  socklen_t length = sizeof where;
  // The port in where is 0, so the system picks a free one, and getsockname writes it back for
  // address_. The checks stop at the first failure.
  if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&where), length) != 0 ||
      listen(socket_, 16) != 0 ||
      getsockname(socket_, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
    if (socket_ >= 0) close(socket_);
    throw std::runtime_error("cannot listen on 127.0.0.2");
  }
  address_ = "127.0.0.2:" + std::to_string(ntohs(where.sin_port));
  acceptor_ = std::thread([this] {
    pollfd waiting{socket_, POLLIN, 0};
    while (!stopping_) {
      // Waits at most 50 ms at a time so that the loop soon sees stopping_; blocking in accept
      // would leave the destructor stuck in join.
      if (poll(&waiting, 1, 50) <= 0) continue;
      int connection = accept(socket_, nullptr, nullptr);
      if (connection < 0) continue;
      ++connections_;
      close(connection);
    }
  });
}

CountingListener::~CountingListener() {
  stopping_ = true;
  // The thread polls and accepts on socket_ until it ends, so the socket is closed only after the
  // join.
  acceptor_.join();
  close(socket_);
}

platform::OsResult<std::optional<std::string>> FakeSecretStore::read(const std::string& service,
                                                                     const std::string& user) {
  // Counted before the failure check, so failed reads count too.
  ++reads;
  if (fail_reads) return platform::OsError{5, "Access is denied. (os error 5)"};
  auto found = secrets.find(user + "." + service);
  // A secret that is not there is a successful read without a value, distinct from the error
  // above. Keys have the form user.service: user "a" and service "b" give "a.b".
  if (found == secrets.end()) return std::optional<std::string>();
  return std::optional<std::string>(found->second);
}

platform::OsStatus FakeSecretStore::write(const std::string& service, const std::string& user,
                                          const std::string& secret) {
  if (fail_writes) return platform::OsError{1783, "The stub received bad data. (os error 1783)"};
  secrets[user + "." + service] = secret;
  return platform::Done{};
}

platform::OsStatus FakeSecretStore::remove(const std::string& service, const std::string& user) {
  if (fail_writes) return platform::OsError{5, "Access is denied. (os error 5)"};
  // Erasing a key that is not there does nothing, so removing a missing secret also succeeds.
  secrets.erase(user + "." + service);
  return platform::Done{};
}

}  // namespace tavi::testing
