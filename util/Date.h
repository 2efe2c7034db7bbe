// Dates in the style that a vault has chosen. The styles are numbered as in SQL Server's CONVERT.
#pragma once

#include "framework/Platform.h"

#include <string>

// The local date and time.
[[nodiscard]] DATE gfNow();

// False, with the text left alone, for the date 0.
bool goFormatDate(std::wstring& text, DATE date, unsigned style);

// Today in the style of the named vault, with "_" for "/" so that it can stand in a file name.
[[nodiscard]] std::wstring goTodayForVault(const std::wstring& vaultName);
