// The check every table of an enum's names makes: it lists the values in order from 0,
// each once, so that a value is its own index into it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace softkey {

// For a static_assert beside the table's lookups: entries swapped, or one left out before
// the last, then fail the build instead of giving a value another's name. (One left out at
// the end is for a test to find, which checks the table's size.)
template <class Entry, std::size_t N, class Enum>
constexpr bool ListsInOrder(const std::array<Entry, N>& table, Enum Entry::*value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].*value) != i) {
            return false;
        }
    }
    return true;
}

// The value of the entry whose field equals key (a name, an extension), or nothing.
template <class Entry, std::size_t N, class Enum, class Field, class Key>
constexpr std::optional<Enum> FindInTable(const std::array<Entry, N>& table, Enum Entry::*value, Field Entry::*field,
                                          const Key& key)
{
    for (const Entry& entry : table) {
        if (key == entry.*field) {
            return entry.*value;
        }
    }
    return std::nullopt;
}

} // namespace softkey
