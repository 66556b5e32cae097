#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

enum class LegendGroup { Pause, Letter, Symbol };

// One legend key: its base legend and its shifted legend. A base legend of nullopt is read from
// the backslash holder's caption whenever base legends are written.
struct LegendRow {
  std::string_view control;
  LegendGroup group;
  std::optional<std::string_view> base;
  std::string_view shifted;
};

// The 48 legend keys in keyboard order, which is the order the updates write them in.
inline constexpr std::size_t kLegendKeyCount = 48;
std::span<const LegendRow> LegendTable();
