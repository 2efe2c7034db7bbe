// Values as they come from a vault, a card or the CAD application, and the names they become in a path. Both
// the add-in and the convert template must give these.
#pragma once

#include <utility>

inline constexpr std::pair<const wchar_t*, const wchar_t*> oPathNameCases[] = {
    {L"Rev A", L"Rev A"},
    {L"v1.2", L"v1.2"},
    {L"..", L"__"},
    {L".", L"_"},
    {L"../../../x", L"......x"},
    {L"Approved/Released", L"ApprovedReleased"},
    {LR"(a\b)", L"ab"},
    {L"C:", L"C"},
    {LR"(C:\x)", L"Cx"},
    {LR"(\\srv\x)", L"srvx"},
    {L"<>*?|\":", L""},
    {L"CON", L"_CON"},
    {L"nul", L"_nul"},
    {L"Aux.txt", L"_Aux.txt"},
    {L"prn.tar.gz", L"_prn.tar.gz"},
    {L"COM1", L"_COM1"},
    {L"lpt9.pdf", L"_lpt9.pdf"},
    {L"NUL .pdf", L"_NUL .pdf"},
    {L"COM0", L"_COM0"},
    {L"lpt0.txt", L"_lpt0.txt"},
    {L"COM\u00B9", L"_COM\u00B9"},
    {L"Lpt\u00B3.pdf", L"_Lpt\u00B3.pdf"},
    {L"COM\u2074", L"COM\u2074"},
    {L"CONIN$", L"_CONIN$"},
    {L"conout$.log", L"_conout$.log"},
    {L"CONOUT", L"CONOUT"},
    {L"LPT10", L"LPT10"},
    {L"CONSOLE", L"CONSOLE"},
    {L"x.con", L"x.con"},
    {L"CON.", L"CON_"},
    {L"a.", L"a_"},
    {L"a. .", L"a___"},
    {L"a ", L"a_"},
    {L" ", L"_"},
    {L" a", L" a"},
    {L"\tA\x1F\r\nB\x7F", L"AB\x7F"},
    {L"\u0416 \u65E5.", L"\u0416 \u65E5_"},
    {L"", L""},
};

// Paths that filling has joined from harmless values, and what becomes of each of their names.
inline constexpr std::pair<const wchar_t*, const wchar_t*> oJoinedPathCases[] = {
    {LR"(C:\Vault\P\NUL.pdf)", LR"(C:\Vault\P\_NUL.pdf)"},
    {L"C:\\Vault\\COM\u00B9.pdf", L"C:\\Vault\\_COM\u00B9.pdf"},
    {LR"(C:\Vault\CONOUT$.pdf)", LR"(C:\Vault\_CONOUT$.pdf)"},
    {LR"(C:\Vault\conin$\lpt0 .x\f.pdf)", LR"(C:\Vault\_conin$\_lpt0 .x\f.pdf)"},
    {LR"(C:\Vault\A.\B \C. .pdf)", LR"(C:\Vault\A_\B_\C. .pdf)"},
    {LR"(C:\Vault\..\Out\.\f.pdf)", LR"(C:\Vault\..\Out\.\f.pdf)"},
    {LR"(C:\Vault\COM10\CONSOLE.pdf)", LR"(C:\Vault\COM10\CONSOLE.pdf)"},
    {LR"(\\srv.\aux\aux\f.pdf)", LR"(\\srv.\aux\_aux\f.pdf)"},
    {LR"(\\.\C:\Logs\PRN)", LR"(\\.\C:\Logs\_PRN)"},
    {LR"(Logs\NUL\)", LR"(Logs\_NUL\)"},
    {L"C:/Vault/nul/x.", L"C:/Vault/_nul/x_"},
    {LR"(Logs/NUL\aux.)", LR"(Logs/_NUL\aux_)"},
    {L"//srv/aux/aux/f.pdf", L"//srv/aux/_aux/f.pdf"},
    {L"", L""},
};
