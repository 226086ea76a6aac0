// Prints one of the scripts the hub injects into its pages, for the page tests:
//   page_script shim | splash
#include "page/page_scripts.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  std::string_view which = argc > 1 ? argv[1] : "";
  std::string_view script;
  if (which == "shim") {
    script = tavi::page_shim_script();
  } else if (which == "splash") {
    script = tavi::splash_mark_script();
  } else {
    std::fputs("usage: page_script shim | splash\n", stderr);
    return 2;
  }
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
