// Reads expressions, resolving their names and refusing what their declared types rule out.
#pragma once

#include "standins/cad/macro/Scope.h"
#include "standins/cad/macro/TokenStream.h"

namespace macro
{
// What a record meets where a Variant or an object would take it.
inline constexpr std::wstring_view oRecordAsVariant =
    L"Only user-defined types defined in public object modules "
    L"can be coerced to or from a variant or passed to late-bound "
    L"functions";

class ExpressionParser
{
public:
    ExpressionParser(TokenStream& tokens, Scope& scope) : moTokens(tokens), moScope(scope) {}

    [[nodiscard]] Expression moExpression(int minPrecedence = 0);
    [[nodiscard]] Variant moConstant();
    [[nodiscard]] Expression moVariable();

    // A variable, or a field of the record that it holds, as ReDim names what it resizes.
    [[nodiscard]] Expression moVariableOrField();

    // The operator and the right side of a comparison whose left side is given.
    [[nodiscard]] Expression moComparisonWith(Expression left);

    // What a statement begins with: the target of an assignment, or a call that still lacks its arguments.
    [[nodiscard]] Expression moHead() { return moChain(Position::Head); }
    [[nodiscard]] Expression moBareCall(Expression head);

    // What follows the word Call.
    [[nodiscard]] Expression moExplicitCall();

private:
    enum class Position
    {
        Value,
        Head,
    };

    Expression moOperand();
    Expression moChain(Position position);
    Expression moName(Position position);
    std::optional<Expression> moQualifiedName(std::wstring_view qualifier);
    Expression moMemberOf(Expression object);
    Expression moFieldOf(Expression record);
    Expression moIndexOf(Expression base);

    bool mbAtDot() const;
    bool mbAtOwnArguments(Position position) const;
    void mvReadParenthesisedArguments(Expression& call);
    void mvReadArguments(Expression& call);

    TokenStream& moTokens;
    Scope& moScope;
};

[[nodiscard]] Expression goOperation(Operator operation, Expression left, Expression right);

// The value of a constant expression; refuses any other.
[[nodiscard]] Variant goFold(const Expression& expression);

// Whether the declared type leaves it open that the value is an object.
[[nodiscard]] bool gbMayBeObject(const Expression& expression);
} // namespace macro
