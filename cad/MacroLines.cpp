#include "cad/MacroLines.h"

#include "util/Text.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace
{
constexpr size_t iMaxLines = MacroLimits::miContinuations + 1;

// The words that may stand before Const.
constexpr std::wstring_view oScopes[] = {L"Private", L"Public", L"Global"};

// A place between two characters where a line may be broken, by what the break adds on either side.
enum class Break
{
    None,
    InString,       // the literal closes with " & _ and opens again on the next line
    AfterAmpersand, // " & " between two terms is followed by _
    InComment,      // " _" goes on with the comment on the next line
};

std::wstring_view goEndOfPiece(Break kind)
{
    return kind == Break::InString ? L"\" & _" : kind == Break::AfterAmpersand ? L"_" : L" _";
}

std::wstring_view goStartOfPiece(Break kind)
{
    return kind == Break::InString ? L"\"" : L"";
}

struct Line
{
    std::wstring_view moText;
    std::wstring_view moBreak; // what ends it: CR, LF, CR LF or nothing
};

// As the language reads them, a line ends at a CR, an LF or both.
std::vector<Line> goLinesOf(std::wstring_view text)
{
    std::vector<Line> lines;
    while (!text.empty())
    {
        const size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
        const size_t breakLength = end == text.size() ? 0 : text.substr(end).starts_with(L"\r\n") ? 2 : 1;
        lines.push_back({text.substr(0, end), text.substr(end, breakLength)});
        text.remove_prefix(end + breakLength);
    }
    return lines;
}

bool gbIsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

bool gbContinues(std::wstring_view line)
{
    const size_t last = line.find_last_not_of(L" \t");
    return last != line.npos && last > 0 && line[last] == L'_' && gbIsBlank(line[last - 1]);
}

bool gbIsNameCharacter(wchar_t character)
{
    return character == L'_' || (character >= L'0' && character <= L'9') ||
           (character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z') ||
           character > 0x7F;
}

// How the language reads a character.
enum class Reading
{
    Code,
    String,
    Comment,
};

// Reads the lines of one statement far enough to know its strings and comments, which may go on through the
// continuations, and whether it declares constants.
class StatementReader
{
public:
    // Hands on each character of the line with how it is read, but the second half of a doubled quotation mark.
    template <class OnCharacter>
    void mvRead(std::wstring_view line, OnCharacter onCharacter)
    {
        mbInString = false;
        for (size_t index = 0; index < line.size(); ++index)
        {
            const wchar_t character = line[index];
            if (mbInCommentNow)
                onCharacter(index, Reading::Comment);
            else if (mbInString)
            {
                onCharacter(index, Reading::String);
                if (character == L'"' && index + 1 < line.size() && line[index + 1] == L'"')
                    ++index; // a quotation mark within the text, whose two halves stay together
                else if (character == L'"')
                    mbInString = false;
            }
            else
            {
                onCharacter(index, Reading::Code);
                mvReadCode(line, index);
            }
        }
    }

    // The break that may come before each character of the line.
    std::vector<Break> moBreaksIn(std::wstring_view line)
    {
        std::vector<Break> breaks(line.size(), Break::None);
        const auto mark = [&](size_t index, Break kind) {
            if (index > 0 && index < line.size())
                breaks[index] = kind;
        };
        mvRead(line, [&](size_t index, Reading reading) {
            if (reading == Reading::Comment)
                mark(index, Break::InComment);
            else if (reading == Reading::String)
                mark(index, Break::InString);
            else if (line[index] == L'&' && index > 0 && gbIsBlank(line[index - 1]) &&
                     index + 1 < line.size() && gbIsBlank(line[index + 1]))
                mark(index + 2, Break::AfterAmpersand);
        });
        return breaks;
    }

    [[nodiscard]] bool mbInComment() const { return mbInCommentNow; }
    [[nodiscard]] bool mbInConstant() const { return mbInConstantNow; }

private:
    void mvReadCode(std::wstring_view line, size_t& index)
    {
        const wchar_t character = line[index];
        if (gbIsBlank(character) ||
            (index > 0 && gbIsNameCharacter(character) && gbIsNameCharacter(line[index - 1])))
            return; // a word is read at its first character
        const std::wstring_view rest = line.substr(index);
        const std::wstring_view word(rest.begin(), std::ranges::find_if_not(rest, gbIsNameCharacter));
        const bool atStart = std::exchange(mbAtStatementStart, character == L':');

        if (character == L'"')
            mbInString = true;
        else if (character == L'\'')
            mbInCommentNow = true;
        else if (character == L':')
            mbInConstantNow = false;
        else if (atStart && gbEqualNoCase(word, L"Rem"))
        {
            mbInCommentNow = true;
            index += word.size() - 1; // no break splits the word
        }
        else if (atStart && !word.empty())
        {
            mbInConstantNow = gbEqualNoCase(word, L"Const");
            mbAtStatementStart =
                std::ranges::any_of(oScopes, [&](auto scope) { return gbEqualNoCase(word, scope); });
        }
    }

    bool mbInString = false; // a literal ends on its own line
    bool mbInCommentNow = false;
    bool mbInConstantNow = false;
    bool mbAtStatementStart = true;
};

// The pieces of a line, each within the limit, each as long as it can be; none when the line cannot be broken
// so.
std::optional<std::vector<std::wstring>> goBreak(std::wstring_view line, const std::vector<Break>& breaks)
{
    constexpr size_t limit = MacroLimits::miLineLength;
    std::vector<std::wstring> pieces;
    std::wstring_view start;
    size_t from = 0;
    while (start.size() + line.size() - from > limit)
    {
        size_t cut = std::min(from + limit - start.size(), line.size() - 1);
        while (cut > from && (breaks[cut] == Break::None ||
                              start.size() + cut - from + goEndOfPiece(breaks[cut]).size() > limit))
            --cut;
        if (cut == from)
            return std::nullopt;

        pieces.push_back(
            std::wstring(start).append(line.substr(from, cut - from)).append(goEndOfPiece(breaks[cut])));
        start = goStartOfPiece(breaks[cut]);
        from = cut;
    }
    pieces.push_back(std::wstring(start).append(line.substr(from)));
    return pieces;
}

// The lines of the statement that the first of them begins.
std::span<const Line> goStatementAt(std::span<const Line> lines)
{
    size_t count = 1;
    while (count < lines.size() && gbContinues(lines[count - 1].moText))
        ++count;
    return lines.first(count);
}

// Most statements fit as they are, and need not be read.
bool gbFitsAsItIs(std::span<const Line> statement)
{
    return statement.size() <= iMaxLines && std::ranges::all_of(statement, [](const Line& line) {
               return line.moText.size() <= MacroLimits::miLineLength;
           });
}

void gvAppendAsItIs(std::span<const Line> statement, std::wstring& fitted)
{
    for (const Line& line : statement)
        fitted.append(line.moText).append(line.moBreak);
}

// Appends the statement with its long lines broken; false, having appended part of it, when it cannot fit.
bool gbAppendBroken(std::span<const Line> statement, std::wstring& fitted)
{
    if (statement.size() > iMaxLines)
        return false;
    StatementReader reader;
    size_t count = 0;
    for (const Line& line : statement)
    {
        const std::vector<Break> breaks = reader.moBreaksIn(line.moText);
        const auto pieces = line.moText.size() > MacroLimits::miLineLength
                                ? goBreak(line.moText, breaks)
                                : std::vector<std::wstring>{std::wstring(line.moText)};
        if (!pieces || (count += pieces->size()) > iMaxLines)
            return false;
        for (size_t piece = 0; piece < pieces->size(); ++piece)
        {
            const bool inserted = piece + 1 < pieces->size();
            fitted.append((*pieces)[piece]).append(inserted ? std::wstring_view(L"\r\n") : line.moBreak);
        }
    }
    return true;
}

StatementRange goRangeOf(std::wstring_view macro, std::span<const Line> statement)
{
    const size_t begin = static_cast<size_t>(statement.front().moText.data() - macro.data());
    const std::wstring_view last = statement.back().moText;
    return {begin, static_cast<size_t>(last.data() - macro.data()) + last.size()};
}
} // namespace

std::optional<StatementRange> goFitLines(std::wstring& macro)
{
    const std::vector<Line> lines = goLinesOf(macro);
    std::wstring fitted;
    fitted.reserve(macro.size());
    for (std::span<const Line> rest = lines; !rest.empty();)
    {
        const std::span<const Line> statement = goStatementAt(rest);
        if (gbFitsAsItIs(statement))
            gvAppendAsItIs(statement, fitted);
        else if (!gbAppendBroken(statement, fitted))
            return goRangeOf(macro, statement);
        rest = rest.subspan(statement.size());
    }
    macro = std::move(fitted);
    return std::nullopt;
}

ValueEffects goReadValues(std::wstring_view macro, const ValuePlaces& values)
{
    ValueEffects effects;
    StatementReader reader;
    for (const Line& line : goLinesOf(macro))
    {
        const size_t offset = static_cast<size_t>(line.moText.data() - macro.data());
        const auto byValueAt = [&](size_t index) { return values.mbWritten[offset + index]; };
        reader.mvRead(line.moText, [&](size_t index, Reading reading) {
            if (reading == Reading::Code && reader.mbInConstant() && byValueAt(index) &&
                !effects.moTermInConstant && line.moText.substr(index).starts_with(L"ChrW("))
                effects.moTermInConstant = offset + index;
        });

        // Only the script's own continuation carries a comment on: a blank and an underscore of its own text,
        // with no value between them, not even one that wrote nothing.
        bool continues = gbContinues(line.moText);
        if (continues && reader.mbInComment())
        {
            const size_t underscore = line.moText.find_last_not_of(L" \t");
            const bool between = values.mbEmptyBefore[offset + underscore];
            const size_t made = byValueAt(underscore) || between ? underscore : underscore - 1;
            continues = !byValueAt(made) && !between;
            if (!continues)
                effects.moContinuedComments.push_back(offset + made);
        }
        if (!continues)
            reader = StatementReader();
    }
    return effects;
}
