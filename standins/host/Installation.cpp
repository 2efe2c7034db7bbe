#include "standins/host/Installation.h"

#include "framework/Module.h"
#include "framework/ScopeExit.h"
#include "res/Resource.h"
#include "util/Path.h"
#include "util/SettingsLight.h"

namespace host
{
std::wstring goBuiltPath(std::wstring_view name)
{
    return goJoinPath(goFolderOf(goGetModulePath()), name);
}

void gvInstall()
{
    ComPtr<ITypeLib> library;
    glCheck(LoadTypeLibEx(goBuiltPath(LR"(ledra\KovHost.tlb)").c_str(), REGKIND_REGISTER, library.mpPut()));

    Registry product(HKEY_LOCAL_MACHINE, goProductKey, KEY_WRITE, true);
    product.mbWriteString(L"Location", goBuiltPath(L"ledra"));
    glCheck(HRESULT_FROM_WIN32(product.mlGetLastError()));
}

ComPtr<IKovAddIn5> goLoadAddIn()
{
    const HMODULE library = LoadLibraryW(goBuiltPath(goAddInFile).c_str());
    gvCheckWin32(library != nullptr);
    const ScopeExit unload([&] { FreeLibrary(library); });

    const FARPROC registerServer = GetProcAddress(library, "DllRegisterServer");
    gvCheckWin32(registerServer != nullptr);
    glCheck(static_cast<HRESULT>(registerServer()));

    CLSID id{};
    ComPtr<IKovAddIn5> addIn;
    glCheck(CLSIDFromProgID(L"QVTaskAddIn.QVTaskAddIn", &id));
    glCheck(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(addIn.mpPut())));
    return addIn;
}

std::wstring goGetBuiltInMacro(TaskType type)
{
    const int id = type == TaskType::Convert ? IDR_CONVERT_MACRO
                   : type == TaskType::Print ? IDR_PRINT_MACRO
                                             : IDR_GENERAL_MACRO;
    return goDecode(goLoadResource(L"Script", id, GetModuleHandleW(goAddInFile)));
}
} // namespace host
