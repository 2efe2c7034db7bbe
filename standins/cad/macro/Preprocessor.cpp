#include "standins/cad/macro/Preprocessor.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/ExpressionParser.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>

namespace macro
{
namespace
{
// Each is 1 and not True, as in the language itself: "Not Win64" holds too.
constexpr std::wstring_view oDefinedNames[] = {L"VBA6", L"VBA7", L"Win32", L"Win64"};

bool gbIsDirective(const SourceLine& line)
{
    const std::wstring_view text = line.moPieces.front();
    const size_t first = text.find_first_not_of(L" \t");
    return first != text.npos && text[first] == L'#';
}

// A directive sees none of the module's names; one that is not defined is Empty.
std::deque<Token> goReplaceNames(std::deque<Token> tokens)
{
    for (Token& token : tokens)
    {
        if (token.meKind != Token::Kind::Name)
            continue;
        token.meKind = Token::Kind::Literal;
        if (std::ranges::any_of(oDefinedNames, [&](auto name) { return token.mbIs(name); }))
            token.moValue = 1;
    }
    return tokens;
}
} // namespace

TokenStream Preprocessor::mzRead(std::wstring_view source, Scope& scope)
{
    Preprocessor preprocessor(scope);
    for (const SourceLine& line : goSplitLines(source))
    {
        try
        {
            preprocessor.mvReadLine(line);
        }
        catch (...)
        {
            throw goCaughtError(line.miNumber);
        }
    }

    if (!preprocessor.moConditions.empty())
        gvRefuse(L"#If without #End If", preprocessor.moConditions.back().miLine);
    return TokenStream(std::move(preprocessor.moTokens));
}

// A line that is left out may hold anything.
void Preprocessor::mvReadLine(const SourceLine& line)
{
    if (gbIsDirective(line))
        mvReadDirective(TokenStream(goReplaceNames(Lexer::mzTokenize(line))));
    else if (std::ranges::all_of(moConditions, &Condition::mbActive))
        std::ranges::move(Lexer::mzTokenize(line), std::back_inserter(moTokens));
}

void Preprocessor::mvReadDirective(TokenStream tokens)
{
    tokens.mvExpect(L"#");
    if (tokens.mbAt(L"If"))
        moConditions.push_back({tokens.miLine()});
    if (moConditions.empty())
        gvRefuse(L"Expected: #If");

    if (tokens.mbAccept(L"If") || tokens.mbAccept(L"ElseIf"))
        mvEnterBranch(mbReadCondition(tokens));
    else if (tokens.mbAccept(L"Else"))
    {
        mvEnterBranch(true);
        moConditions.back().mbHadElse = true;
    }
    else
    {
        tokens.mvExpect(L"End");
        tokens.mvExpect(L"If");
        moConditions.pop_back();
    }
    tokens.mvExpectLineEnd();
}

void Preprocessor::mvEnterBranch(bool chosen)
{
    Condition& condition = moConditions.back();
    if (condition.mbHadElse)
        gvRefuse(L"Expected: #End If");
    condition.mbActive = chosen && !condition.mbDecided;
    condition.mbDecided |= chosen;
}

bool Preprocessor::mbReadCondition(TokenStream& tokens)
{
    const Variant value = ExpressionParser(tokens, moScope).moConstant();
    tokens.mvExpect(L"Then");
    return gbIsTrue(value);
}
} // namespace macro
