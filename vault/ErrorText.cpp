#include "vault/ErrorText.h"

#include "framework/ComCall.h"
#include "framework/ScopeExit.h"
#include "sdk/Kov.h"
#include "util/Text.h"

#include <algorithm>
#include <array>

namespace
{
struct ErrorRow
{
    ULONG mlCode;
    WORD miTextId;
    const wchar_t* mpEnglish;
};

constexpr ErrorRow oErrorTable[] = {
#include "vault/ErrorTable.inc"
};

// The host's codes whose texts are not simply one row of the table.
constexpr HRESULT E_KOV_SERVER_NOT_FOUND = 0x80040220;
constexpr HRESULT E_KOV_DATASOURCE_NOT_FOUND = 0x80040222;
constexpr HRESULT E_KOV_SQLSERVER_UNSUPPORTED_VERSION = 0x8004027C;
constexpr HRESULT E_KOV_GET_KOVFORMATROUTER = 0x8004027D;
constexpr HRESULT E_KOV_UNSUPPORTED_OS = 0x800402D3;

constexpr HRESULT lFirstInternetError = 0x80072EE0;
constexpr HRESULT lLastInternetError = 0x80072FA0;
constexpr HRESULT lFirstRevisionControlError = 0x80040432;
constexpr HRESULT lLastRevisionControlError = 0x800404C4;

std::wstring gvLookupText(WORD id, const wchar_t* english, const wchar_t* file = L"KovInterface",
                          const wchar_t* section = L"ErrorCodes")
{
    ComPtr<IKovStringService> service;
    _bstr_t text;
    const bool found = SUCCEEDED(CoCreateInstance(CLSID_KovStringService, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_PPV_ARGS(service.mpPut()))) &&
                       service->mlOpenFile(goBstr(L"Qorvane Ledra"), goBstr(file)) == S_OK &&
                       SUCCEEDED(service->mlGetText(id, goBstr(section), text.GetAddress())) &&
                       text.length() > 0;
    return found ? goText(text) : english;
}

std::wstring gvGetDatabaseErrorText(HRESULT code)
{
    const auto lookUp = [](WORD id, const wchar_t* english) {
        return gvLookupText(id, english, L"Database", L"Error Messages");
    };
    if (code == E_KOV_DATASOURCE_NOT_FOUND)
        return lookUp(209, L"The ODBC data source was not found.");
    return lookUp(207, L"The Qorvane Ledra Database Server cannot be found.\n"
                       L"Make Sure the service is installed and started.");
}

std::wstring goUnsupportedSqlServerText()
{
    return gvLookupText(183, L"The SQL Server version is not supported by Tavrin.") + L"\n\n" +
           gvLookupText(196, L"Supported versions:") + L"\n" + L"  SQL Server 2019 or later." + L"\n" +
           L"  For SQL Server 2019 Cumulative Update 22 or later.";
}

constexpr std::array<const wchar_t*, 2> gvGetMinimumOsList()
{
    return {L"Windows XP Service Pack 2", L"Windows Server 2003 Service Pack 1"};
}

std::wstring goUnsupportedSystemText()
{
    std::wstring text = gvLookupText(
        274, L"The operating system version is not supported\nThe following is the minimum requirement:");
    for (const wchar_t* name : gvGetMinimumOsList())
        text.append(L"\n").append(name);
    return text;
}

std::wstring gvGetInternetErrorText(WORD number)
{
    constexpr std::pair<WORD, const wchar_t*> texts[] = {
        {12007, L"The server name could not be resolved."},
        {12029, L"The attempt to connect to the server failed."},
        {12030, L"The connection with the server has been terminated."},
        {12031, L"The connection with the server has been reset."},
        {12163, L"The Internet connection has been lost"},
    };
    for (const auto& [known, text] : texts)
    {
        if (known == number)
            return text;
    }
    return goFormat(L"A WinINet error occured (code=%d).", number);
}

std::wstring goSystemErrorText(HRESULT code)
{
    wchar_t* buffer = nullptr;
    const ScopeExit freeBuffer([&] { LocalFree(buffer); });
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0)
    {
        const WORD number = _com_error::HRESULTToWCode(code);
        return number != 0 ? goFormat(L"IDispatch error #%d", number) : goFormat(L"Unknown error 0x%0lX", code);
    }

    std::wstring text(buffer, length);
    if (length > 1 && text.ends_with(L'\n'))
        text.resize(length - (text.ends_with(L"\r\n") ? 2 : 1));
    return text;
}

std::wstring goErrorText(HRESULT code)
{
    switch (code)
    {
    case E_KOV_SERVER_NOT_FOUND:
    case E_KOV_DATASOURCE_NOT_FOUND:
        return gvGetDatabaseErrorText(code);
    case E_KOV_SQLSERVER_UNSUPPORTED_VERSION:
        return goUnsupportedSqlServerText();
    case E_KOV_GET_KOVFORMATROUTER:
        return L"E_KOV_GET_KOVFORMATROUTER";
    case E_KOV_UNSUPPORTED_OS:
        return goUnsupportedSystemText();
    default:
        break;
    }

    const auto* row = std::ranges::find(oErrorTable, static_cast<ULONG>(code), &ErrorRow::mlCode);
    if (row != std::end(oErrorTable))
        return gvLookupText(row->miTextId, row->mpEnglish);
    if (code >= lFirstInternetError && code <= lLastInternetError)
        return gvGetInternetErrorText(LOWORD(code));
    if (code >= lFirstRevisionControlError && code <= lLastRevisionControlError)
        return goFormat(L"Archive server revision control error %d (0x0%X)", code - lFirstRevisionControlError,
                        code);
    return goSystemErrorText(code);
}
} // namespace

_bstr_t gvGetErrorText(HRESULT code)
{
    return goBstr(goErrorText(code));
}
