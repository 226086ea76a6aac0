// Prints the time of one page_asset_resolve of index.html and of the largest picture.
#include "packed_ui.h"
#include "page/page_asset.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Resolves the address 200 times and returns the time at index 100 in sorted order. Neither the
// check for an empty response nor storing the result falls between the two clock readings.
double median_microseconds(const tavi::EmbeddedAssets& assets, const std::string& address) {
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    auto start = std::chrono::steady_clock::now();
    tavi::AssetResponse response = tavi::page_asset_resolve(assets, address);
    auto end = std::chrono::steady_clock::now();
    // An empty response ends the program, so an address that yields no bytes cannot pass as a fast
    // result.
    if (response.bytes.empty()) std::abort();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // Only the middle element has to be in its sorted place, so a full sort is not needed.
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

bool is_picture(std::string_view key) {
  return key.ends_with(".png") || key.ends_with(".jpg") || key.ends_with(".webp");
}

}  // namespace

int main() {
  tavi::EmbeddedAssets assets(tavi::packed_ui_files());
  const tavi::PackedFile* largest = nullptr;
  for (const tavi::PackedFile& file : assets.files()) {
    // The strict comparison keeps the first of several pictures of equal size.
    if (is_picture(file.key) && (largest == nullptr || file.size > largest->size)) largest = &file;
  }
  std::string origin(tavi::asset_origin);
  std::printf("page_asset_resolve /index.html: %.1f us (median of 200)\n",
              median_microseconds(assets, origin + "/index.html"));
  // Without a picture among the packed files, only the index page is reported.
  if (largest != nullptr) {
    // The key is a view with no promised terminating zero, so its length is passed along, as the
    // int that printf expects.
    std::printf("page_asset_resolve %.*s (%zu bytes): %.1f us (median of 200)\n",
                static_cast<int>(largest->key.size()), largest->key.data(), largest->size,
                median_microseconds(assets, origin + std::string(largest->key)));
  }
}
