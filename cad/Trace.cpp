#include "cad/Trace.h"

#include "framework/Module.h"
#include "util/Path.h"
#include "util/SettingsLight.h"

const std::wstring& goGetTraceFilePath()
{
    static const std::wstring path = goMachineSettings().moStringOrEmpty(L"QVManagerTrace");
    return path;
}

void gvWriteTraceLine(const std::wstring& message)
{
    static const std::wstring host = goFileNameOf(goGetModulePath(nullptr));

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::wstring line = goFormat(L"[%04d-%02d-%02d %02d:%02d:%02d] %s\t%s\t\n", now.wYear, now.wMonth,
                                       now.wDay, now.wHour, now.wMinute, now.wSecond, host, message);
    gbAppendToFile(goGetTraceFilePath(),
                   {reinterpret_cast<const char*>(line.data()), line.size() * sizeof(wchar_t)});
}
