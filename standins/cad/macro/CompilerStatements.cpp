/*
 * Turns the statements of a procedure body into a flat list of actions in moStatements, checking
 * the source as it goes. mvBody seeks to the body and enters its scope, mvBlock loops up to a
 * block-ending word, and mvStatement picks a handler by keyword; the handlers here read their
 * tokens, take expressions from moParser and append through mvEmit. Control flow is expressed with
 * labels, which are indices into moLabels: a jump can be emitted first and mvPlace can fill in the
 * target later. Source that breaks a rule leaves by the exception that gvRefuse throws.
 */
#include "standins/cad/macro/Compiler.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>

namespace macro
{
namespace
{
using Kind = Expression::Kind;

// Stands in moLabels for a label that was handed out but not yet placed. Placed labels hold an
// index into moStatements, which cannot reach this value.
constexpr size_t iUnplaced = SIZE_MAX;
constexpr std::wstring_view oBlockEnds[] = {L"End", L"Else", L"ElseIf", L"Case", L"Next", L"Loop", L"Wend"};

// Covers what can be told from the kinds and types alone. A Member target passes, since the object
// decides at run time, and so does a Variant value assigned to an array variable, as its content
// is not known yet.
void gvCheckAssignment(Assignment assignment, const Expression& target, const Expression& value)
{
    if (target.meKind == Kind::Constant)
        gvRefuse(L"Assignment to constant not permitted");
    if (target.meKind == Kind::Call || target.meKind == Kind::BuiltinCall)
        gvRefuse(L"Assignment to a procedure not permitted");
    if (assignment == Assignment::Set && !(gbMayBeObject(target) && gbMayBeObject(value)))
        gvRefuse(L"Object required");
    // Records need the very same type on both sides. The check comes before the array ones so that
    // a record meeting a Variant gets its own message.
    if ((gbHoldsRecords(target.miType) || gbHoldsRecords(value.miType)) && target.miType != value.miType)
        gvRefuse(target.miType == VT_VARIANT || value.miType == VT_VARIANT ? oRecordAsVariant
                                                                           : L"Type mismatch");
    if (target.mbFixedArray ||
        (gbIsArray(target.miType) && value.miType != target.miType && value.miType != VT_VARIANT))
        gvRefuse(L"Can't assign to array");
    if (gbIsArray(value.miType) && !gbIsArray(target.miType) && target.miType != VT_VARIANT)
        gvRefuse(L"Type mismatch");
    // Catches just the constant Nothing, a null dispatch pointer known while compiling; with Set
    // the same value is accepted.
    if (assignment == Assignment::Let && value.moValue.vt == VT_DISPATCH && !value.moValue.pdispVal)
        gvRefuse(L"Invalid use of Nothing");
}
} // namespace

void Compiler::mvBody(const Body& body)
{
    const Procedure& procedure = *body.mpProcedure;
    moTokens.mvSeek(body.miPosition);
    moScope.mvEnter(*body.mpProcedure);
    // Names of labels are local to a procedure, so those of the previous body must go before the
    // first statement is read.
    moNamedLabels.clear();

    mvInnerBlock();
    mvClose({L"End", goKeywordOf(procedure)});
    // This has to wait for the end of the body, because GoTo may name a label further down. The
    // error is put on the line that mentioned the name first.
    for (const auto& [name, named] : moNamedLabels)
    {
        if (procedure.moLabels[named.miLabel] == iUnplaced)
            gvRefuse(L"Label not defined: " + std::wstring(name), named.miFirstLine);
    }
}

// Stops before the word that ends a block; whether it is the right one is for the caller to say.
void Compiler::mvBlock()
{
    gvCheckStack();
    while (!mbAtBlockEnd())
    {
        if (moTokens.mbAt(Token::Kind::EndOfLine) || moTokens.mbAt(L":"))
            moTokens.moTake();
        else if (moTokens.mbAtLineStart() && moTokens.mbAt(Token::Kind::Name) && moTokens.moPeek(1).mbIs(L":"))
            mvPlace(miNamedLabel());
        else
            mvStatement();
    }
}

bool Compiler::mbAtBlockEnd() const
{
    // In a single-line If the line end closes the block. mvBlock asks this before it skips line
    // ends, so that one is left for the caller.
    return moTokens.mbAt(Token::Kind::EndOfText) ||
           (mbInSingleLineIf && moTokens.mbAt(Token::Kind::EndOfLine)) ||
           std::ranges::any_of(oBlockEnds, [&](auto word) { return moTokens.mbAt(word); });
}

void Compiler::mvStatement()
{
    static constexpr std::pair<std::wstring_view, void (Compiler::*)()> statements[] = {
        {L"Call", &Compiler::mvCall},     {L"Const", &Compiler::mvConstants}, {L"Debug", &Compiler::mvDebug},
        {L"Dim", &Compiler::mvVariables}, {L"Do", &Compiler::mvDo},           {L"Exit", &Compiler::mvExit},
        {L"For", &Compiler::mvFor},       {L"GoTo", &Compiler::mvGoTo},       {L"If", &Compiler::mvIf},
        {L"Let", &Compiler::mvLet},       {L"On", &Compiler::mvOnError},      {L"ReDim", &Compiler::mvReDim},
        {L"Resume", &Compiler::mvResume}, {L"Select", &Compiler::mvSelect},   {L"Set", &Compiler::mvSet},
        {L"While", &Compiler::mvWhile},   {L"With", &Compiler::mvWith},
    };

    // Noted before the handler moves the tokens on, because mvEmit stamps it on the actions.
    miStatementLine = moTokens.miLine();
    mbStatementStartsLine = moTokens.mbAtLineStart();
    // mbAccept takes the keyword when it matches, so a handler starts at the token after it.
    const auto* known =
        std::ranges::find_if(statements, [&](auto& row) { return moTokens.mbAccept(row.first); });
    if (known != std::end(statements))
        (this->*known->second)();
    else
        mvAssignmentOrCall();
    moTokens.mvExpectStatementEnd();
}

void Compiler::mvAssignmentOrCall()
{
    Expression head = moParser.moHead();
    if (moTokens.mbAt(L"="))
        mvAssignment(Assignment::Let, std::move(head));
    else
        mvEmit(statement::Call{moParser.moBareCall(std::move(head))});
}

void Compiler::mvAssignment(Assignment assignment, Expression target)
{
    moTokens.mvExpect(L"=");
    Expression value = moParser.moExpression();
    gvCheckAssignment(assignment, target, value);
    mvEmit(statement::Assign{assignment, std::move(target), std::move(value)});
}

// Emits one action for each array in the list, so "ReDim a(3), b(5)" becomes two.
void Compiler::mvReDim()
{
    const bool preserve = moTokens.mbAccept(L"Preserve");
    do
    {
        Expression array = moParser.moVariableOrField();
        if (array.mbFixedArray)
            gvRefuse(L"Array already dimensioned");
        if (!gbIsArray(array.miType) && array.miType != VT_VARIANT)
            gvRefuse(L"Expected array");

        auto [lower, upper] = moBounds();
        // Without As the elements keep the type the array was declared with. With it, a declared
        // array accepts only that same type, while a Variant may take on another one, though not a
        // record.
        const VARTYPE type = moTokens.mbAt(L"As") ? miAsClause() : giElementType(array.miType);
        if (gbIsArray(array.miType) && type != giElementType(array.miType))
            gvRefuse(L"Can't change data types of array elements");
        if (gbIsRecord(type) && !gbIsArray(array.miType))
            gvRefuse(oRecordAsVariant);
        mvEmit(statement::ReDim{std::move(array), std::move(lower), std::move(upper), type, preserve});
    } while (moTokens.mbAccept(L","));
}

void Compiler::mvOnError()
{
    moTokens.mvExpect(L"Error");
    statement::OnError onError{.mbResumeNext = moTokens.mbAccept(L"Resume")};
    moTokens.mvExpect(onError.mbResumeNext ? L"Next" : L"GoTo");
    // "GoTo 0" leaves miHandler at its default. It is tried first because miNamedLabel expects a
    // name.
    if (!onError.mbResumeNext && !moTokens.mbAccept(L"0"))
        onError.miHandler = miNamedLabel();
    mvEmit(onError);
}

void Compiler::mvResume()
{
    statement::Resume resume{.mbNext = moTokens.mbAccept(L"Next")};
    if (!resume.mbNext && !moTokens.mbAtStatementEnd())
        resume.miTarget = miNamedLabel();
    mvEmit(resume);
}

void Compiler::mvExit()
{
    if (moTokens.mbAccept(goKeywordOf(*moScope.mpProcedure())))
        return mvEmit(statement::Exit{});

    // Runs from the innermost loop outwards and stops at the first with the right keyword: "Exit
    // For" inside a Do inside a For leaves both loops.
    for (auto loop = moOpenLoops.rbegin(); loop != moOpenLoops.rend(); ++loop)
    {
        if (moTokens.mbAccept(loop->moKeyword))
            return mvEmit(statement::Jump{loop->miExit});
    }
    gvRefuse(L"Exit " + std::wstring(moTokens.moPeek().moText) + L" not allowed here");
}

// Debug.Print a; b, c: a left-out argument stands for each comma, which moves on to the next column.
void Compiler::mvDebug()
{
    moTokens.mvExpect(L".");
    moTokens.mvExpect(L"Print");
    Expression print = moScope.moFind(L"Debug.Print").value();
    // "a; b, c" gives the operands a, b, Omitted, c. All tokens are used up here, so moBareCall
    // finds the end of the statement and just checks the call.
    while (!moTokens.mbAtStatementEnd())
    {
        if (moTokens.mbAccept(L","))
            print.moOperands.push_back({Expression::Kind::Omitted});
        else if (!moTokens.mbAccept(L";"))
            print.moOperands.push_back(moParser.moExpression());
    }
    mvEmit(statement::Call{moParser.moBareCall(std::move(print))});
}

void Compiler::mvEmit(statement::Action action)
{
    moScope.mpProcedure()->moStatements.push_back({std::move(action), miStatementLine});
}

Label Compiler::miNewLabel()
{
    std::vector<size_t>& labels = moScope.mpProcedure()->moLabels;
    labels.push_back(iUnplaced);
    return labels.size() - 1;
}

// Gives the same label for a name whether a jump or the definition comes first, and remembers the
// line of that first mention for mvBody.
Label Compiler::miNamedLabel()
{
    const std::wstring_view name = moTokens.moExpectName();
    if (!moNamedLabels.contains(name))
        moNamedLabels[name] = {miNewLabel(), moTokens.miLine()};
    return moNamedLabels[name].miLabel;
}

// At the statement that is emitted next.
void Compiler::mvPlace(Label label)
{
    // The position is the current length of the list: after four statements the label gets 4, the
    // index of the fifth. At the end of a body that is one past the last statement. An old value
    // other than iUnplaced means the name was placed before.
    Procedure& procedure = *moScope.mpProcedure();
    if (std::exchange(procedure.moLabels[label], procedure.moStatements.size()) != iUnplaced)
        gvRefuse(L"Duplicate label");
}
} // namespace macro
