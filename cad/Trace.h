// The trace log, which the machine's administrator switches on by naming a file in the registry.
#pragma once

#include "framework/ComError.h"
#include "util/Text.h"

// Read once per process; empty when tracing is off.
[[nodiscard]] const std::wstring& goGetTraceFilePath();

void gvWriteTraceLine(const std::wstring& message);

// A line that cannot be written is dropped.
template <class... Arguments>
void gvTrace(const wchar_t* format, const Arguments&... arguments) noexcept
{
    glGuard([&] {
        if (!goGetTraceFilePath().empty())
            gvWriteTraceLine(goFormat(format, arguments...));
    });
}
