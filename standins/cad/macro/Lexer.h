// Cuts source text into lines, and a line into tokens.
#pragma once

#include "framework/Variant.h"

#include <deque>
#include <vector>

namespace macro
{
struct Token
{
    enum class Kind
    {
        Name,
        ReservedWord,
        Symbol,
        Literal,
        EndOfLine,
        EndOfText,
    };

    Kind meKind;
    int miLine;
    std::wstring_view moText{}; // within the source
    bool mbAfterBlank = false;
    Variant moValue{};

    // Whether it is that keyword or symbol, in any case.
    [[nodiscard]] bool mbIs(std::wstring_view text) const;
    [[nodiscard]] bool mbIsWord() const { return meKind == Kind::Name || meKind == Kind::ReservedWord; }
};

// A physical line and its continuations, without the underscores that join them.
struct SourceLine
{
    int miNumber;
    std::vector<std::wstring_view> moPieces{};
};

[[nodiscard]] std::vector<SourceLine> goSplitLines(std::wstring_view source);

class Lexer
{
public:
    // Comments are dropped; the last token is the end of the line.
    [[nodiscard]] static std::deque<Token> mzTokenize(const SourceLine& line);

private:
    explicit Lexer(int line) : miLine(line) {}

    bool mbReadPiece(std::wstring_view piece);
    bool mbAtComment() const;
    Token moReadToken();
    Token::Kind meReadWord();
    void mvReadSymbol();
    Variant moReadString();
    Variant moReadDecimal();
    Variant moReadHexadecimal();

    wchar_t miPeek(size_t ahead = 0) const { return ahead < moRest.size() ? moRest[ahead] : L'\0'; }
    bool mbSkipOneOf(std::wstring_view characters);
    std::wstring_view moTakeWhile(bool (*belongs)(wchar_t));

    int miLine;
    std::wstring_view moRest;
    std::deque<Token> moTokens;
};
} // namespace macro
