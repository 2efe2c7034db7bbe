#include "util/MakerLibraries.h"

#include "util/SettingsLight.h"

namespace
{
constexpr const wchar_t* oMakerLibraries[] = {L"Phrasebook.dll", L"Smudgepad.dll"};

// Left alone, the loader raises a structured exception, which no catch block of ours would see and which
// would end the host.
FARPROC WINAPI gvRaiseLoadFailure(unsigned notification, DelayLoadInfo*)
{
    gvRaise(HRESULT_FROM_WIN32(notification == dliFailLoadLib ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND));
}
} // namespace

FARPROC WINAPI gvLoadMakerDll(unsigned notification, DelayLoadInfo* info)
{
    if (notification != dliNotePreLoadLibrary)
        return nullptr;

    for (const wchar_t* name : oMakerLibraries)
    {
        if (gbEqualNoCase(goDecode(info->szDll), name))
        {
            const std::wstring path = SettingsLight().moGetFolder(SettingsLight::Folder::Product) + name;
            return reinterpret_cast<FARPROC>(LoadLibraryW(path.c_str()));
        }
    }
    return nullptr;
}

PfnDliHook __pfnDliNotifyHook2 = gvLoadMakerDll;
PfnDliHook __pfnDliFailureHook2 = gvRaiseLoadFailure;
