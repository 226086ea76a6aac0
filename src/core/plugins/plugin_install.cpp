/*
 * Installs and uninstalls one plug-in of the library. An install looks the id up in the assembled
 * library, turns the record into a checked download description, and then downloads, compares the
 * digest, unpacks and places the bundle, in that order, inside one work folder. A failing step
 * ends the chain with its own error, and the work folder is removed on success and failure alike.
 * Progress goes to the page as whole percents, with the download's share first and fixed marks
 * after it. An uninstall needs only a bundle id, so it can go on without the library.
 */
#include "plugins/plugin_install.h"

#include "archive/archive.h"
#include "base/blocking_step.h"
#include "base/build_config.h"
#include "base/json_members.h"
#include "base/messages.h"
#include "folder_job/folder_ops.h"
#include "plugins/bundle_identity.h"
#include "plugins/download.h"
#include "plugins/library.h"
#include "plugins/unpacked_bundle.h"
#include "plugins/work_folders.h"

namespace tavi {
namespace fs = std::filesystem;
namespace {

using nlohmann::json;

constexpr std::int64_t found_percent = 93;
constexpr std::int64_t placed_percent = 96;
constexpr std::int64_t done_percent = 100;
// The download's part of the 100. The three marks above are larger, so the later steps continue
// from where it ends.
constexpr double download_share = 90;

// What the catalog says about one plug-in's Windows VST3 download.
struct Download {
  std::string name;
  std::string url;
  std::string sha256;
  std::int64_t size;
  std::string bundle_id;
};

// Looks for the format, the address and the digest in turn, so the first one missing decides the
// error. The size serves the progress display only; the received file is not compared with it.
Result<Download> download_of(const json& record) {
  const std::string name = text_member(record, "name", "plugin");
  const json& info = member_or_null(member_or_null(record, "formats"), "vst3");
  if (!info.is_object()) return HubError::with_code(messages::not_for_windows(name), "no-win");
  const json& url = member_or_null(info, "url");
  if (!url.is_string()) return HubError(messages::no_download(name));
  const json& sha256 = member_or_null(info, "sha256");
  // Without a digest there would be nothing to compare the archive with, so the install stops
  // before any download.
  if (!sha256.is_string() || sha256.get_ref<const std::string&>().empty()) {
    return HubError::with_code(messages::digest_missing(name, build_config::support_address), "sha256");
  }
  return Download{name, url.get<std::string>(), sha256.get<std::string>(), progress_size(member_or_null(info, "size")),
                  product_bundle_id(record)};
}

Status download_and_place(PluginServices& services, const std::string& id, const Download& download,
                          const fs::path& work) {
  PercentChanges percent;
  auto progress = [&](std::uint64_t received) {
    std::int64_t pct = rounded_percent(received, download.size, download_share, static_cast<std::int64_t>(download_share));
    // An event goes out only when the whole percent changes, not for each piece received.
    if (percent.changed_to(pct)) emit_install_progress(services, id, pct);
  };
  const fs::path archive = work / "vst3.zip", unpacked = work / "vst3";
  Result<std::string> digest = download_to_file(services.http, download.url, archive, progress);
  if (!digest) return std::move(digest).error();
  // This must come before unpacking: an archive with another digest is never opened.
  if (!digests_match(*digest, download.sha256)) {
    return HubError::with_code(messages::download_damaged(download.name), "sha256");
  }
  if (Status unpacked_ok = run_blocking_step([&] { return extract_archive(archive, unpacked); }); !unpacked_ok) {
    return unpacked_ok;
  }
  std::optional<fs::path> bundle = find_unpacked_bundle(unpacked);
  if (!bundle) return HubError(std::string(messages::no_vst3_inside));
  emit_install_progress(services, id, found_percent);
  Status placed = run_blocking_step([&] { return place_bundle(*bundle, download.bundle_id, services.elevation); });
  if (placed) emit_install_progress(services, id, placed_percent);
  return placed;
}

}  // namespace

void emit_install_progress(PluginServices& services, const std::string& id, std::int64_t pct) {
  services.emit_to_page("progress", json{{"id", id}, {"pct", pct}});
}

Result<json> install_plugin(PluginServices& services, const std::string& id) {
  Result<json> library = assemble_library(services);
  if (!library) return std::move(library).error();
  std::optional<json> record = find_plugin(*library, id);
  if (!record) return HubError(std::string(messages::unknown_plugin));
  Result<Download> download = download_of(*record);
  if (!download) return std::move(download).error();

  emit_install_progress(services, id, 0);
  const fs::path work = new_work_folder_path();
  std::error_code error;
  fs::create_directories(work, error);
  if (error) return HubError::from_io(error);

  // The status is kept rather than returned at once, so that the work folder is also removed after
  // a failure.
  Status installed = download_and_place(services, id, *download, work);
  remove_path(work);
  if (!installed) return std::move(installed).error();
  emit_install_progress(services, id, done_percent);
  return json();
}

Result<json> uninstall_plugin(PluginServices& services, const std::string& id) {
  Result<json> library = assemble_library(services);
  // A library that cannot be assembled is no error here: the record stays empty and the bundle id
  // is worked out from the plug-in id instead.
  std::optional<json> record = library ? find_plugin(*library, id) : std::nullopt;
  const std::string bundle_id = record ? product_bundle_id(*record) : bundle_id_for(id);
  Result<std::uint64_t> count = run_blocking_step(
      [&] { return uninstall_bundles(bundle_id, services.elevation, services.move_to_trash); });
  if (!count) return std::move(count).error();
  return json(*count);
}

}  // namespace tavi
