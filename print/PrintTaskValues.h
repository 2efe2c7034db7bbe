// Reading a task instance the way the print prompt does: every failure gives the reader's default.
#pragma once

#include "sdk/Kov.h"
#include "util/Str.h"

// The default also for an empty value and one that is no number.
[[nodiscard]] int giGetTaskInt(const wchar_t* name, IKovTaskInstance* instance, int fallback);

// Empty when the value cannot be read or is no text.
[[nodiscard]] Str goGetTaskString(const wchar_t* name, IKovTaskInstance* instance);
