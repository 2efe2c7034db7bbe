/*
 * Reads expressions by precedence climbing and builds a typed tree, refusing what can be known to
 * be wrong before the macro runs. moExpression joins operands by operator, moOperand reads one of
 * them, and moChain follows a name through its arguments, indices and members. Names are resolved
 * through moScope while reading, so the tree already tells calls, variables, fields and late-bound
 * members apart. A call is checked only when no more arguments can follow, in goAsValue for values
 * and in moBareCall or moExplicitCall for statements. goFold computes constant trees on the spot.
 */
#include "standins/cad/macro/ExpressionParser.h"

#include "standins/cad/macro/Builtins.h"
#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>

namespace macro
{
namespace
{
using Kind = Expression::Kind;

// A higher precedence binds more tightly.
struct OperatorSyntax
{
    std::wstring_view moText;
    Operator meOperator;
    int miPrecedence;
};

constexpr int iComparison = 5;
constexpr int iSign = 11;

constexpr OperatorSyntax oPrefixOperators[] = {
    {L"-", Operator::Negate, iSign},
    {L"Not", Operator::Not, 4},
};

constexpr OperatorSyntax oInfixOperators[] = {
    {L"^", Operator::Power, 12},
    {L"*", Operator::Multiply, 10},
    {L"/", Operator::Divide, 10},
    {L"\\", Operator::DivideWhole, 9},
    {L"Mod", Operator::Modulo, 8},
    {L"+", Operator::Add, 7},
    {L"-", Operator::Subtract, 7},
    {L"&", Operator::Concatenate, 6},
    {L"=", Operator::Equal, iComparison},
    {L"<>", Operator::NotEqual, iComparison},
    {L"<", Operator::Less, iComparison},
    {L"<=", Operator::LessOrEqual, iComparison},
    {L">", Operator::Greater, iComparison},
    {L">=", Operator::GreaterOrEqual, iComparison},
    {L"Like", Operator::Like, iComparison},
    {L"Is", Operator::Is, iComparison},
    {L"And", Operator::And, 3},
    {L"Or", Operator::Or, 2},
    {L"Xor", Operator::Xor, 1},
};

const OperatorSyntax* gpFindOperator(std::span<const OperatorSyntax> table, const Token& token)
{
    const auto found =
        std::ranges::find_if(table, [&](const auto& syntax) { return token.mbIs(syntax.moText); });
    return found == table.end() ? nullptr : &*found;
}

Expression goAround(Kind kind, VARTYPE type, Expression operand)
{
    Expression expression{kind, type};
    expression.moOperands.push_back(std::move(operand));
    return expression;
}

// Operands go in through here, so that the result type stays right. It starts as iSomeScalar and
// turns to Variant for good once an operand may be an object, as the outcome is then open until
// run time.
void gvAddOperand(Expression& operation, Expression operand)
{
    if (gbIsArray(operand.miType) || gbIsRecord(operand.miType) ||
        (operation.meOperator == Operator::Is && !gbMayBeObject(operand)))
        gvRefuse(L"Type mismatch");
    if (gbMayBeObject(operand))
        operation.miType = VT_VARIANT;
    operation.moOperands.push_back(std::move(operand));
}

Expression goOperationOn(Operator operation, Expression operand)
{
    Expression expression{.meKind = Kind::Operation, .miType = iSomeScalar, .meOperator = operation};
    gvAddOperand(expression, std::move(operand));
    return expression;
}

// A row of ampersands is one operation on all its terms, so that however long it is, neither its tree nor its
// evaluation grows deeper.
bool gbIsConcatenation(const Expression& expression)
{
    return expression.meKind == Kind::Operation && expression.meOperator == Operator::Concatenate;
}

bool gbTakesArguments(const Expression& expression)
{
    const Kind kind = expression.meKind;
    return kind == Kind::Call || kind == Kind::BuiltinCall || kind == Kind::Member;
}

// A variable or an element of a declared array: what ByRef hands over as it is.
bool gbIsDeclaredPlace(const Expression& expression)
{
    return expression.mbIsVariable() || expression.meKind == Kind::Field ||
           (expression.meKind == Kind::Index && gbIsArray(expression.moOperands[0].miType));
}

void gvCheckArgument(const Parameter& parameter, const Expression& argument)
{
    if (gbHoldsRecords(argument.miType) && parameter.miType == VT_VARIANT)
        gvRefuse(oRecordAsVariant);
    // A Variant takes the remaining types as they are. A left-out argument has no type to compare;
    // whether it may be left out is for gvCheckCount.
    if (parameter.miType == VT_VARIANT || parameter.miType == argument.miType ||
        argument.meKind == Kind::Omitted)
        return;
    // ByRef hands over the variable itself, so its type must match exactly. An Integer variable x
    // is refused for a ByRef Long, while "(x)" is an expression and passes.
    if (!parameter.mbByValue && gbIsDeclaredPlace(argument))
        gvRefuse(L"ByRef argument type mismatch");
    if (gbIsArray(parameter.miType) || gbIsArray(argument.miType) || gbHoldsRecords(parameter.miType) ||
        gbHoldsRecords(argument.miType) || (gbIsObject(parameter.miType) && !gbMayBeObject(argument)))
        gvRefuse(L"Type mismatch");
}

void gvCheckCount(std::span<const Expression> arguments, size_t required, size_t allowed)
{
    // Counts the arguments before the first gap, or all of them without one. With two required,
    // "a, , c" fails because only one comes before the gap; with one required and three allowed it
    // passes.
    const auto omitted = std::ranges::find(arguments, Kind::Omitted, &Expression::meKind);
    if (static_cast<size_t>(omitted - arguments.begin()) < required)
        gvFail(Fault::ArgumentNotOptional);
    if (arguments.size() > allowed)
        gvFail(Fault::WrongArgumentCount);
}

// The language's own functions take an array of records, as LBound does; objects take no records at all.
void gvCheckRecordArguments(const Expression& call)
{
    // Late means that an object gets the arguments at run time. Operand 0 is then the object
    // itself and is skipped below.
    const bool late =
        call.meKind == Kind::Member || (call.meKind == Kind::Index && !gbIsArray(call.moOperands[0].miType));
    if (!late && call.meKind != Kind::BuiltinCall)
        return;
    for (const Expression& argument : std::span(call.moOperands).subspan(late ? 1 : 0))
    {
        if (late ? gbHoldsRecords(argument.miType) : gbIsRecord(argument.miType))
            gvRefuse(oRecordAsVariant);
    }
}

// For when no more arguments can follow.
void gvCheckCall(const Expression& call)
{
    gvCheckRecordArguments(call);
    if (call.meKind == Kind::BuiltinCall)
        gvCheckCount(call.moOperands, call.mpBuiltin->miRequired, call.mpBuiltin->miAllowed);
    if (call.meKind != Kind::Call)
        return;

    const std::vector<Parameter>& parameters = call.mpProcedure->moParameters;
    const auto required = std::ranges::count_if(parameters, [](const auto& each) { return !each.moDefault; });
    gvCheckCount(call.moOperands, required, parameters.size());
    for (size_t index = 0; index < call.moOperands.size(); ++index)
        gvCheckArgument(parameters[index], call.moOperands[index]);
}

// Turns a finished chain into a value. Until then a call may still be waiting for its arguments,
// so checking it earlier would report them as missing.
Expression goAsValue(Expression expression)
{
    if (expression.miType == iNoResult)
        gvRefuse(L"Expected Function or variable");
    gvCheckCall(expression);
    return expression;
}
} // namespace

Expression goOperation(Operator operation, Expression left, Expression right)
{
    Expression expression = goOperationOn(operation, std::move(left));
    gvAddOperand(expression, std::move(right));
    return expression;
}

Variant goFold(const Expression& expression)
{
    gvCheckStack();
    const std::vector<Expression>& operands = expression.moOperands;
    // Object constants such as Nothing are not folded; they drop through to the refusal below.
    if (expression.meKind == Kind::Constant && !gbIsObject(expression.miType))
        return expression.moValue;
    if (expression.meKind == Kind::Parentheses)
        return goFold(operands[0]);
    if (expression.meKind != Kind::Operation)
        gvRefuse(L"Constant expression required");
    if (operands.size() == 1)
        return goApply(expression.meOperator, {goFold(operands[0])});

    // Works from left to right, as a concatenation can have more than two operands: "a" & "b" &
    // "c" first gives "ab", then "abc".
    Variant value = goFold(operands[0]);
    for (const Expression& operand : std::span(operands).subspan(1))
        value = goApply(expression.meOperator, {std::move(value)}, {goFold(operand)});
    return value;
}

bool gbMayBeObject(const Expression& expression)
{
    return expression.miType == VT_VARIANT || gbIsObject(expression.miType);
}

// Reads operators that bind at least as tightly as minPrecedence and leaves looser ones to the
// caller.
Expression ExpressionParser::moExpression(int minPrecedence)
{
    gvCheckStack();
    Expression left = moOperand();
    for (;;)
    {
        const OperatorSyntax* infix = gpFindOperator(oInfixOperators, moTokens.moPeek());
        if (!infix || infix->miPrecedence < minPrecedence)
            return left;
        moTokens.moTake();
        // One level higher makes operators of equal rank group to the left. In 8 - 3 - 2 the right
        // side is read at 8, stops before the second minus and yields 3, so the result is (8 - 3)
        // - 2 = 3. In the same way 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64.
        Expression right = moExpression(infix->miPrecedence + 1);
        // Adds the term to the row already there. A parenthesised row is of kind Parentheses and
        // stays a term of its own.
        if (infix->meOperator == Operator::Concatenate && gbIsConcatenation(left))
            gvAddOperand(left, std::move(right));
        else
            left = goOperation(infix->meOperator, std::move(left), std::move(right));
    }
}

Variant ExpressionParser::moConstant()
{
    return goFold(moExpression());
}

// An unknown name becomes a new variable, while a known one that is something else, such as a
// constant or a procedure, is refused.
Expression ExpressionParser::moVariable()
{
    const std::wstring_view name = moTokens.moExpectName();
    const std::optional<Expression> known = moScope.moFind(name);
    if (known && !known->mbIsVariable())
        gvRefuse(L"Variable required");
    return known ? *known : moScope.moDeclareImplicitly(name);
}

Expression ExpressionParser::moVariableOrField()
{
    Expression place = moVariable();
    // Goes on through nested records, so "a.b.c" ends at the innermost field. A dot after
    // something other than a record is left unread.
    while (gbIsRecord(place.miType) && mbAtDot())
        place = moFieldOf(std::move(place));
    return place;
}

Expression ExpressionParser::moComparisonWith(Expression left)
{
    const OperatorSyntax* infix = gpFindOperator(oInfixOperators, moTokens.moPeek());
    // Like and Is share the precedence of the comparisons but are words, so they are refused here.
    // The token is taken only once it is known to be a comparison.
    if (!infix || infix->miPrecedence != iComparison || moTokens.moTake().mbIsWord())
        gvRefuse(L"Expected: = or <> or < or <= or > or >=");
    return goOperation(infix->meOperator, std::move(left), moExpression());
}

// Arguments without parentheses run to the end of the statement. The head may come with operands
// already in place, as from mvDebug, and is then just checked.
Expression ExpressionParser::moBareCall(Expression head)
{
    if (!gbTakesArguments(head))
        gvRefuse(L"Expected Sub, Function, or Property");
    if (!moTokens.mbAtStatementEnd())
        mvReadArguments(head);
    gvCheckCall(head);
    return head;
}

Expression ExpressionParser::moExplicitCall()
{
    Expression call = moHead();
    if (!gbTakesArguments(call))
        gvRefuse(L"Expected Sub, Function, or Property");
    // Without parentheses the call has no arguments; tokens that follow are left unread.
    if (moTokens.mbAt(L"("))
        mvReadParenthesisedArguments(call);
    gvCheckCall(call);
    return call;
}

Expression ExpressionParser::moOperand()
{
    if (const OperatorSyntax* prefix = gpFindOperator(oPrefixOperators, moTokens.moPeek()))
    {
        moTokens.moTake();
        // The operand is read at the sign's own precedence: -2 ^ 2 is -(2 ^ 2) = -4 because 12 is
        // above 11, whereas -2 * 3 is (-2) * 3 because 10 is below it.
        return goOperationOn(prefix->meOperator, moExpression(prefix->miPrecedence));
    }
    // Plus has no operator of its own. Two negations keep the sign and still put the operand
    // through the checks of gvAddOperand.
    if (moTokens.mbAccept(L"+"))
        return goOperationOn(Operator::Negate, goOperationOn(Operator::Negate, moExpression(iSign)));
    if (moTokens.mbAt(Token::Kind::Literal))
        return goConstant(moTokens.moTake().moValue);
    if (!moTokens.mbAccept(L"("))
        return goAsValue(moChain(Position::Value));

    Expression inner = moExpression();
    moTokens.mvExpect(L")");
    // The parentheses stay in the tree as a node with the type of their content. Dropping them
    // would make "(x)" a plain variable again for gbIsDeclaredPlace, and so for ByRef.
    const VARTYPE type = inner.miType;
    return goAround(Kind::Parentheses, type, std::move(inner));
}

// A name and all the arguments, indices and members that follow it.
Expression ExpressionParser::moChain(Position position)
{
    // A leading dot refers to the object of the enclosing With.
    Expression chain = moTokens.mbAt(L".") ? moMemberOf(moScope.moWithObject()) : moName(position);
    for (;;)
    {
        // The first parentheses after a procedure or member are its arguments, and later ones
        // index the result: in "f(1)(2)" f is called with 1, and 2 picks from what it returns.
        if (gbTakesArguments(chain) && mbAtOwnArguments(position))
            mvReadParenthesisedArguments(chain);
        while (mbAtOwnArguments(position))
            chain = moIndexOf(goAsValue(std::move(chain)));
        if (!mbAtDot())
            return chain;
        chain = moMemberOf(goAsValue(std::move(chain)));
    }
}

Expression ExpressionParser::moName(Position position)
{
    if (!moTokens.moPeek().mbIsWord())
        gvRefuse(position == Position::Head ? L"Syntax error" : L"Expected: expression");

    const Token& name = moTokens.moTake();
    // At the head of a statement a bare name is a call too, unless it is assigned to or followed
    // by a member: "Report" calls, "total = 1" does not.
    const bool called =
        moTokens.mbAt(L"(") || (position == Position::Head && !moTokens.mbAt(L"=") && !mbAtDot());

    // Inside a function its own name is the result, except where it is called.
    const Procedure* current = moScope.mpProcedure();
    if (called && current && current->miResultType != iNoResult && gbEqualNoCase(name.moText, current->moName))
        return goCallOf(*current);

    // The plain name goes first, so a variable hides an enumeration of the same name.
    std::optional<Expression> known = moScope.moFind(name.moText);
    if (!known)
        known = moQualifiedName(name.moText);
    if (known)
        return std::move(*known);
    // Reserved words are looked up like other names and refused only when nothing was found. That
    // must come before the implicit declaration, or such a word would become a variable.
    if (name.meKind == Token::Kind::ReservedWord)
        gvRefuse(L"Unexpected: " + std::wstring(name.moText));
    // A name in the place of a call can't be a new variable, so a misspelt procedure is reported
    // rather than declared.
    if (called)
        gvRefuse(L"Sub or Function not defined: " + std::wstring(name.moText));
    return moScope.moDeclareImplicitly(name.moText);
}

// A member of Err or of an enumeration. Err alone is its number.
std::optional<Expression> ExpressionParser::moQualifiedName(std::wstring_view qualifier)
{
    // The current token is still the dot. Nothing is taken unless the full name is known, so after
    // a miss moChain can read the same dot as a member access.
    if (!mbAtDot())
        return gbEqualNoCase(qualifier, L"Err") ? moScope.moFind(L"Err.Number") : std::nullopt;

    const std::wstring name = std::wstring(qualifier).append(L".").append(moTokens.moPeek(1).moText);
    std::optional<Expression> known = moScope.moFind(name);
    if (known)
        moTokens.mvSeek(moTokens.miPosition() + 2);
    else if (gbEqualNoCase(qualifier, L"Err"))
        gvRefuse(L"Method or data member not found");
    return known;
}

Expression ExpressionParser::moMemberOf(Expression object)
{
    if (gbIsRecord(object.miType))
        return moFieldOf(std::move(object));
    if (!gbMayBeObject(object))
        gvRefuse(L"Invalid qualifier");

    moTokens.mvExpect(L".");
    // The object becomes operand 0 and the arguments follow it. The member is kept by name with a
    // Variant result, since its type is not known while compiling.
    Expression member = goAround(Kind::Member, VT_VARIANT, std::move(object));
    member.moMember = moTokens.moExpectWord();
    return member;
}

Expression ExpressionParser::moFieldOf(Expression record)
{
    moTokens.mvExpect(L".");
    const std::wstring_view name = moTokens.moExpectWord();
    const auto& fields = moScope.moRecord(record.miType).moFields;
    const auto found =
        std::ranges::find_if(fields, [&](const auto& field) { return gbEqualNoCase(field.first, name); });
    if (found == fields.end())
        gvRefuse(L"Method or data member not found");

    Expression field = goAround(Kind::Field, found->second.miType, std::move(record));
    // A field is reached by its place in the declaration, so the third one has slot 2. The search
    // ignores case.
    field.miSlot = static_cast<size_t>(found - fields.begin());
    field.mbFixedArray = found->second.moFixedBounds.has_value();
    return field;
}

Expression ExpressionParser::moIndexOf(Expression base)
{
    const bool array = gbIsArray(base.miType);
    if (!array && !gbMayBeObject(base))
        gvRefuse(L"Expected array");

    const VARTYPE type = array ? giElementType(base.miType) : VARTYPE{VT_VARIANT};
    Expression index = goAround(Kind::Index, type, std::move(base));
    mvReadParenthesisedArguments(index);
    // Operand 0 is the base, so more than two operands means more than one index. Declared arrays
    // have a single dimension; objects and Variants may take more.
    if (array && index.moOperands.size() > 2)
        gvRefuse(L"Wrong number of dimensions");

    // With empty parentheses it is the whole array.
    return array && index.moOperands.size() == 1 ? std::move(index.moOperands[0]) : std::move(index);
}

// After a blank, a dot begins a member of the With object instead.
bool ExpressionParser::mbAtDot() const
{
    return moTokens.mbAt(L".") && !moTokens.moPeek().mbAfterBlank;
}

// At the head of a statement, parentheses belong to the name before them only when the chain goes on or is
// assigned to. In "Report (a), b" they belong to the first argument.
bool ExpressionParser::mbAtOwnArguments(Position position) const
{
    if (!moTokens.mbAt(L"(") || position == Position::Value)
        return moTokens.mbAt(L"(");

    // Looks past the matching parenthesis without taking tokens. For "Report (a), b" the scan ends
    // at the comma, so the answer is no; for "v(1) = 2" it ends at the equals sign, so it is yes.
    // A token with empty text stops the scan when the parenthesis is never closed.
    size_t ahead = 1;
    for (int depth = 1; depth > 0 && !moTokens.moPeek(ahead).moText.empty(); ++ahead)
        depth += moTokens.moPeek(ahead).mbIs(L"(") - moTokens.moPeek(ahead).mbIs(L")");

    const Token& after = moTokens.moPeek(ahead);
    return after.mbIs(L"=") || after.mbIs(L".") || after.mbIs(L"(");
}

void ExpressionParser::mvReadParenthesisedArguments(Expression& call)
{
    moTokens.mvExpect(L"(");
    // Empty parentheses add no operand, which is how moIndexOf recognises a whole array.
    if (!moTokens.mbAt(L")"))
        mvReadArguments(call);
    moTokens.mvExpect(L")");
}

void ExpressionParser::mvReadArguments(Expression& call)
{
    // A comma where an argument should start marks a gap: "a, , c" gives a, Omitted, c. After a
    // last comma an expression must follow, so "a," is refused.
    do
        call.moOperands.push_back(moTokens.mbAt(L",") ? Expression{Kind::Omitted} : moExpression());
    while (moTokens.mbAccept(L","));
}
} // namespace macro
