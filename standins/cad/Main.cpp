// qorvapp.exe. With /Register it installs itself; otherwise it serves until its window is closed.
#include "framework/Registrar.h"
#include "framework/ScopeExit.h"
#include "standins/cad/Application.h"
#include "standins/common/RegisteredInterfaces.h"
#include "util/Path.h"

namespace
{
// The replacements have to be in place before mvRegister, which fills them into the script from
// the resource. The type library is registered last, under the same path of this program.
void gvRegister()
{
    const std::wstring path = goGetModulePath();
    Registrar registrar;
    registrar.mvAddReplacement("MODULE", path);
    registrar.mvAddReplacement("FOLDER", goFolderOf(path));
    registrar.mvAddReplacement("CLSID", goGuidText(CLSID_QorvappApplication));
    registrar.mvRegister(goLoadResource(L"REGISTRY", 1));
    glCheck(RegisterTypeLib(goLoadOwnTypeLibrary(), goBstr(path), nullptr));
}

// Closing this window is what ends the program: its destruction posts the quit message that stops
// the loop in gvServe. It is created without WS_VISIBLE, so it does not show by itself.
HWND ghCreateMainWindow()
{
    WNDCLASSW type{};
    type.lpszClassName = L"QorvappFrame";
    type.lpfnWndProc = [](HWND window, UINT message, WPARAM first, LPARAM second) {
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcW(window, message, first, second);
    };
    RegisterClassW(&type);
    return CreateWindowW(type.lpszClassName, L"Qorvane 2025", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                         nullptr, nullptr, nullptr);
}

// Every interface whose objects the application hands out: each of sdk/Qorvapp.idl but the events, and those
// of COM's own that it answers for. An interface added there belongs here too.
const IID oHandedOut[] = {
    __uuidof(IQorvapp),
    __uuidof(IMacroApplication),
    __uuidof(IAppFrame),
    __uuidof(IModelDocument),
    __uuidof(IModelDocumentExtension),
    __uuidof(IModelView),
    __uuidof(INamedObject),
    __uuidof(IConfigurationManager),
    __uuidof(IFlatPatternFolder),
    __uuidof(IFeatureManager),
    __uuidof(IAssemblyComponent),
    __uuidof(IViewItem),
    __uuidof(IDrawingView),
    __uuidof(ISheet),
    __uuidof(IDocumentSpecification),
    __uuidof(IExportPdfData),
    __uuidof(IMbd3DPdfData),
    __uuidof(IPageSetup),
    IID_IDispatch,
    IID_IConnectionPointContainer,
    IID_IConnectionPoint,
};

// The window exists before the first pass through the scenario, and the application is entered in
// the table of running objects only once it is complete, since clients may call it from then on.
void gvServe(std::wstring_view commandLine)
{
    const RegisteredInterfaces registered(oHandedOut);
    cad::Scenario& scenario = cad::Scenario::mzGet();
    scenario.mhMainWindow = ghCreateMainWindow();
    glCheck(scenario.mlPass(L"Start", std::wstring(commandLine)));

    const auto application = goCreate<cad::Application>(commandLine.ends_with(L"Ledra"));
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> moniker;
    // The setting is used as a format for the process number: by default, process 1234 gets the
    // name Qorvane_PID_1234.
    const std::wstring name =
        goFormat(scenario.moSetting(L"moniker", L"Qorvane_PID_%d").c_str(), GetCurrentProcessId());
    glCheck(GetRunningObjectTable(0, table.mpPut()));
    glCheck(CreateItemMoniker(nullptr, name.c_str(), moniker.mpPut()));

    DWORD entry = 0;
    // Set up before Register so that each way out, an exception too, takes the entry back. It is
    // declared after table and so runs while table still holds its pointer.
    const ScopeExit revoke([&] { table->Revoke(entry); });
    // Any success code but S_OK skips the entry: the program then serves without being found in
    // the table. The flag makes the table hold a strong reference.
    if (scenario.mlPass(L"Register", name) == S_OK)
        glCheck(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, application->mpInner(), moniker, &entry));

    // Ends on the quit message, which gives 0, and on an error, which gives -1. Calls from other
    // processes also arrive through this loop.
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
        DispatchMessageW(&message);
    scenario.mvNote(L"Ended");
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Makes this a single-threaded apartment, which is why gvServe has to keep dispatching
    // messages.
    CoInitialize(nullptr);
    const std::wstring_view commandLine = GetCommandLineW();
    // The exit code is 0 for success and 1 for a failure.
    return FAILED(glGuard([&] { commandLine.ends_with(L"/Register") ? gvRegister() : gvServe(commandLine); }));
}
