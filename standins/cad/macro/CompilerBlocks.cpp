#include "standins/cad/macro/Compiler.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

namespace macro
{
namespace
{
bool gbSameVariable(const Expression& left, const Expression& right)
{
    return left.meKind == right.meKind && left.miSlot == right.miSlot;
}

// A record is no condition; a number or a text may be one.
Expression goTest(Expression condition)
{
    if (gbIsRecord(condition.miType))
        gvRefuse(L"Type mismatch");
    return condition;
}

void gvRequireLineStart(bool startsLine)
{
    if (!startsLine)
        gvRefuse(L"Must be first statement on the line");
}
} // namespace

void Compiler::mvIf()
{
    const Label otherwise = miCondition();
    if (moTokens.mbAt(Token::Kind::EndOfLine))
        mvBlockIf(otherwise);
    else
        mvSingleLineIf(otherwise);
}

// Gives the label that a false condition jumps to.
Label Compiler::miCondition()
{
    const Label otherwise = miNewLabel();
    miStatementLine = moTokens.miLine();
    mvEmit(statement::JumpIf{goTest(moParser.moExpression()), false, otherwise});
    moTokens.mvExpect(L"Then");
    return otherwise;
}

void Compiler::mvSingleLineIf(Label otherwise)
{
    const bool nested = std::exchange(mbInSingleLineIf, true);
    Label end = otherwise;
    mvBlock();
    if (moTokens.mbAccept(L"Else"))
    {
        end = miNewLabel();
        mvEmit(statement::Jump{end});
        mvPlace(otherwise);
        mvBlock();
    }
    mvPlace(end);

    mbInSingleLineIf = nested;
    if (!nested)
        moTokens.mvExpectLineEnd();
}

void Compiler::mvBlockIf(Label otherwise)
{
    gvRequireLineStart(mbStatementStartsLine);
    const Label end = miNewLabel();
    for (;; otherwise = miCondition())
    {
        mvBlock();
        mvEmit(statement::Jump{end});
        mvPlace(otherwise);
        if (moTokens.mbAt(L"ElseIf") || moTokens.mbAt(L"Else"))
            gvRequireLineStart(moTokens.mbAtLineStart());
        if (!moTokens.mbAccept(L"ElseIf"))
            break;
    }

    if (moTokens.mbAccept(L"Else"))
        mvBlock();
    mvClose({L"End", L"If"});
    mvPlace(end);
}

void Compiler::mvSelect()
{
    moTokens.mvExpect(L"Case");
    const Expression selector = moKeep(Assignment::Let, moParser.moExpression());
    moTokens.mvExpectStatementEnd();
    while (moTokens.mbAt(L":") || (moTokens.mbAt(Token::Kind::EndOfLine) && !mbInSingleLineIf))
        moTokens.moTake();

    const Label end = miNewLabel();
    while (moTokens.mbAccept(L"Case"))
    {
        if (moTokens.mbAccept(L"Else"))
        {
            mvInnerBlock();
            break;
        }
        mvCase(selector, end);
    }
    mvClose({L"End", L"Select"});
    mvPlace(end);
}

void Compiler::mvCase(const Expression& selector, Label end)
{
    const Label body = miNewLabel();
    const Label nextCase = miNewLabel();
    miStatementLine = moTokens.miLine();
    do
        mvEmit(statement::JumpIf{moCaseTest(selector), true, body});
    while (moTokens.mbAccept(L","));
    mvEmit(statement::Jump{nextCase});

    mvPlace(body);
    mvInnerBlock();
    mvEmit(statement::Jump{end});
    mvPlace(nextCase);
}

Expression Compiler::moCaseTest(const Expression& selector)
{
    if (moTokens.mbAccept(L"Is"))
        return moParser.moComparisonWith(selector);

    Expression value = moParser.moExpression();
    if (!moTokens.mbAccept(L"To"))
        return goOperation(Operator::Equal, selector, std::move(value));
    return goOperation(Operator::And, goOperation(Operator::GreaterOrEqual, selector, std::move(value)),
                       goOperation(Operator::LessOrEqual, selector, moParser.moExpression()));
}

void Compiler::mvFor()
{
    const bool each = moTokens.mbAccept(L"Each");
    const statement::Loop loop = moLoopVariable();
    if (each)
        mvEachHeader(loop);
    else
        mvCountingHeader(loop);

    mvPlace(loop.miBody);
    mvLoopBlock({L"For", loop.miExit, &loop.moVariable});
    mvClose({L"Next"});
    if (!moTokens.mbAtStatementEnd() && !gbSameVariable(moParser.moVariable(), loop.moVariable))
        gvRefuse(L"Invalid Next control variable reference");
    mvEmit(statement::Next{loop});
    mvPlace(loop.miExit);
}

statement::Loop Compiler::moLoopVariable()
{
    Expression variable = moParser.moVariable();
    for (const OpenLoop& outer : moOpenLoops)
    {
        if (outer.mpVariable && gbSameVariable(*outer.mpVariable, variable))
            gvRefuse(L"For control variable already in use");
    }
    return {std::move(variable), miNewLabel(), miNewLabel()};
}

void Compiler::mvCountingHeader(const statement::Loop& loop)
{
    const VARTYPE type = loop.moVariable.miType;
    if (type == VT_BSTR || type == VT_BOOL || gbIsObject(type) || gbIsArray(type) || gbIsRecord(type))
        gvRefuse(L"Type mismatch");

    moTokens.mvExpect(L"=");
    Expression first = moParser.moExpression();
    moTokens.mvExpect(L"To");
    Expression last = moParser.moExpression();
    Expression step = moTokens.mbAccept(L"Step") ? moParser.moExpression() : goConstant(goFromWhole(1, VT_I2));
    mvEmit(statement::For{loop, std::move(first), std::move(last), std::move(step)});
}

void Compiler::mvEachHeader(const statement::Loop& loop)
{
    moTokens.mvExpect(L"In");
    Expression collection = moParser.moExpression();
    const bool array = gbIsArray(collection.miType);
    if (gbHoldsRecords(collection.miType))
        gvRefuse(L"For Each may not be used on array of user-defined types");
    if (!array && !gbMayBeObject(collection))
        gvRefuse(L"For Each may only iterate over a collection object or an array");
    if (array ? loop.moVariable.miType != VT_VARIANT : !gbMayBeObject(loop.moVariable))
        gvRefuse(L"For Each control variable must be Variant, or Object for a collection");
    mvEmit(statement::ForEach{loop, std::move(collection)});
}

void Compiler::mvDo()
{
    const Label start = miNewLabel();
    const Label exit = miNewLabel();
    const auto acceptTest = [&] {
        const bool until = moTokens.mbAccept(L"Until");
        const bool found = until || moTokens.mbAccept(L"While");
        return found ? std::optional(until) : std::nullopt;
    };

    mvPlace(start);
    const std::optional<bool> untilFirst = acceptTest();
    if (untilFirst)
        mvEmit(statement::JumpIf{goTest(moParser.moExpression()), *untilFirst, exit});
    mvLoopBlock({L"Do", exit});
    mvClose({L"Loop"});
    if (const std::optional<bool> untilLast = untilFirst ? std::nullopt : acceptTest())
        mvEmit(statement::JumpIf{goTest(moParser.moExpression()), !*untilLast, start});
    else
        mvEmit(statement::Jump{start});
    mvPlace(exit);
}

void Compiler::mvWhile()
{
    const Label start = miNewLabel();
    const Label exit = miNewLabel();
    mvPlace(start);
    mvEmit(statement::JumpIf{goTest(moParser.moExpression()), false, exit});
    mvInnerBlock();
    mvClose({L"Wend"});
    mvEmit(statement::Jump{start});
    mvPlace(exit);
}

void Compiler::mvWith()
{
    // A record is named again at each use, so that its fields are its own and not those of a copy.
    Expression record = moParser.moExpression();
    if (gbIsRecord(record.miType))
    {
        if (!record.mbIsVariable() && record.meKind != Expression::Kind::Field &&
            record.meKind != Expression::Kind::Index)
            gvRefuse(L"Invalid use of a user-defined type");
        moScope.mvEnterWith(record);
        mvInnerBlock();
        moScope.mvLeaveWith();
        return mvClose({L"End", L"With"});
    }

    const Expression object = moKeep(Assignment::Set, std::move(record));
    if (!gbMayBeObject(object))
        gvRefuse(L"With object must be Object or Variant");

    moScope.mvEnterWith(object);
    mvInnerBlock();
    moScope.mvLeaveWith();
    mvClose({L"End", L"With"});
    mvEmit(statement::Assign{Assignment::Set, object, goConstant(goInitialValue(VT_DISPATCH))});
}

void Compiler::mvLoopBlock(const OpenLoop& loop)
{
    moOpenLoops.push_back(loop);
    mvInnerBlock();
    moOpenLoops.pop_back();
}

// The statements under a header, which must end here.
void Compiler::mvInnerBlock()
{
    moTokens.mvExpectStatementEnd();
    mvBlock();
}

// Evaluates once, into a variable without a name that passes for the value's own type.
Expression Compiler::moKeep(Assignment assignment, Expression value)
{
    Expression variable = moScope.moNewVariable({});
    variable.miType = value.miType;
    mvEmit(statement::Assign{assignment, variable, std::move(value)});
    return variable;
}

void Compiler::mvClose(std::initializer_list<std::wstring_view> words)
{
    miStatementLine = moTokens.miLine();
    std::wstring expected = L"Expected:";
    bool found = true;
    for (const std::wstring_view word : words)
    {
        expected.append(L" ").append(word);
        found = found && moTokens.mbAccept(word);
    }
    if (!found)
        gvRefuse(expected);
}
} // namespace macro
