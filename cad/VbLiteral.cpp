#include "cad/VbLiteral.h"

#include "util/SettingsLight.h"
#include "util/Text.h"

#include <array>

namespace
{
// The macro file is written in the system's ANSI code page, which may lack a letter of Latin-1: it would arrive
// as a question mark, which in a path is a wildcard.
bool gbMacroFileKeeps(wchar_t character)
{
    static const std::array<bool, 0x100> kept = [] {
        std::array<bool, 0x100> table{};
        for (size_t latin1 = 0; latin1 < table.size(); ++latin1)
            table[latin1] = gbCodePageKeeps(CP_ACP, static_cast<wchar_t>(latin1));
        return table;
    }();
    return character < kept.size() && kept[character];
}

// Writes literals and ChrW terms joined by ampersands.
class ExpressionWriter
{
public:
    enum class State
    {
        Empty,
        InLiteral,
        AfterTerm,
    };

    explicit ExpressionWriter(State state) : meState(state) {}

    void mvWrite(std::wstring_view text, LineBreaks lineBreaks)
    {
        for (size_t index = 0; index < text.size(); ++index)
        {
            const wchar_t character = text[index];
            if (lineBreaks == LineBreaks::AsLineFeed && text.substr(index).starts_with(L"\r\n"))
            {
                mvOpenLiteral();
                moText += L"\"+vbLf+\"";
                ++index;
            }
            else if (mbNeedsTerm(character))
                mvWriteTerm(character);
            else
            {
                mvOpenLiteral();
                moText.append(character == L'"' ? 2 : 1, character);
            }
        }
    }

    void mvOpenLiteral()
    {
        if (meState != State::InLiteral)
            moText += meState == State::AfterTerm ? L" & \"" : L"\"";
        meState = State::InLiteral;
    }

    void mvCloseLiteral()
    {
        if (meState == State::InLiteral)
            moText += L'"';
    }

    // All on one line: the macro's lines are broken once it is whole, where its own text is known too.
    void mvWriteTerm(wchar_t character)
    {
        mvCloseLiteral();
        if (meState != State::Empty)
            moText += L" & ";
        moText += goFormat(L"ChrW(%d)", character);
        meState = State::AfterTerm;
    }

    std::wstring moText;

private:
    bool mbNeedsTerm(wchar_t character) const
    {
        const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
        return control || character > miHighestPlain || (character > 0x7F && !gbMacroFileKeeps(character));
    }

    State meState;
    wchar_t miHighestPlain = gbNewUnicodeSupport() ? 127 : 255;
};

std::wstring goDateText(DATE date)
{
    _bstr_t text;
    return SUCCEEDED(VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, text.GetAddress())) ? goText(text)
                                                                                       : L"Invalid DateTime";
}
} // namespace

bool gbNewUnicodeSupport()
{
    static const bool on = goUserSettings().miDwordOr(L"NewUnicodeSupport", 1) != 0;
    return on;
}

bool gbCodePageKeeps(UINT codePage, wchar_t character)
{
    const std::wstring_view text(&character, 1);
    bool kept = false;
    static_cast<void>(glGuard([&] { kept = goDecode(goEncode(text, codePage), codePage) == text; }));
    return kept;
}

std::wstring goQuoteVbLiteral(std::wstring_view text)
{
    ExpressionWriter writer(ExpressionWriter::State::Empty);
    if (text.empty())
        writer.mvOpenLiteral();
    writer.mvWrite(text, LineBreaks::Exact);
    writer.mvCloseLiteral();
    return writer.moText;
}

std::wstring goEscapeInVbLiteral(std::wstring_view text, LineBreaks lineBreaks)
{
    ExpressionWriter writer(ExpressionWriter::State::InLiteral);
    writer.mvWrite(text, lineBreaks);
    writer.mvOpenLiteral();
    return writer.moText;
}

std::wstring goEscapeAsTerm(wchar_t character)
{
    ExpressionWriter writer(ExpressionWriter::State::InLiteral);
    writer.mvWriteTerm(character);
    writer.mvOpenLiteral();
    return writer.moText;
}

std::wstring goVariantToText(const Variant& value)
{
    switch (value.vt)
    {
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_BSTR:
        return value.moAsText();
    case VT_R4:
    case VT_R8:
        return goFormatFixed(value.mfAsDouble(), 6);
    case VT_DATE:
        return goDateText(value.date);
    case VT_BOOL:
        return value.mbAsBool() ? L"True" : L"False";
    default:
        return {};
    }
}
