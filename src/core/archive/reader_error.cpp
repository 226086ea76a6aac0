#include "archive/reader_error.h"

namespace tavi {

HubError reader_error(zip_error_t* error) { return HubError(zip_error_strerror(error)); }

namespace {

HubError described(zip_error_t& error) {
  HubError failure = reader_error(&error);
  zip_error_fini(&error);
  return failure;
}

}  // namespace

HubError reader_error(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  return described(error);
}

HubError reader_error(int code, int system_code) {
  zip_error_t error;
  zip_error_init(&error);
  zip_error_set(&error, code, system_code);
  return described(error);
}

}  // namespace tavi
