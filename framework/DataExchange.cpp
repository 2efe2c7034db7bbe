#include "framework/DataExchange.h"

#include "framework/Controls.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
std::wstring goWithoutBlanks(std::wstring text)
{
    std::erase_if(text, iswspace);
    return text;
}

std::wstring goPrint(const wchar_t* format, double number)
{
    wchar_t text[DBL_MAX_10_EXP + 64] = {};
    _snwprintf(text, std::size(text) - 1, format, number);
    return text;
}

// Nothing unless the text is a number, followed by the unit or by nothing.
std::optional<double> goParse(const std::wstring& text, const std::wstring& unit, double limit)
{
    wchar_t* end = nullptr;
    const double number = wcstod(text.c_str(), &end);
    const std::wstring rest = goWithoutBlanks(end);
    const bool valid = end != text.c_str() && (rest.empty() || rest == unit) && std::abs(number) <= limit;
    return valid ? std::optional(number) : std::nullopt;
}

double gfReadNumber(Window dialog, int id, const std::wstring& unit, double limit)
{
    const auto number = goParse(dialog.moItem(id).moGetText(), unit, limit);
    if (!number)
        throw DataExchange::Refusal{id, L"Please enter a number."};
    return *number;
}
} // namespace

void DataExchange::mvCheck(int id, bool& checked) const
{
    if (mbIsReading())
        checked = IsDlgButtonChecked(moDialog, id) == BST_CHECKED;
    else
        CheckDlgButton(moDialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void DataExchange::mvCheck(int id, int& checked) const
{
    bool state = checked != 0;
    mvCheck(id, state);
    checked = mbIsReading() ? state : checked;
}

void DataExchange::mvText(int id, std::wstring& text, size_t maxLength) const
{
    if (!mbIsReading())
        return moDialog.moItem(id).mvSetText(text);

    std::wstring entered = moDialog.moItem(id).moGetText();
    mzRefuseIfLonger(id, entered, maxLength);
    text = std::move(entered);
}

void DataExchange::mvRadio(const std::vector<std::pair<int, int>>& buttons, int& value) const
{
    for (const auto& [id, meaning] : buttons)
    {
        bool checked = value == meaning;
        mvCheck(id, checked);
        value = checked ? meaning : value;
    }
}

void DataExchange::mvCombo(int id, int& value) const
{
    const ComboBox combo = moDialog.moItem(id);
    if (mbIsReading())
        value = combo.moSelectedData().value_or(value);
    else
        combo.mvSelect(combo.miFindData(value));
}

void DataExchange::mvNumber(int id, int& number) const
{
    if (!mbIsReading())
        return moDialog.moItem(id).mvSetText(std::to_wstring(number));

    const auto entered = goParse(moDialog.moItem(id).moGetText(), {}, INT_MAX);
    if (!entered || *entered != std::trunc(*entered))
        throw Refusal{id, L"Please enter an integer."};
    number = static_cast<int>(*entered);
}

void DataExchange::mvNumber(int id, float& number) const
{
    if (mbIsReading())
        number = static_cast<float>(gfReadNumber(moDialog, id, {}, FLT_MAX));
    else
        moDialog.moItem(id).mvSetText(goPrint(L"%.7g", number));
}

void DataExchange::mvNumber(int id, double& number, const wchar_t* format) const
{
    const std::wstring shown = goPrint(format, number);
    if (!mbIsReading())
        return moDialog.moItem(id).mvSetText(shown);

    // What the user has not touched keeps the digits that the format does not show.
    if (moDialog.moItem(id).moGetText() != shown)
        number = gfReadNumber(moDialog, id, shown.substr(shown.find(L' ') + 1), DBL_MAX);
}

void DataExchange::mzRefuseIfLonger(int id, const std::wstring& text, size_t maxLength)
{
    if (text.size() > maxLength)
        throw Refusal{id, L"Please enter no more than " + std::to_wstring(maxLength) + L" characters."};
}

void DataExchange::mzRefuseControlCharacters(int id, const std::wstring& text, std::wstring_view field)
{
    if (std::ranges::any_of(text, [](wchar_t character) { return character < L' '; }))
        throw Refusal{id, L"The " + std::wstring(field) +
                              L" may not hold a tab, a line break or any other control character."};
}
