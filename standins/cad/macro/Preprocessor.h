// Conditional compilation: gives the tokens of the lines that #If leaves in.
#pragma once

#include "standins/cad/macro/Scope.h"
#include "standins/cad/macro/TokenStream.h"

namespace macro
{
class Preprocessor
{
public:
    [[nodiscard]] static TokenStream mzRead(std::wstring_view source, Scope& scope);

private:
    // An #If that has not met its #End If.
    struct Condition
    {
        int miLine;
        bool mbActive = false;
        bool mbDecided = false;
        bool mbHadElse = false;
    };

    explicit Preprocessor(Scope& scope) : moScope(scope) {}

    void mvReadLine(const SourceLine& line);
    void mvReadDirective(TokenStream tokens);
    void mvEnterBranch(bool chosen);
    bool mbReadCondition(TokenStream& tokens);

    Scope& moScope;
    std::vector<Condition> moConditions;
    std::deque<Token> moTokens;
};
} // namespace macro
