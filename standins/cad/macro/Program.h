// A compiled module: expressions are trees with every name resolved, statements a flat list with jumps.
//
// Being flat is what lets GoTo and Resume land anywhere, even inside a loop or a branch.
#pragma once

#include "standins/cad/macro/Automation.h"
#include "standins/cad/macro/Operators.h"

#include <deque>
#include <optional>
#include <variant>

namespace macro
{
struct Builtin;
struct Procedure;

// Two types that only the compiler knows.
constexpr VARTYPE iNoResult = VT_VOID;
constexpr VARTYPE iSomeScalar = VT_EMPTY; // an operator's result that is not a Variant

struct Expression
{
    enum class Kind
    {
        Constant,    // moValue
        Omitted,     // an argument that was left out
        Global,      // miSlot
        Local,       // miSlot
        Parentheses, // one operand, which no longer goes by reference
        Operation,   // meOperator on one or two operands, and Concatenate on any number of them
        Call,        // mpProcedure with the operands
        BuiltinCall, // mpBuiltin with the operands
        Member,      // moMember of the first operand, with the other operands
        Index,       // an element or the default member of the first operand, by the other operands
        Field,       // field miSlot of the record that is the first operand
    };

    Kind meKind = Kind::Constant;
    VARTYPE miType = VT_VARIANT; // as declared
    std::vector<Expression> moOperands{};

    Variant moValue{};
    size_t miSlot = 0;
    bool mbFixedArray = false;
    Operator meOperator{};
    const Procedure* mpProcedure = nullptr;
    const Builtin* mpBuiltin = nullptr;
    std::wstring moMember{};

    [[nodiscard]] bool mbIsVariable() const { return meKind == Kind::Global || meKind == Kind::Local; }
};

// An index into Procedure::moLabels.
using Label = size_t;

namespace statement
{
struct Assign
{
    Assignment meAssignment;
    Expression moTarget;
    Expression moValue;
};

struct Call
{
    Expression moCall;
};

struct ReDim
{
    Expression moArray;
    Expression moLower;
    Expression moUpper;
    VARTYPE miElementType;
    bool mbPreserve;
};

struct Jump
{
    Label miTarget;
};

struct JumpIf
{
    Expression moCondition;
    bool mbExpected;
    Label miTarget;
};

// What the two ends of a For or For Each loop share.
struct Loop
{
    Expression moVariable;
    Label miBody; // also tells the loops of a procedure apart
    Label miExit;
};

struct For
{
    Loop moLoop;
    Expression moFirst;
    Expression moLast;
    Expression moStep;
};

struct ForEach
{
    Loop moLoop;
    Expression moCollection;
};

struct Next
{
    Loop moLoop;
};

// With neither, errors go to the caller.
struct OnError
{
    bool mbResumeNext = false;
    std::optional<Label> miHandler{};
};

// With neither, the statement that failed runs again.
struct Resume
{
    bool mbNext = false;
    std::optional<Label> miTarget{};
};

struct Exit
{
};

using Action = std::variant<Assign, Call, ReDim, Jump, JumpIf, For, ForEach, Next, OnError, Resume, Exit>;
} // namespace statement

struct Statement
{
    statement::Action moAction;
    int miLine;
};

struct Variable
{
    VARTYPE miType = VT_VARIANT;
    std::optional<SAFEARRAYBOUND> moFixedBounds{};
};

// A user-defined type. Its values are arrays of its fields, which only the compiler tells from other arrays.
struct Record
{
    std::wstring moName;
    std::vector<std::pair<std::wstring, Variable>> moFields;
};

struct Parameter
{
    std::wstring moName;
    VARTYPE miType = VT_VARIANT;
    bool mbByValue = false;
    std::optional<Variant> moDefault; // makes it optional
};

// Where the code of a Declare is.
struct Import
{
    std::wstring moLibrary;
    std::wstring moEntryPoint;
};

struct Procedure
{
    std::wstring moName;
    std::vector<Parameter> moParameters;
    VARTYPE miResultType = iNoResult;
    std::optional<Import> moImport;

    std::vector<Variable> moLocals; // the parameters, a function's result, then the rest
    std::deque<Statement> moStatements;
    std::vector<size_t> moLabels; // the statement at each label
};

struct Program
{
    std::deque<Record> moRecords; // their types are giRecordType of the index
    std::vector<Variable> moGlobals;
    std::deque<Procedure> moProcedures; // expressions point at them
};
} // namespace macro
