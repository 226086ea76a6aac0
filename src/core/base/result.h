#pragma once

#include "base/hub_error.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace tavi {

struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

// A value or the HubError that stopped it.
template <class T>
class [[nodiscard]] Result {
public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(HubError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const HubError& error() const& { return std::get<1>(state_); }
  HubError&& error() && { return std::get<1>(std::move(state_)); }

private:
  std::variant<T, HubError> state_;
};

using Status = Result<Unit>;
inline Status success() { return Unit{}; }

}  // namespace tavi
