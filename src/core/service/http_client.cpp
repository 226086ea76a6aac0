/*
 * Sends HTTP requests through libcurl and passes the status and body on as they arrive. A request
 * is checked, takes a handle from the pool and runs one exchange per address; redirects are
 * followed by the loop here and not by libcurl, so their answers never reach the caller's
 * callbacks. The header and body callbacks record what happened in a Transfer, from which the end
 * of the stream is derived. Fetching a whole answer is built on the same stream, with a size
 * limit. The certificate store is loaded once at construction and used by all connections.
 */
#include "service/http_client.h"

#include "base/identity.h"
#include "service/http_redirect.h"
#include "url/url.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace tavi {
namespace {

constexpr long connect_timeout_ms = 15'000;
constexpr int max_redirects = 10;
// A connection idle for longer is not reused; a new one is opened.
constexpr long idle_connection_seconds = 90;
constexpr long stall_bytes_per_second = 1;  // below this for the stall time, a transfer ends

// The lower-case name wins, and a variable that is set but empty counts as not set.
std::string first_set(const EnvironmentLookup& environment, std::string_view lower,
                      std::string_view upper) {
  for (std::string_view name : {lower, upper}) {
    std::optional<std::string> value = environment(name);
    if (value && !value->empty()) return *value;
  }
  return {};
}

void init_curl_once() {
  // The static runs the global start once, even with several threads, and keeps its result, so
  // later calls report the same failure.
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("http client: ") + curl_easy_strerror(result));
  }
}

void add_certificates(X509_STORE* store, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("http client: cannot read " + path);
  std::string pem = text.str();
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  int added = 0;
  // Each turn reads one certificate, so a file may hold several. The store takes its own
  // reference, which is why the certificate is freed here.
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, certificate);
    X509_free(certificate);
    ++added;
  }
  BIO_free(bio);
  if (added == 0) throw std::runtime_error("http client: no certificate in " + path);
}

// The authorities libcurl would load for every new connection (its built-in bundle and
// folder), loaded once.
void add_system_authorities(X509_STORE* store) {
  // This handle serves only to ask libcurl for its default paths. The texts belong to it, so they
  // are used before the cleanup.
  CURL* easy = curl_easy_init();
  if (easy == nullptr) throw std::runtime_error("http client: libcurl cannot start");
  char* file = nullptr;
  char* folder = nullptr;
  curl_easy_getinfo(easy, CURLINFO_CAINFO, &file);
  curl_easy_getinfo(easy, CURLINFO_CAPATH, &folder);
  // One of the two sources is enough; only when both fail is there nothing to verify servers with.
  bool loaded = false;
  if (file != nullptr && X509_STORE_load_file(store, file) == 1) loaded = true;
  if (folder != nullptr && X509_STORE_load_path(store, folder) == 1) loaded = true;
  curl_easy_cleanup(easy);
  if (!loaded) {
    throw std::runtime_error("http client: the system's certificate authorities are missing");
  }
}

// A line break inside a value would end the header line and begin another. Tabs and bytes from
// 0x80 up are accepted; the unsigned cast keeps the latter from looking like control characters.
bool is_valid_header_value(std::string_view value) {
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// What the callbacks of one exchange share.
struct Transfer {
  const std::function<bool(int)>& on_status;
  const std::function<bool(std::string_view)>& on_chunk;
  int block_status = 0;  // status line of the header block being read
  bool block_has_location = false;
  bool redirected = false;  // the answer is a redirect, to be followed
  bool status_reported = false;
  // Set when one of the caller's callbacks refuses to go on, to tell that apart from a broken
  // connection.
  bool stopped = false;

  // False makes the calling libcurl callback return 0, which ends the transfer.
  bool report(int status) {
    status_reported = true;
    if (!on_status(status)) stopped = true;
    return !stopped;
  }
};

int parse_status_line(std::string_view line) {
  // "HTTP/1.1 200 OK"
  std::size_t space = line.find(' ');
  // Three characters must follow the space: in "HTTP/1.1 200" the space is at 8 and the length is
  // 12, just enough. An unreadable line gives 0.
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  int status = 0;
  for (char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

// The name must be given in lower case with its colon. A header with a blank value does not count,
// so an empty "Location:" makes no redirect.
bool is_header_with_value(std::string_view header_line, std::string_view name) {
  if (header_line.size() <= name.size() || ascii_lower(header_line.substr(0, name.size())) != name) {
    return false;
  }
  return header_line.substr(name.size()).find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// libcurl calls this once per header line, and one exchange can bring several blocks, such as a
// 100 before the 200. The status is held until the blank line that ends a block, because a
// location header may still follow it. Returning anything but the line's length ends the transfer.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (transfer.status_reported || transfer.redirected) return line.size();  // trailers
  if (line.substr(0, 5) == "HTTP/") {
    // A new block starts afresh, so a location from an interim answer is not carried into the
    // final one.
    transfer.block_status = parse_status_line(line);
    transfer.block_has_location = false;
  } else if (line == "\r\n" || line == "\n") {
    int status = transfer.block_status;
    if (status >= 100 && status < 200) return line.size();  // interim
    transfer.redirected = is_redirect_status(status) && transfer.block_has_location;
    if (!transfer.redirected && !transfer.report(status)) return 0;
  } else if (is_header_with_value(line, "location:")) {
    transfer.block_has_location = true;
  }
  return line.size();
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view chunk(data, size * count);
  if (transfer.redirected) return chunk.size();  // a redirect's own body is not wanted
  // The caller hears the status before the first piece of the body, even if no blank line has
  // reported it.
  if (!transfer.status_reported && !transfer.report(transfer.block_status)) return 0;
  if (!transfer.on_chunk(chunk)) {
    transfer.stopped = true;
    return 0;
  }
  return chunk.size();
}

struct UrlHandleFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleFree>;

// The address handed to libcurl in its parts, so that libcurl reads no address text of
// its own; nothing when libcurl refuses a part.
UrlHandle url_parts(const Url& url) {
  // The address must have a host, since it is read without a test. With flags 0 libcurl does not
  // encode the parts, so they must come in already encoded.
  UrlHandle handle(curl_url());
  if (!handle) return nullptr;
  auto set = [&](CURLUPart part, const std::string& value) {
    return curl_url_set(handle.get(), part, value.c_str(), 0) == CURLUE_OK;
  };
  bool complete = set(CURLUPART_SCHEME, url.scheme) && set(CURLUPART_HOST, *url.host) &&
                  (!url.port || set(CURLUPART_PORT, std::to_string(*url.port))) &&
                  set(CURLUPART_PATH, url.path) &&
                  (!url.query || url.query->empty() || set(CURLUPART_QUERY, *url.query));
  return complete ? std::move(handle) : nullptr;
}

curl_slist* header_list(const HttpHeaders& headers) {
  curl_slist* list = curl_slist_append(nullptr, "accept: */*");
  // A name without a value removes the header that libcurl would add for larger bodies, and with
  // it the wait for a 100 answer.
  list = curl_slist_append(list, "Expect:");
  for (const auto& [name, value] : headers) {
    list = curl_slist_append(list, (name + ": " + value).c_str());
  }
  return list;
}

StreamEnd ending(CURLcode result, const Transfer& transfer) {
  // The order matters. A timeout before any status is no answer rather than a stall, and a refusal
  // by the caller reaches libcurl as a write error, which would otherwise pass for a broken
  // connection.
  if (!transfer.status_reported) return StreamEnd::no_answer;
  if (transfer.stopped) return StreamEnd::stopped;
  if (result == CURLE_OK) return StreamEnd::complete;
  return result == CURLE_OPERATION_TIMEDOUT ? StreamEnd::stalled : StreamEnd::broken_off;
}

}  // namespace

// libcurl keeps a connection with the easy handle that made it, and sharing one
// connection cache between threads is not safe in libcurl; so idle handles wait in a pool
// and any thread takes the last one used, with its live connections. DNS answers and TLS
// sessions are shared between all handles.
struct HttpClient::Shared {
  CURLSH* share = nullptr;
  // One mutex for each kind of shared data, indexed by libcurl's own number for it.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  X509_STORE* authorities = X509_STORE_new();
  std::mutex pool_mutex;
  std::vector<CURL*> idle_handles;

  ~Shared() {
    // The handles go first, because libcurl refuses to free a share that is still attached to one.
    for (CURL* easy : idle_handles) curl_easy_cleanup(easy);
    if (share != nullptr) curl_share_cleanup(share);
    X509_STORE_free(authorities);
  }

  // A handle, idle or new; nothing when libcurl cannot make one.
  CURL* take_handle() {
    CURL* easy = nullptr;
    {
      // The lock covers the pool only; making a new handle happens outside it.
      std::lock_guard lock(pool_mutex);
      if (!idle_handles.empty()) {
        easy = idle_handles.back();
        idle_handles.pop_back();
      }
    }
    return easy != nullptr ? easy : curl_easy_init();
  }

  // The handle still carries the options of its last exchange; the next exchange resets them
  // before use.
  void give_back(CURL* easy) {
    std::lock_guard lock(pool_mutex);
    idle_handles.push_back(easy);
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Shared*>(user)->locks.at(data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Shared*>(user)->locks.at(data).unlock();
  }

  // Every connection verifies against the one store of trusted authorities.
  static CURLcode use_authorities(CURL*, void* ssl_context, void* user) {
    // This call adds a reference, so freeing a connection's context leaves the shared store alive.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_context),
                            static_cast<Shared*>(user)->authorities);
    return CURLE_OK;
  }

  CURLcode exchange(CURL* easy, const HttpHop& hop, Transfer& transfer, const HttpClientOptions& options);
};

// One request and its answer on the handle, without following a redirect.
CURLcode HttpClient::Shared::exchange(CURL* easy, const HttpHop& hop, Transfer& transfer,
                                      const HttpClientOptions& options) {
  UrlHandle address = url_parts(hop.address);
  if (!address) return CURLE_URL_MALFORMAT;
  curl_slist* headers = header_list(hop.headers);
  // The proxy is chosen again for each hop, since a redirect from http to https can change it.
  std::string proxy = options.proxies.proxy_for(serialize_url(hop.address));

  curl_easy_reset(easy);  // keeps its live connections
  curl_easy_setopt(easy, CURLOPT_SHARE, share);
  // libcurl must not use signals for its timeouts in a program with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CURLU, address.get());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, std::string(identity::user_agent).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
  // A transfer below 1 byte per second for the whole stall time ends as timed out. There is no
  // limit on the total time, so a long download may go on while data arrives.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, stall_bytes_per_second);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_time.count()));
  curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, idle_connection_seconds);
  // An empty text turns proxies off and also keeps libcurl from reading the environment itself, so
  // only the given settings apply.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, options.proxies.no_proxy.c_str());
  // Otherwise the proxy's answer to CONNECT would reach on_header and be reported as the server's
  // status.
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // The store is the client's own, loaded once: libcurl loads none per connection.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Shared::use_authorities);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

  if (hop.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
  } else if (hop.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (hop.method != "GET" || hop.body) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  const std::string& body = hop.body ? *hop.body : std::string();
  // A POST without a body still sets an empty one; otherwise libcurl would try to read the data
  // from its read callback.
  if (hop.body || hop.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // libcurl keeps only the pointer, so body must live until the transfer is over. The size set
    // before it lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  }

  CURLcode result = curl_easy_perform(easy);
  // An exchange that succeeded without the callbacks seeing a complete header block still gets its
  // status reported.
  if (result == CURLE_OK && !transfer.status_reported && !transfer.redirected) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.report(static_cast<int>(status));
  }
  // The handle goes back to the pool, so it must not keep pointers to the list and address that
  // are freed here.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
  curl_slist_free_all(headers);
  return result;
}

bool is_http_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Spaces, colons and line breaks are not in the set, so a method or header name cannot spill
    // into the rest of its line: "GET" passes, "GE T" does not.
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

ProxySettings ProxySettings::from(const EnvironmentLookup& environment) {
  return {first_set(environment, "http_proxy", "HTTP_PROXY"),
          first_set(environment, "https_proxy", "HTTPS_PROXY"),
          first_set(environment, "all_proxy", "ALL_PROXY"),
          first_set(environment, "no_proxy", "NO_PROXY")};
}

// The proxy of the address's own scheme goes first and the general one fills in. An empty result
// means a direct connection.
std::string ProxySettings::proxy_for(std::string_view url) const {
  std::optional<Url> parsed = parse_url(url);
  std::string_view scheme = parsed ? std::string_view(parsed->scheme) : std::string_view();
  if (scheme == "https" && !https_proxy.empty()) return https_proxy;
  if (scheme == "http" && !http_proxy.empty()) return http_proxy;
  return all_proxy;
}

HttpClient::HttpClient(HttpClientOptions options)
    : shared_(std::make_unique<Shared>()), options_(std::move(options)) {
  // libcurl must be started before the first handle is made, which loading the authorities does.
  // If a later step throws, the already built shared state frees what exists so far.
  init_curl_once();
  if (shared_->authorities == nullptr)
    throw std::runtime_error("http client: no certificate store");
  add_system_authorities(shared_->authorities);
  // These certificates are added to the system's authorities and do not replace them.
  if (!options_.extra_ca_file.empty())
    add_certificates(shared_->authorities, options_.extra_ca_file);
  shared_->share = curl_share_init();
  if (shared_->share == nullptr) throw std::runtime_error("http client: no connection share");
  // The lock functions are in place before any data is shared, since handles on different threads
  // use that data at the same time.
  curl_share_setopt(shared_->share, CURLSHOPT_LOCKFUNC, &Shared::lock);
  curl_share_setopt(shared_->share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
  curl_share_setopt(shared_->share, CURLSHOPT_USERDATA, shared_.get());
  for (curl_lock_data data : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION}) {
    if (curl_share_setopt(shared_->share, CURLSHOPT_SHARE, data) != CURLSHE_OK) {
      throw std::runtime_error("http client: libcurl cannot share TLS sessions");
    }
  }
}

// Defined here because the unique_ptr needs the complete Shared type to delete it.
HttpClient::~HttpClient() = default;

StreamEnd HttpClient::stream(const HttpRequest& request,
                             const std::function<bool(int status)>& on_status,
                             const std::function<bool(std::string_view chunk)>& on_chunk) {
  std::optional<Url> address = fetch_address(request.url);
  if (!address || !is_http_token(request.method)) return StreamEnd::no_answer;
  // The checks come before a handle is taken, so these early returns have nothing to give back.
  for (const auto& [name, value] : request.headers) {
    if (!is_http_token(name) || !is_valid_header_value(value)) return StreamEnd::no_answer;
  }
  CURL* easy = shared_->take_handle();
  if (easy == nullptr) return StreamEnd::no_answer;

  HttpHop hop{*address, request.method, request.body, request.headers};
  StreamEnd end = StreamEnd::no_answer;
  for (int redirects = 0;; ++redirects) {
    // A fresh Transfer for each hop, so the flags of a redirect do not carry over to the next
    // answer.
    Transfer transfer{on_status, on_chunk};
    CURLcode result = shared_->exchange(easy, hop, transfer, options_);
    if (!transfer.redirected) {
      end = ending(result, transfer);
      break;
    }
    char* location = nullptr;
    // libcurl gives the target as an absolute address. The text belongs to the handle and must be
    // used before the next exchange.
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    std::optional<HttpHop> next;
    // Ten redirects are followed, which makes at most eleven requests; one more redirect ends
    // without an answer.
    if (result == CURLE_OK && redirects < max_redirects && location != nullptr) {
      // The first address is passed along with the current hop, and an empty result ends the
      // chain.
      next = redirected(hop, transfer.block_status, location, *address);
    }
    if (!next) break;  // no answer
    hop = std::move(*next);
  }
  shared_->give_back(easy);
  return end;
}

std::optional<HttpAnswer> HttpClient::fetch(const HttpRequest& request) {
  HttpAnswer answer;
  StreamEnd end = stream(
      request,
      [&](int status) {
        answer.status = status;
        return true;
      },
      [&](std::string_view chunk) {
        // The body never grows past the limit, so this subtraction cannot wrap, as adding the two
        // sizes could. Refusing the piece ends the stream as stopped.
        if (chunk.size() > answer_body_limit - answer.body.size()) return false;
        answer.body += chunk;
        return true;
      });
  // A stalled answer is dropped even though its status arrived. One that broke off or went over
  // the limit is returned with what was received and marked incomplete.
  if (end == StreamEnd::no_answer || end == StreamEnd::stalled) return std::nullopt;
  answer.body_complete = end == StreamEnd::complete;
  return answer;
}

}  // namespace tavi
