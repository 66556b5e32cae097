#pragma once

#include <optional>
#include <string_view>

// What a screen reader should say for a legend a key shows: a letter by its capital, a digit as
// itself, a symbol by its name ("&&", the push button's spelling of "&", is "Ampersand").
// Nothing for a legend this keyboard never shows.
std::optional<std::string_view> SpokenLegend(std::string_view legend);
