// The paper sizes of a drawing sheet, and the task variable that names the printer of each.
#pragma once

#include <span>
#include <string>

enum class PaperCode : int
{
    Default = -1,
    A = 0,
    AVertical = 1,
    B = 2,
    C = 3,
    D = 4,
    E = 5,
    A0 = 6,
    A1 = 7,
    A2 = 8,
    A3 = 9,
    A4 = 10,
    A4Vertical = 11,
    UserDefined = 12,
};

struct PaperSize
{
    PaperCode meCode;
    const wchar_t* mpName;
};

// Every code, in the order of the lists.
[[nodiscard]] std::span<const PaperSize> goPaperTable();

// Whether a list offers the code. The print macro gives the others the printer of a listed size.
[[nodiscard]] bool gbIsListedPaper(PaperCode code);

// The variable of the code's printer; empty for a code that has none.
[[nodiscard]] std::wstring goPaperSizeKey(PaperCode code);
