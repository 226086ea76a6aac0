#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavi {

// SHA-256 fed piece by piece (OpenSSL underneath).
class Sha256 {
public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  Digest finish();

  static Digest of(std::string_view bytes);

private:
  struct Context;
  std::unique_ptr<Context> context_;
};

std::string lower_hex(const Sha256::Digest& digest);

// Bytes from the operating system's cryptographically secure source.
std::string secure_random_bytes(std::size_t count);

}  // namespace tavi
