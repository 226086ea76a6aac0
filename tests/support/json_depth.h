#pragma once

// The nesting depths every reader of outside JSON is tried at.
#include "base/strict_json.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace tavi::nesting {

// The deepest text a reader takes, one level more, and far beyond.
inline auto depths() { return ::testing::Values(max_json_depth, max_json_depth + 1, std::size_t{1'000'000}); }

inline bool within_bound(std::size_t depth) { return depth <= max_json_depth; }

// A JSON value of that many nested arrays, the innermost empty: [[[]]] for 3.
inline std::string arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

inline std::string name(const ::testing::TestParamInfo<std::size_t>& info) {
  return "Depth" + std::to_string(info.param);
}

}  // namespace tavi::nesting
