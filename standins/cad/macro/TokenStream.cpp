#include "standins/cad/macro/TokenStream.h"

#include "standins/cad/macro/Error.h"

#include <algorithm>

namespace macro
{
namespace
{
void gvExpect(bool found, std::wstring_view what)
{
    if (!found)
        gvRefuse(L"Expected: " + std::wstring(what));
}
} // namespace

TokenStream::TokenStream(std::deque<Token> tokens) : moTokens(std::move(tokens))
{
    moTokens.push_back({Token::Kind::EndOfText, moTokens.empty() ? 1 : moTokens.back().miLine});
}

const Token& TokenStream::moPeek(size_t ahead) const
{
    return moTokens[std::min(miNext + ahead, moTokens.size() - 1)];
}

const Token& TokenStream::moTake()
{
    const Token& token = moPeek();
    if (token.meKind != Token::Kind::EndOfText)
        ++miNext;
    return token;
}

bool TokenStream::mbAtLineStart() const
{
    return miNext == 0 || moTokens[miNext - 1].meKind == Token::Kind::EndOfLine;
}

bool TokenStream::mbAtStatementEnd() const
{
    return mbAt(Token::Kind::EndOfLine) || mbAt(L":") || mbAt(L"Else");
}

bool TokenStream::mbAccept(std::wstring_view text)
{
    const bool found = mbAt(text);
    if (found)
        ++miNext;
    return found;
}

void TokenStream::mvExpect(std::wstring_view text)
{
    gvExpect(mbAccept(text), text);
}

void TokenStream::mvExpectLineEnd() const
{
    gvExpect(mbAt(Token::Kind::EndOfLine), L"end of line");
}

void TokenStream::mvExpectStatementEnd() const
{
    gvExpect(mbAtStatementEnd(), L"end of statement");
}

std::wstring_view TokenStream::moExpectName()
{
    gvExpect(mbAt(Token::Kind::Name), L"identifier");
    return moTake().moText;
}

std::wstring_view TokenStream::moExpectWord()
{
    gvExpect(moPeek().mbIsWord(), L"identifier");
    return moTake().moText;
}

std::wstring TokenStream::moExpectString()
{
    gvExpect(moPeek().moValue.vt == VT_BSTR, L"string constant");
    return goText(moTake().moValue.bstrVal);
}
} // namespace macro
