// A bundle's moduleinfo.json: the trailing-comma removal and the module reader.
#include "plugins/module_info.h"
#include "utf8.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<tavi::ModuleInfo> module = tavi::read_module_info(text);
  // A module that the reader accepts must have a name.
  if (module && module->name.empty()) std::abort();
  if (tavi::is_valid_utf8(text)) {
    std::string dropped = tavi::drop_trailing_commas(text);
    // Dropping commas can only shorten the text and must not cut a character in two. Input that
    // was not UTF-8 to begin with is left out, as its result need not be either.
    if (dropped.size() > text.size() || !tavi::is_valid_utf8(dropped)) std::abort();
  }
  return 0;
}
