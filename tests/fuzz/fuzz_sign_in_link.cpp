// A tavihub: link from the command line: the URL parser and the sign-in code it carries.
#include "service/web_sign_in.h"
#include "url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<tavi::Url> link = tavi::parse_url(std::string_view(reinterpret_cast<const char*>(data), size));
  if (link) tavi::sign_in_code(*link);
  return 0;
}
