#include "standins/cad/macro/Lexer.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"
#include "util/Text.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace macro
{
namespace
{
constexpr size_t iMaxLineLength = 1023;
constexpr size_t iMaxContinuations = 24;
constexpr size_t iMaxNameLength = 255;
// Far more than a statement of values needs: a full statement of ChrW terms has some 13,000 tokens. The
// depth of an expression's tree is bounded by the stack.
constexpr size_t iMaxTokens = 16384;

// Also the words of statements that this engine lacks: no macro may use them as names.
constexpr std::wstring_view oReservedWords =
    L"Abs AddressOf And Any Array As Attribute Boolean ByRef Byte ByVal Call Case CBool CByte CCur CDate CDbl "
    L"CDec CInt Circle CLng CLngLng CLngPtr Close Const CSng CStr Currency CVar CVErr Date Debug Decimal Declare "
    L"Dim Do DoEvents Double Each Else ElseIf Empty End EndIf Enum Eqv Erase Event Exit False Fix For Friend "
    L"Function Get Global GoSub GoTo If Imp Implements In Input InputB Int Integer Is LBound Len LenB Let Like "
    L"Local Lock Long LongLong LongPtr Loop LSet Me Mod New Next Not Nothing Null On Open Option Optional Or "
    L"ParamArray Preserve Print Private PSet Public Put RaiseEvent ReDim Rem Resume Return RSet Scale Seek "
    L"Select Set Sgn Shared Single Spc Static Stop String Sub Tab Then To True Type TypeOf UBound Unlock Until "
    L"Variant Wend While With WithEvents Write Xor";

// The longer ones first.
constexpr std::wstring_view oSymbols[] = {L"<>", L"<=", L">=", L"<", L">", L"=", L"+", L"-", L"*", L"/",
                                          L"\\", L"^",  L"&",  L"(", L")", L",", L";", L".", L":", L"#"};

bool gbIsReserved(std::wstring_view word)
{
    static const std::vector<std::wstring> list = goSplit(oReservedWords, L' ');
    static const std::set<std::wstring_view, LessNoCase> words(list.begin(), list.end());
    return words.contains(word);
}

// Keywords are ASCII, and are compared far too often to ask the system each time.
wchar_t giAsciiLower(wchar_t character)
{
    return character >= L'A' && character <= L'Z' ? character - L'A' + L'a' : character;
}

bool gbIsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

bool gbIsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

bool gbIsHexDigit(wchar_t character)
{
    return character < 0x80 && iswxdigit(character);
}

bool gbIsLetter(wchar_t character)
{
    return character < 0x80 ? giAsciiLower(character) >= L'a' && giAsciiLower(character) <= L'z'
                            : IsCharAlphaW(character);
}

bool gbIsNameCharacter(wchar_t character)
{
    return gbIsDigit(character) || character == L'_' || gbIsLetter(character);
}

std::wstring_view goTakePhysicalLine(std::wstring_view& source)
{
    const std::wstring_view line = source.substr(0, source.find_first_of(L"\r\n"));
    source.remove_prefix(line.size());
    source.remove_prefix(source.starts_with(L"\r\n") ? 2 : std::min<size_t>(source.size(), 1));
    return line;
}

bool gbRemoveContinuation(std::wstring_view& line)
{
    const size_t last = line.find_last_not_of(L" \t");
    if (last == line.npos || last == 0 || line[last] != L'_' || !gbIsBlank(line[last - 1]))
        return false;
    line = line.substr(0, last);
    return true;
}

template <class Number, class Format>
Number goParseNumber(std::wstring_view text, Format format)
{
    const std::string digits(text.begin(), text.end());
    const char* end = digits.data() + digits.size();
    Number number{};
    const auto [stop, error] = std::from_chars(digits.data(), end, number, format);
    if (error != std::errc() || stop != end)
        gvRefuse(L"Invalid number");
    return number;
}
} // namespace

bool Token::mbIs(std::wstring_view text) const
{
    return std::ranges::equal(moText, text, {}, giAsciiLower, giAsciiLower);
}

std::vector<SourceLine> goSplitLines(std::wstring_view source)
{
    std::vector<SourceLine> lines;
    bool continued = false;
    int number = 0;
    while (!source.empty())
    {
        std::wstring_view piece = goTakePhysicalLine(source);
        ++number;
        if (piece.size() > iMaxLineLength)
            gvRefuse(L"Line too long", number);
        if (!continued)
            lines.push_back({number});

        continued = gbRemoveContinuation(piece);
        lines.back().moPieces.push_back(piece);
        if (continued && lines.back().moPieces.size() > iMaxContinuations)
            gvRefuse(L"Too many line continuations", number);
    }

    if (continued)
        gvRefuse(L"Line continuation at the end of the text", number);
    return lines;
}

std::deque<Token> Lexer::mzTokenize(const SourceLine& line)
{
    Lexer lexer(line.miNumber - 1);
    try
    {
        // A comment runs on through the continuations.
        for (const std::wstring_view piece : line.moPieces)
        {
            if (!lexer.mbReadPiece(piece))
                break;
        }
    }
    catch (...)
    {
        throw goCaughtError(lexer.miLine);
    }

    if (lexer.moTokens.size() > iMaxTokens)
        gvRefuse(L"Statement too complex", line.miNumber);
    lexer.moTokens.push_back({Token::Kind::EndOfLine, lexer.miLine});
    return std::move(lexer.moTokens);
}

// False when it ends in a comment.
bool Lexer::mbReadPiece(std::wstring_view piece)
{
    ++miLine;
    moRest = piece;
    moTakeWhile(gbIsBlank);
    for (bool afterBlank = false; !moRest.empty(); afterBlank = !moTakeWhile(gbIsBlank).empty())
    {
        if (mbAtComment())
            return false;
        moTokens.push_back(moReadToken());
        moTokens.back().mbAfterBlank = afterBlank;
    }
    return true;
}

bool Lexer::mbAtComment() const
{
    const bool startsStatement = moTokens.empty() || moTokens.back().mbIs(L":");
    return miPeek() == L'\'' ||
           (startsStatement && gbEqualNoCase(moRest.substr(0, 3), L"Rem") && !gbIsNameCharacter(miPeek(3)));
}

Token Lexer::moReadToken()
{
    const std::wstring_view start = moRest;
    Token token{Token::Kind::Literal, miLine};
    if (miPeek() == L'"')
        token.moValue = moReadString();
    else if (gbIsDigit(miPeek()) || (miPeek() == L'.' && gbIsDigit(miPeek(1))))
        token.moValue = moReadDecimal();
    else if (miPeek() == L'&' && giAsciiLower(miPeek(1)) == L'h' && gbIsHexDigit(miPeek(2)))
        token.moValue = moReadHexadecimal();
    else if (gbIsLetter(miPeek()))
        token.meKind = meReadWord();
    else
    {
        token.meKind = Token::Kind::Symbol;
        mvReadSymbol();
    }

    token.moText = start.substr(0, start.size() - moRest.size());
    return token;
}

Token::Kind Lexer::meReadWord()
{
    const std::wstring_view word = moTakeWhile(gbIsNameCharacter);
    if (word.size() > iMaxNameLength)
        gvRefuse(L"Identifier too long");

    // In name&"text" the ampersand is a type character, and no operator.
    if (miPeek() == L'&')
        gvRefuse(L"Type-declaration characters are not supported");

    // Only the built-in functions have names such as Left$.
    return mbSkipOneOf(L"$") || gbIsReserved(word) ? Token::Kind::ReservedWord : Token::Kind::Name;
}

void Lexer::mvReadSymbol()
{
    const auto* symbol = std::ranges::find_if(oSymbols, [&](auto text) { return moRest.starts_with(text); });
    if (symbol == std::end(oSymbols))
        gvRefuse(L"Invalid character");
    moRest.remove_prefix(symbol->size());
}

Variant Lexer::moReadString()
{
    std::wstring text;
    while (mbSkipOneOf(L"\""))
    {
        text += moTakeWhile([](wchar_t character) { return character != L'"'; });
        if (!mbSkipOneOf(L"\""))
            gvRefuse(L"Unterminated string");
        if (miPeek() == L'"')
            text += L'"';
    }
    return text;
}

Variant Lexer::moReadDecimal()
{
    const wchar_t* start = moRest.data();
    const size_t wholeDigits = moTakeWhile(gbIsDigit).size();
    if (mbSkipOneOf(L"."))
        moTakeWhile(gbIsDigit);
    if (mbSkipOneOf(L"Ee"))
    {
        mbSkipOneOf(L"+-");
        moTakeWhile(gbIsDigit);
    }

    const std::wstring_view text(start, moRest.data());
    const double number = goParseNumber<double>(text, std::chars_format::general);
    const bool whole = text.size() == wholeDigits;
    if (mbSkipOneOf(L"!"))
        return goConvert(number, VT_R4);
    if (whole && mbSkipOneOf(L"&"))
        return goConvert(number, VT_I4);
    if (mbSkipOneOf(L"#") || !whole || number > INT32_MAX)
        return number;
    return goConvert(number, number > INT16_MAX ? VT_I4 : VT_I2);
}

// The digits are the bits of the narrowest type that holds them, so &HFFFF is -1.
Variant Lexer::moReadHexadecimal()
{
    moRest.remove_prefix(2);
    const auto bits = goParseNumber<uint32_t>(moTakeWhile(gbIsHexDigit), 16);
    if (mbSkipOneOf(L"&") || bits > UINT16_MAX)
        return static_cast<int32_t>(bits);
    return goFromWhole(static_cast<int16_t>(bits), VT_I2);
}

bool Lexer::mbSkipOneOf(std::wstring_view characters)
{
    const bool found = characters.find(miPeek()) != characters.npos;
    moRest.remove_prefix(found ? 1 : 0);
    return found;
}

std::wstring_view Lexer::moTakeWhile(bool (*belongs)(wchar_t))
{
    const std::wstring_view taken(moRest.begin(), std::ranges::find_if_not(moRest, belongs));
    moRest.remove_prefix(taken.size());
    return taken;
}
} // namespace macro
