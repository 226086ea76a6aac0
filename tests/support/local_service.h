#pragma once

#include "secret_store.h"
#include "service/http_client.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavi::testing {

// A folder under the temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// A helper program started for a test: its first line of standard output is a JSON
// announcement; it is stopped (by its process id) when this object goes.
class HelperProcess {
public:
  explicit HelperProcess(std::vector<std::string> arguments);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;
  const nlohmann::json& announcement() const { return announcement_; }

private:
  int pid_ = -1;
  nlohmann::json announcement_;
};

// tests/local_service/serve.py on a free port with a state folder of its own.
class LocalService {
public:
  LocalService();

  const std::string& api() const { return api_; }
  const std::string& site() const { return site_; }
  const std::string& ca() const { return ca_; }
  int port() const { return port_; }

  // The control endpoints of the service (see tests/local_service/routes_control.py).
  void reset();
  void fail(const nlohmann::json& rule);
  nlohmann::json requests();
  void advance_clock(double seconds);
  std::string web_code(const std::string& email, const std::string& challenge);
  std::string session_token(const std::string& email);

  // A client that trusts the service's authority and uses no proxy.
  HttpClient& client() { return *client_; }

  // Any control endpoint: a POST with the body, or a GET without one.
  nlohmann::json control(const std::string& name, const std::optional<nlohmann::json>& body);

private:
  TemporaryFolder state_;
  std::unique_ptr<HelperProcess> process_;
  std::string api_, site_, ca_;
  int port_ = 0;
  std::unique_ptr<HttpClient> client_;
};

// tests/local_service/connect_proxy.py, logging the targets of its tunnels.
class LocalProxy {
public:
  LocalProxy();
  const std::string& address() const { return address_; }
  std::vector<std::string> tunnels() const;

private:
  TemporaryFolder folder_;
  std::unique_ptr<HelperProcess> process_;
  std::string address_;
};

// A TCP listener on 127.0.0.2 that only counts the connections made to it and closes
// each at once: it stands for a host the hub must never reach.
class CountingListener {
public:
  CountingListener();
  ~CountingListener();
  CountingListener(const CountingListener&) = delete;
  CountingListener& operator=(const CountingListener&) = delete;

  // "127.0.0.2:port"
  const std::string& address() const { return address_; }
  int connections() const { return connections_; }

private:
  int socket_ = -1;
  std::string address_;
  std::atomic<int> connections_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread acceptor_;
};

// A secret store in memory that counts its calls and can be told to fail.
class FakeSecretStore : public platform::SecretStore {
public:
  platform::OsResult<std::optional<std::string>> read(const std::string& service,
                                                      const std::string& user) override;
  platform::OsStatus write(const std::string& service, const std::string& user,
                           const std::string& secret) override;
  platform::OsStatus remove(const std::string& service, const std::string& user) override;

  std::map<std::string, std::string> secrets;  // "user.service" -> secret
  int reads = 0;
  bool fail_reads = false;
  bool fail_writes = false;
};

// The process's own "/" path in the source tree (tests/local_service lives under it).
std::filesystem::path source_dir();

}  // namespace tavi::testing
