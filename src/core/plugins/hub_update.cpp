/*
 * Looks for a newer release of the hub, then downloads, checks and starts its installer.
 * install_hub_update() runs check_hub_update() itself, so it acts on a fresh answer and not on one
 * the page held. The address and digest are settled before anything is downloaded, and the
 * installer starts only after its digest matches. Progress goes to the page under two phases,
 * "download" and then "install".
 */
#include "plugins/hub_update.h"

#include "base/digest.h"
#include "base/identity.h"
#include "base/json_members.h"
#include "base/messages.h"
#include "folder_job/folder_ops.h"
#include "folders.h"
#include "plugins/download.h"
#include "plugins/version_order.h"
#include "plugins/work_folders.h"
#include "url/url.h"

namespace tavi {
namespace fs = std::filesystem;
namespace {

using nlohmann::json;

constexpr std::string_view installer_arguments = "/P /UPDATE /R";
constexpr std::int64_t last_download_percent = 99;
constexpr std::int64_t install_percent = 100;

// member_or_null lets a missing member fail the type checks, so an incomplete release counts as
// not offered. An equal version is not offered either.
bool is_offered(const json& release) {
  const json& url = member_or_null(release, "url");
  const json& version = member_or_null(release, "version");
  return url.is_string() && url.get_ref<const std::string&>().starts_with("https://") && version.is_string() &&
         compare_versions(version.get_ref<const std::string&>(), identity::version) > 0;
}

}  // namespace

Result<json> check_hub_update(PluginServices& services) {
  Result<json> answer = services.api.request("GET", "/hub");
  if (!answer) return std::move(answer).error();
  const json& release = member_or_null(*answer, "win");
  if (!release.is_object() || !is_offered(release)) return json();
  return release;
}

std::string sanitize_version(std::string_view version) {
  std::string kept;
  for (char c : version) {
    // The result becomes part of a file name, so separators must not survive: "1.2/../3-b" gives
    // "1.2..3b".
    if (c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) kept += c;
  }
  return kept;
}

std::optional<std::string> site_package_address(std::string_view address, std::string_view site_host) {
  std::optional<Url> url = parse_url(address);
  if (!url || url->scheme != "https") return std::nullopt;
  const std::string host = ascii_lower(url->host.value_or(""));
  // The character before the suffix must be a dot. For the site "example.com", "dl.example.com"
  // passes, while "notexample.com" has a 't' there and is refused.
  bool on_site = host == site_host || (host.size() > site_host.size() && host.ends_with(site_host) &&
                                       host[host.size() - site_host.size() - 1] == '.');
  if (!on_site) return std::nullopt;
  // Gives back the address as parsed, so what is fetched is what was checked, not the raw text.
  return serialize_url(*url);
}

void emit_hub_progress(PluginServices& services, std::string_view phase, std::int64_t pct) {
  services.emit_to_page("hubProgress", json{{"pct", pct}, {"phase", phase}});
}

void exit_soon(PluginServices& services) {
  // The callback holds its own copy of exit_app and does not use services when the timer fires.
  services.runtime.after(Seconds(0.4), [exit_app = services.exit_app] { exit_app(0); });
}

Result<json> install_hub_update(PluginServices& services) {
  Result<json> release = check_hub_update(services);
  if (!release) return std::move(release).error();
  if (release->is_null()) return HubError::with_code(std::string(messages::hub_current), "current");

  const json& setup = member_or_null(*release, "setup");
  const std::optional<std::string> address = site_package_address(text_member(setup, "url"), services.site_host);
  const std::string digest = text_member(setup, "sha256");
  // A release without a digest is refused here, since the download could not be checked.
  if (!address || digest.empty()) return HubError::with_code(messages::no_package(services.site_host), "no-pkg");
  const std::string file_name = "Tavilab-Hub-" + sanitize_version(text_member(*release, "version")) + "-setup.exe";
  // Used for progress only; a wrong size changes the percentages, not whether the download is
  // accepted.
  const std::int64_t size = progress_size(member_or_null(setup, "size"));

  const fs::path folder = platform::temporary_folder() / update_folder_name;
  remove_path(folder);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return HubError::from_io(error);
  const fs::path installer = folder / file_name;

  emit_hub_progress(services, "download", 0);
  PercentChanges percent;
  auto progress = [&](std::uint64_t received) {
    // Rounded down and held at 99, so 100 appears only with the "install" phase. For 1999 of 2000
    // bytes, 99.95 gives 99.
    std::int64_t pct = floored_percent(received, size, 100, last_download_percent);
    if (percent.changed_to(pct)) emit_hub_progress(services, "download", pct);
  };
  Result<std::string> downloaded = download_to_file(services.http, *address, installer, progress);
  if (!downloaded) return std::move(downloaded).error();
  // The file is removed on a mismatch, so a damaged installer does not stay in the folder.
  if (!digests_match(*downloaded, digest)) {
    fs::remove(installer, error);
    return HubError::with_code(std::string(messages::update_damaged), "sha256");
  }
  // Systems that start only executable files (pkexec) need the mark.
  fs::permissions(installer, fs::perms::owner_exec, fs::perm_options::add, error);

  emit_hub_progress(services, "install", install_percent);
  // Any error from starting is answered as "cancelled", and the hub keeps running, because
  // exit_soon() comes after this return.
  if (std::holds_alternative<platform::OsError>(services.start_installer(installer, std::string(installer_arguments)))) {
    return HubError::with_code(std::string(messages::update_cancelled), "cancelled");
  }
  exit_soon(services);
  return json();
}

}  // namespace tavi
