// Moves values between a dialog's fields and its controls. One list of calls serves both directions.
#pragma once

#include "framework/Window.h"

#include <vector>

class DataExchange
{
public:
    enum class Direction
    {
        ToControls,
        FromControls,
    };

    // Thrown to refuse what the user entered. An empty message has been shown already.
    struct Refusal
    {
        int miControl;
        std::wstring moMessage;
        UINT miStyle = MB_OK | MB_ICONEXCLAMATION;
        std::wstring moCaption = {};
    };

    DataExchange(Window dialog, Direction direction) : moDialog(dialog), meDirection(direction) {}

    [[nodiscard]] bool mbIsReading() const { return meDirection == Direction::FromControls; }

    void mvCheck(int id, bool& checked) const;
    void mvCheck(int id, int& checked) const;
    void mvText(int id, std::wstring& text, size_t maxLength = std::wstring::npos) const;

    // Each button with the value that it stands for. A value without a button checks none and is kept.
    void mvRadio(const std::vector<std::pair<int, int>>& buttons, int& value) const;

    // The value is an item's data. A value without an item selects none and is kept.
    void mvCombo(int id, int& value) const;

    void mvNumber(int id, int& number) const;
    void mvNumber(int id, float& number) const;

    // Shown by a printf format, whose text after the number is a unit that the user may leave out.
    void mvNumber(int id, double& number, const wchar_t* format) const;

    static void mzRefuseIfLonger(int id, const std::wstring& text, size_t maxLength);

    // For a file or folder name, or a pattern of one: Windows makes no name that holds a control character.
    // The field is named as the user knows it, in the middle of a sentence.
    static void mzRefuseControlCharacters(int id, const std::wstring& text, std::wstring_view field);

private:
    Window moDialog;
    Direction meDirection;
};
