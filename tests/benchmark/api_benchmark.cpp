// Prints how long API requests to the local service take: on a fresh connection (TCP and
// TLS set-up) and on a reused one, from one thread and from eight at once.
#include "local_service.h"
#include "service/api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using tavi::testing::FakeSecretStore;
using tavi::testing::LocalService;

// Uses the steady clock, so a change of the system time cannot distort a result.
double milliseconds_of(const std::function<void()>& work) {
  Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy of the times to sort, and needs at least one. With 20 runs the median is the
// sorted entry at index 10 and the p90 the one at index 18.
void report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-34s median %7.3f ms   p90 %7.3f ms   (%zu runs)\n", what,
              times[times.size() / 2], times[times.size() * 9 / 10], times.size());
}

}  // namespace

int main() {
  LocalService service;
  FakeSecretStore store;
  tavi::SessionTokenStore tokens(store);
  // The token is saved before any request, as each Api below is given this token store.
  tokens.save(service.session_token("demo@tavilab.test"));

  std::vector<double> builds;
  std::vector<double> fresh;
  for (int i = 0; i < 20; ++i) {
    // Declared outside the timed work so that the client outlives it and serves the request below.
    // A new client in each round keeps set-up and first request apart as two measurements.
    std::unique_ptr<tavi::HttpClient> client;
    builds.push_back(milliseconds_of([&] {
      client = std::make_unique<tavi::HttpClient>(tavi::HttpClientOptions{{}, service.ca()});
    }));
    tavi::Api api(*client, service.api(), tokens);
    fresh.push_back(milliseconds_of([&] { (void)api.request("GET", "/me"); }));
  }
  report("client set-up (trusted roots)", builds);
  report("GET /me, new connection", fresh);

  // One client serves everything from here on. Its first request is not timed, so connection
  // set-up stays out of the reused figures.
  tavi::HttpClient client({{}, service.ca()});
  tavi::Api api(client, service.api(), tokens);
  (void)api.request("GET", "/me");
  std::vector<double> reused;
  for (int i = 0; i < 200; ++i) {
    reused.push_back(milliseconds_of([&] { (void)api.request("GET", "/me"); }));
  }
  report("GET /me, reused connection", reused);

  // Each thread appends to a vector of its own, so no lock is needed. All eight exist before the
  // first thread starts, which keeps the references valid.
  std::vector<std::vector<double>> per_thread(8);
  std::vector<std::thread> threads;
  // Wall time includes starting and joining the threads. It covers 400 overlapping requests, so it
  // is not the sum of their times.
  double wall = milliseconds_of([&] {
    for (auto& times : per_thread) {
      threads.emplace_back([&] {
        for (int i = 0; i < 50; ++i) {
          times.push_back(milliseconds_of([&] { (void)api.request("GET", "/catalog"); }));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  });
  std::vector<double> all;
  for (auto& times : per_thread) all.insert(all.end(), times.begin(), times.end());
  report("GET /catalog, 8 threads at once", all);
  std::printf("%-34s %7.1f ms for %zu requests\n", "8 threads, wall time", wall, all.size());
  return 0;
}
