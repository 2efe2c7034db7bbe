// The versions of the CAD application that Windows Installer knows on this computer.
#pragma once

#include <map>
#include <string>

// The display name of each year.
[[nodiscard]] std::map<int, std::wstring> goListInstalledVersions();
