#include "standins/common/Program.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Image.h"

namespace
{
std::wstring goClassesValue(const std::wstring& key, const wchar_t* name = nullptr)
{
    return Registry(HKEY_CLASSES_ROOT, key).moStringOrEmpty(name);
}

// A file's version resource, read as the file's properties read it.
class VersionResource
{
public:
    explicit VersionResource(const std::wstring& path)
    {
        DWORD ignored = 0;
        moBlock.resize(GetFileVersionInfoSizeW(path.c_str(), &ignored));
        gvCheckWin32(!moBlock.empty() && GetFileVersionInfoW(path.c_str(), 0, moBlock.size(), moBlock.data()));
    }

    [[nodiscard]] const VS_FIXEDFILEINFO& moFixed() const
    {
        return *static_cast<VS_FIXEDFILEINFO*>(mpValue(L"\\"));
    }

    // In the first language that the resource names; empty when it lacks the value.
    [[nodiscard]] std::wstring moText(const wchar_t* name) const
    {
        const auto* language = static_cast<const WORD*>(mpValue(L"\\VarFileInfo\\Translation"));
        UINT length = 0;
        void* text = nullptr;
        const std::wstring path = goFormat(L"\\StringFileInfo\\%04x%04x\\%s", language[0], language[1], name);
        if (!VerQueryValueW(moBlock.data(), path.c_str(), &text, &length) || length == 0)
            return {};
        return std::wstring(static_cast<const wchar_t*>(text), length - 1);
    }

private:
    [[nodiscard]] void* mpValue(const wchar_t* path) const
    {
        void* value = nullptr;
        UINT length = 0;
        gvCheckWin32(VerQueryValueW(moBlock.data(), path, &value, &length) && length > 0);
        return value;
    }

    std::vector<std::byte> moBlock;
};
} // namespace

// All of this works on a machine without the maker's libraries.
class LibraryTest : public MachineTest
{
protected:
    LibraryTest() { goKey(HKEY_LOCAL_MACHINE, goProductKey).mbDelete(L"Location"); }
};

TEST_F(LibraryTest, NeedsOnlyWindowsAndExportsOnlyItsNineNames)
{
    const auto addIn = host::goLoadAddIn();
    const Image image(GetModuleHandleW(host::goAddInFile));

    EXPECT_THAT(image.moExports(),
                UnorderedElementsAre("DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                     "DllUnregisterServer", "_ZN10CDPIHelperaSERKS_", HasSubstr("getDPI_OS"),
                                     HasSubstr("getSystemDPI"), HasSubstr("getToolbarButtonSizeExp"),
                                     HasSubstr("getToolbarButtonSizeQV")));
    for (const std::string& name : image.moImportedLibraries())
        EXPECT_TRUE(gbIsUnder(goGetModulePath(GetModuleHandleA(name.c_str())), LR"(C:\Windows)")) << name;
}

TEST_F(LibraryTest, LoadsDescribesItselfAndUnloads)
{
    const LCID locale = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    SetThreadLocale(locale);
    auto addIn = host::goLoadAddIn();
    EXPECT_EQ(GetThreadLocale(), locale);

    const auto manager = goCreate<host::CmdManager>();
    AddInInfo info{};
    ASSERT_EQ(addIn->mlGetAddInInfo(&info, nullptr, manager), S_OK);
    EXPECT_EQ(goText(info.moName), L"Qorvane Task Add-in");
    EXPECT_EQ(goText(info.moDescription),
              L"Add-in used to run custom Qorvane macros\r\nVersion 33, SP4, Build 2");
    EXPECT_THAT((std::vector{info.miVersion, info.miRequiredHostMajor, info.miRequiredHostMinor}),
                ElementsAre(33040002, 33, 0));
    EXPECT_THAT(manager->moHooks,
                ElementsAre(Pair(40, 0), Pair(41, 0), Pair(42, 0), Pair(44, 0), Pair(45, 0), Pair(43, 0)));

    _bstr_t typeName;
    goGet(goQuery<IDispatch>(addIn), &IDispatch::GetTypeInfo, 0, 0)
        ->GetDocumentation(MEMBERID_NIL, typeName.GetAddress(), nullptr, nullptr, nullptr);
    EXPECT_EQ(goText(typeName), L"IQVTaskAddIn");

    const FARPROC canUnload = GetProcAddress(GetModuleHandleW(host::goAddInFile), "DllCanUnloadNow");
    EXPECT_EQ(static_cast<HRESULT>(canUnload()), S_FALSE);
    addIn.mvReset();
    EXPECT_EQ(static_cast<HRESULT>(canUnload()), S_OK);
    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(GetModuleHandleW(host::goAddInFile), nullptr);
}

// What an administrator reads in the file's properties names the build that the host is told of.
TEST_F(LibraryTest, ItsVersionResourceSaysWhichBuildItIs)
{
    AddInInfo info{};
    ASSERT_EQ(host::goLoadAddIn()->mlGetAddInInfo(&info, nullptr, goCreate<host::CmdManager>()), S_OK);
    const _bstr_t name(info.moName, false);
    const int major = info.miVersion / 1'000'000;
    const int minor = info.miVersion / 10'000 % 100;
    const int build = info.miVersion % 10'000;

    const VersionResource resource(host::goBuiltPath(host::goAddInFile));
    const VS_FIXEDFILEINFO& fixed = resource.moFixed();
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DLL));
    const std::vector<DWORD> version = {MAKELONG(minor, major), MAKELONG(0, build)};
    EXPECT_EQ((std::vector{fixed.dwFileVersionMS, fixed.dwFileVersionLS}), version);
    EXPECT_EQ((std::vector{fixed.dwProductVersionMS, fixed.dwProductVersionLS}), version);

    const std::wstring text = goFormat(L"%d.%d.%d", major, minor, build);
    const std::pair<const wchar_t*, std::wstring> texts[] = {
        {L"FileVersion", text},
        {L"ProductVersion", text},
        {L"FileDescription", goText(name)},
        {L"ProductName", L"QVTaskAddIn"},
        {L"InternalName", L"QVTaskAddIn"},
        {L"OriginalFilename", host::goAddInFile},
    };
    for (const auto& [field, value] : texts)
        EXPECT_EQ(resource.moText(field), value) << field;
}

TEST_F(LibraryTest, TheSystemsOwnToolsRegisterCreateAndUnregisterIt)
{
    const std::wstring library = host::goBuiltPath(host::goAddInFile);
    const auto canCreate = [&] {
        gvWriteFile(moScratch(L"create.vbs"), "On Error Resume Next\r\n"
                                              "Set addIn = CreateObject(\"QVTaskAddIn.QVTaskAddIn\")\r\n"
                                              "If Err.Number = 0 Then WScript.Quit 7\r\n");
        return giRunProgram(L"cscript //nologo " + moScratch(L"create.vbs")) == 7;
    };

    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(giRunProgram(L"regsvr32 /s \"" + library + L'"'), 0u);
    const std::wstring classKey = LR"(CLSID\)" + goClassesValue(LR"(QVTaskAddIn.QVTaskAddIn.1\CLSID)");
    EXPECT_EQ(goClassesValue(classKey + LR"(\InprocServer32)"), library);
    EXPECT_EQ(goClassesValue(classKey + LR"(\InprocServer32)", L"ThreadingModel"), L"Both");
    EXPECT_THAT(goClassesValue(classKey, L"AppID"), SizeIs(38));
    EXPECT_TRUE(canCreate());

    ASSERT_EQ(giRunProgram(L"regsvr32 /s /u \"" + library + L'"'), 0u);
    for (const std::wstring& key : Texts{classKey, L"QVTaskAddIn.QVTaskAddIn", L"QVTaskAddIn.QVTaskAddIn.1"})
        EXPECT_FALSE(Registry(HKEY_CLASSES_ROOT, key));
    EXPECT_TRUE(Registry(HKEY_CLASSES_ROOT, L"CLSID"));
    EXPECT_FALSE(canCreate());
}

TEST_F(LibraryTest, ARunFailsCleanlyWithoutTheStringLibrary)
{
    const auto vault = goCreate<host::Vault>(moScratch(L"Vault"));
    const auto instance = goCreate<host::TaskInstance>(host::Variables{{L"__script", L""}});
    EXPECT_EQ(host::Command(HookRunTask, vault->mpUnknown(), instance).mlSendTo(host::goLoadAddIn()),
              HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(instance->miStatus, TaskStatus::Failed);
}
