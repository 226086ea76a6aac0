/*
 * Keeps secrets in the desktop's Secret Service through blocking libsecret calls. Reading, writing
 * and removing pass the same schema and the same service and user attributes, so all three address
 * the same item. A failure is taken from the GError rather than from the return value. What is
 * read back passes is_storable_secret before a caller sees it.
 */
#include "secret_store.h"

#include "glib_linux.h"

#include <libsecret/secret.h>

#include <memory>

namespace tavi::platform {
namespace {

// Items carry two attributes: the service and the user they belong to.
SecretSchema make_credential_schema() {
  // Zero-filling leaves a null name after the two attributes, which is how libsecret finds the end
  // of the list.
  SecretSchema schema{};
  schema.name = "com.tavilab.hub.Credential";
  // With SECRET_SCHEMA_NONE the schema's name takes part in matching, so changing the name would
  // hide items stored earlier.
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

const SecretSchema credential_schema = make_credential_schema();

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// The Secret Service through libsecret, one item per (service, user).
class SecretServiceStore final : public SecretStore {
 public:
  OsResult<std::optional<std::string>> read(const std::string& service,
                                            const std::string& user) override {
    GError* error = nullptr;
    // The attribute list is variadic: pairs of name and C string, closed by a null pointer that
    // must stay last.
    std::unique_ptr<SecretValue, SecretValueUnref> value(
        secret_password_lookup_binary_sync(&credential_schema, nullptr, &error, "service",
                                           service.c_str(), "user", user.c_str(), nullptr));
    if (error) return glib_error(*GErrorPtr(error));
    // A null value without an error means that no item matched.
    if (!value) return std::optional<std::string>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string secret(bytes, length);
    if (!is_storable_secret(secret)) return std::optional<std::string>();
    return std::optional<std::string>(std::move(secret));
  }

  OsStatus write(const std::string& service, const std::string& user,
                 const std::string& secret) override {
    // The explicit length spares libsecret a search for a terminating zero.
    std::unique_ptr<SecretValue, SecretValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    const std::string label = user + "." + service;
    GError* error = nullptr;
    secret_password_store_binary_sync(&credential_schema, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                      value.get(), nullptr, &error, "service", service.c_str(),
                                      "user", user.c_str(), nullptr);
    if (error) return glib_error(*GErrorPtr(error));
    return Done{};
  }

  OsStatus remove(const std::string& service, const std::string& user) override {
    GError* error = nullptr;
    // The returned boolean is also false when nothing matched, so only the error decides, and
    // removing an absent item succeeds.
    secret_password_clear_sync(&credential_schema, nullptr, &error, "service", service.c_str(),
                               "user", user.c_str(), nullptr);
    if (error) return glib_error(*GErrorPtr(error));
    return Done{};
  }
};

}  // namespace

SecretStore& system_secret_store() {
  static SecretServiceStore store;
  return store;
}

}  // namespace tavi::platform
