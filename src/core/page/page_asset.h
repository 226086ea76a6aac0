#pragma once

#include "page/embedded_assets.h"

#include <string>
#include <string_view>

namespace tavi {

// The origin under which both page views load the packed files.
inline constexpr std::string_view asset_scheme = "tavi";
inline constexpr std::string_view asset_origin = "tavi://localhost";

struct AssetResponse {
  int status = 200;
  std::string bytes;
  std::string content_type;
};

// Answers a request of either page view with one packed file.
AssetResponse page_asset_resolve(const EmbeddedAssets& assets, std::string_view address);

// Percent-decodes; byte sequences that are not UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// Pictures, fonts and sounds by their bytes, text kinds by the path's extension.
std::string content_type_for(std::string_view bytes, std::string_view path);

}  // namespace tavi
