// Reading a task instance the way the print prompt does: every failure gives the reader's default.
#pragma once

#include "sdk/Kov.h"
#include "util/Str.h"

#include <optional>
#include <string_view>

// The default also for an empty value and one that is no number.
[[nodiscard]] int giGetTaskInt(const wchar_t* name, IKovTaskInstance* instance, int fallback);

// Empty when the value cannot be read or is no text.
[[nodiscard]] Str goGetTaskString(const wchar_t* name, IKovTaskInstance* instance);

// The whole text as a decimal number that a 32-bit integer holds, with an optional sign; nothing for anything
// else, a number too large included, so that no edit can hand on a wrapped or clamped value.
[[nodiscard]] std::optional<int> goReadInteger(std::wstring_view text);
