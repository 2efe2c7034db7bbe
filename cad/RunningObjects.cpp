#include "cad/RunningObjects.h"

#include "cad/CadProcess.h"
#include "cad/Trace.h"
#include "framework/ComPtr.h"
#include "util/SettingsLight.h"
#include "util/Wait.h"

using namespace std::chrono_literals;

namespace
{
constexpr int iAttempts = 120;

std::wstring goMonikerName(DWORD processId)
{
    static const bool old = goMachineSettings().miDwordOr(L"UseOldMoniker", 1) != 0;
    return goFormat(old ? L"Qorvane_PID_%d" : L"Qorvane_LaunchComplete_PID_%d", processId);
}

ComPtr<IUnknown> goFindRunningObject(const std::wstring& name)
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> moniker;
    ComPtr<IUnknown> object;
    if (SUCCEEDED(GetRunningObjectTable(0, table.mpPut())) &&
        SUCCEEDED(CreateItemMoniker(nullptr, name.c_str(), moniker.mpPut())))
        table->GetObject(moniker, object.mpPut());
    return object;
}
} // namespace

HRESULT glGetAppFromROT(DWORD processId, IQorvapp** application) noexcept
{
    if (!application)
        return E_POINTER;
    *application = nullptr;

    return glGuard([&] {
        const std::wstring name = goMonikerName(processId);
        gvTrace(L"Using moniker %s", name);

        const CadProcess process = CadProcess::mzOpen(processId);
        for (int attempt = 0; attempt < iAttempts && !gbWait(1s, process.mhGet()); ++attempt)
        {
            if (const auto object = goFindRunningObject(name))
                return object->QueryInterface(IID_PPV_ARGS(application));
        }
        return S_FALSE;
    });
}
