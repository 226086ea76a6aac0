// The address of a page-view request resolved against the packed page files.
#include "packed_ui.h"
#include "page/page_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tavi::EmbeddedAssets assets(tavi::packed_ui_files());
  tavi::page_asset_resolve(assets, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
