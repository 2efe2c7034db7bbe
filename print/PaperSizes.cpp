#include "print/PaperSizes.h"

#include "vault/TaskVariable.h"

namespace
{
// Bit c + 1 for the code c. The vertical sizes and a size of the user's own have no printer of their own.
constexpr unsigned iUnlistedCodes = 0x3005;

constexpr PaperSize oPapers[] = {
    {PaperCode::Default, L"Default"},
    {PaperCode::A, L"A"},
    {PaperCode::AVertical, L"AVertical"},
    {PaperCode::B, L"B"},
    {PaperCode::C, L"C"},
    {PaperCode::D, L"D"},
    {PaperCode::E, L"E"},
    {PaperCode::A0, L"A0"},
    {PaperCode::A1, L"A1"},
    {PaperCode::A2, L"A2"},
    {PaperCode::A3, L"A3"},
    {PaperCode::A4, L"A4"},
    {PaperCode::A4Vertical, L"A4Vertical"},
    {PaperCode::UserDefined, L"User Defined"},
};

constexpr std::pair<PaperCode, const wchar_t*> oPrinterKeys[] = {
    {PaperCode::Default, TaskVariable::PrinterForDefault},
    {PaperCode::A, TaskVariable::PrinterForA},
    {PaperCode::B, TaskVariable::PrinterForB},
    {PaperCode::C, TaskVariable::PrinterForC},
    {PaperCode::D, TaskVariable::PrinterForD},
    {PaperCode::E, TaskVariable::PrinterForE},
    {PaperCode::A0, TaskVariable::PrinterForA0},
    {PaperCode::A1, TaskVariable::PrinterForA1},
    {PaperCode::A2, TaskVariable::PrinterForA2},
    {PaperCode::A3, TaskVariable::PrinterForA3},
    {PaperCode::A4, TaskVariable::PrinterForA4},
};
} // namespace

std::span<const PaperSize> goPaperTable()
{
    return oPapers;
}

bool gbIsListedPaper(PaperCode code)
{
    const int bit = static_cast<int>(code) + 1;
    return bit < 0 || bit > 13 || !(iUnlistedCodes & (1u << bit));
}

std::wstring goPaperSizeKey(PaperCode code)
{
    for (const auto& [listed, key] : oPrinterKeys)
    {
        if (listed == code)
            return key;
    }
    return {};
}
