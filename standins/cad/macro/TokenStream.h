// A reading position in a list of tokens.
#pragma once

#include "standins/cad/macro/Lexer.h"

namespace macro
{
class TokenStream
{
public:
    explicit TokenStream(std::deque<Token> tokens);

    [[nodiscard]] const Token& moPeek(size_t ahead = 0) const;
    const Token& moTake();

    [[nodiscard]] bool mbAt(std::wstring_view text) const { return moPeek().mbIs(text); }
    [[nodiscard]] bool mbAt(Token::Kind kind) const { return moPeek().meKind == kind; }
    [[nodiscard]] bool mbAtLineStart() const;
    [[nodiscard]] bool mbAtStatementEnd() const;

    // Takes the token if it is that word or symbol.
    bool mbAccept(std::wstring_view text);

    // Each refuses any other token.
    void mvExpect(std::wstring_view text);
    void mvExpectLineEnd() const;
    void mvExpectStatementEnd() const;
    std::wstring_view moExpectName();
    std::wstring_view moExpectWord();
    std::wstring moExpectString();

    [[nodiscard]] int miLine() const { return moPeek().miLine; }
    [[nodiscard]] size_t miPosition() const { return miNext; }
    void mvSeek(size_t position) { miNext = position; }

private:
    std::deque<Token> moTokens;
    size_t miNext = 0;
};
} // namespace macro
