// Puts a task's custom STL quality into the CAD application's user settings, for as long as it exists.
//
// No macro can set these two values: the application takes them from the registry alone.
#pragma once

#include "sdk/Kov.h"
#include "util/Registry.h"

class StlExportOverride
{
public:
    // Raises, with nothing changed, when the task's values cannot be read.
    explicit StlExportOverride(IKovTaskInstance* instance);
    StlExportOverride(const StlExportOverride&) = delete;
    StlExportOverride& operator=(const StlExportOverride&) = delete;
    ~StlExportOverride();

private:
    Registry moSettings;
    std::vector<std::pair<const wchar_t*, std::optional<Registry::Value>>> moOriginals;
};
