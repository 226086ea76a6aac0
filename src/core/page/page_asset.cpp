/*
 * Maps a page address to one packed file and names its content type. page_asset_resolve cuts the
 * address down to a path, decodes it and tries several keys in turn. The type comes from the
 * leading bytes when they are recognised, otherwise from an extension.
 */
#include "page/page_asset.h"

#include "url/url_encoding.h"
#include "utf8.h"

#include <array>
#include <optional>

namespace tavi {
namespace {

bool starts_with_bytes(std::string_view bytes, std::string_view prefix, std::size_t at = 0) {
  return bytes.size() >= at + prefix.size() && bytes.substr(at, prefix.size()) == prefix;
}

std::optional<std::string> type_from_bytes(std::string_view b) {
  using namespace std::string_view_literals;
  if (starts_with_bytes(b, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with_bytes(b, "\xff\xd8\xff"sv)) return "image/jpeg";
  if (starts_with_bytes(b, "GIF8"sv)) return "image/gif";
  // A RIFF file carries its length in bytes 4 to 7, so the format name is looked for at offset 8.
  if (starts_with_bytes(b, "RIFF"sv) && starts_with_bytes(b, "WEBP"sv, 8)) return "image/webp";
  if (starts_with_bytes(b, "wOF2"sv)) return "font/woff2";
  if (starts_with_bytes(b, "wOFF"sv)) return "font/woff";
  if (starts_with_bytes(b, "ID3"sv)) return "audio/mpeg";
  // An MPEG audio frame starts with eleven set bits: 0xff and the top three of the next byte. 0xfb
  // passes, as 0xfb & 0xe0 is 0xe0; 0xd8 gives 0xc0 and does not.
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xff &&
      (static_cast<unsigned char>(b[1]) & 0xe0) == 0xe0) {
    return "audio/mpeg";
  }
  return std::nullopt;
}

std::optional<std::string> type_from_extension(std::string_view path) {
  struct Kind {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr std::array kinds{
      Kind{".html", "text/html"},        Kind{".js", "text/javascript"},
      Kind{".css", "text/css"},          Kind{".svg", "image/svg+xml"},
      Kind{".json", "application/json"}, Kind{".png", "image/png"},
      Kind{".jpg", "image/jpeg"},        Kind{".webp", "image/webp"},
      Kind{".woff2", "font/woff2"},      Kind{".mp3", "audio/mpeg"},
  };
  for (const Kind& kind : kinds) {
    if (path.ends_with(kind.extension)) return std::string(kind.type);
  }
  return std::nullopt;
}

std::string_view path_of(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  if (!address.starts_with(asset_origin)) return {};
  address.remove_prefix(asset_origin.size());
  if (address.ends_with('/')) address.remove_suffix(1);
  return address;
}

}  // namespace

std::string percent_decode_lossy(std::string_view text) {
  return utf8_lossy(url_encoding::decode(text));
}

std::string content_type_for(std::string_view bytes, std::string_view path) {
  // Bytes win over the name: PNG data under "a.jpg" is "image/png".
  if (auto type = type_from_bytes(bytes)) return *type;
  if (auto type = type_from_extension(path)) return *type;
  return "application/octet-stream";
}

AssetResponse page_asset_resolve(const EmbeddedAssets& assets, std::string_view address) {
  std::string path = percent_decode_lossy(path_of(address));
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // "about" tries "/about", "/about.html", "/about/index.html" and then "/index.html". An unknown
  // path is thus answered with the start page and status 200; 404 remains for when that page
  // cannot be had either.
  const std::array<std::string, 4> candidates{"/" + path, "/" + path + ".html",
                                              "/" + path + "/index.html", "/index.html"};
  for (const std::string& key : candidates) {
    if (auto bytes = assets.get(key)) {
      // A path without a known extension takes the kind of the file that answered.
      std::string type = content_type_for(*bytes, type_from_extension(path) ? path : key);
      return {200, std::move(*bytes), std::move(type)};
    }
  }
  return {404, {}, "text/plain"};
}

}  // namespace tavi
