// The shell's list of small icons, which the whole process shares. Every index is -1 on failure.
#pragma once

#include "framework/UserHandles.h"

#include <commctrl.h>

#include <string>

[[nodiscard]] HIMAGELIST ghGetSystemImages();

// By the name alone; the disk is not touched.
[[nodiscard]] int giSystemImageOfFile(const std::wstring& name);
[[nodiscard]] int giSystemImageOfFolder(const std::wstring& path);

// An icon of the icon library, added to the list the first time that it is asked for.
[[nodiscard]] int giSystemImageOfIcon(int id);
[[nodiscard]] int giSystemImageOfPng(const wchar_t* name);
