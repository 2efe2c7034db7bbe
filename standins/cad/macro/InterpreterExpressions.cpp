#include "standins/cad/macro/Interpreter.h"

#include "standins/cad/macro/Builtins.h"
#include "standins/cad/macro/Imports.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>

namespace macro
{
using Kind = Expression::Kind;

Variant Interpreter::moEvaluate(const Expression& expression)
{
    gvCheckStack();
    switch (expression.meKind)
    {
    case Kind::Constant:
        return goCopy(expression.moValue);
    case Kind::Omitted:
        return goMissing();
    case Kind::Parentheses:
        return moEvaluate(expression.moOperands[0]);
    case Kind::Operation:
        return moOperate(expression);
    case Kind::Call:
        return moCall(expression);
    case Kind::BuiltinCall:
        return moCallBuiltin(expression);
    case Kind::Member:
        return moCallMember(expression);
    default:
        return moLocate(expression).moLoad();
    }
}

Variant Interpreter::moOperate(const Expression& operation)
{
    const auto evaluate = [this](const Expression& operand) {
        return Operand{moEvaluate(operand), operand.miType == VT_VARIANT};
    };

    Operand left = evaluate(operation.moOperands[0]);
    if (operation.moOperands.size() == 1)
        return goApply(operation.meOperator, std::move(left));

    // A row of ampersands has all its terms in one operation.
    for (const Expression& operand :
         std::span(operation.moOperands).subspan(1, operation.moOperands.size() - 2))
        left = {goApply(operation.meOperator, std::move(left), evaluate(operand)), false};
    return goApply(operation.meOperator, std::move(left), evaluate(operation.moOperands.back()));
}

Variant Interpreter::moCall(const Expression& call)
{
    const Procedure& procedure = *call.mpProcedure;
    std::vector<Place> arguments;
    for (size_t index = 0; const Parameter& parameter : procedure.moParameters)
    {
        const bool given = index < call.moOperands.size() && call.moOperands[index].meKind != Kind::Omitted;
        arguments.push_back(given ? moBind(procedure, parameter, call.moOperands[index])
                                  : Place::mzVariable(parameter.miType, *parameter.moDefault));
        ++index;
    }

    if (procedure.moImport)
        return goCallImport(procedure, arguments);
    return Interpreter(moRun, procedure, std::move(arguments)).moRunBody();
}

Place Interpreter::moBind(const Procedure& procedure, const Parameter& parameter, const Expression& argument)
{
    // A DLL may write into a string although it is passed ByVal.
    const bool shared = !parameter.mbByValue || (procedure.moImport && parameter.miType == VT_BSTR);
    const Place place = moLocate(argument);
    const VARTYPE type = giStorageType(parameter.miType);
    const bool fits = type == VT_VARIANT || type == place.miType();
    return shared && fits && !place.mbIsTemporary() ? place : Place::mzVariable(type, place.moLoad());
}

Variant Interpreter::moCallBuiltin(const Expression& call)
{
    const Builtin& builtin = *call.mpBuiltin;
    const std::vector<Place> arguments = moArguments(call, 0);
    if (builtin.miTraits & Builtin::GivesPointer)
        moPointedAt.push_back(arguments[0]);

    // The forms that end in $ cannot give Null, and fail on it instead.
    const auto isNull = [](const Place& argument) { return argument.moPeek().vt == VT_NULL; };
    if ((builtin.miTraits & Builtin::PassesNull) && call.miType == VT_VARIANT &&
        std::ranges::any_of(arguments, isNull))
        return goInitialValue(VT_NULL);
    return builtin.mpFunction(Arguments(arguments, moRun.moErr, moRun.moHost));
}

Variant Interpreter::moCallMember(const Expression& member)
{
    const Variant object = moEvaluate(member.moOperands[0]);
    return goInvoke(object, member.moMember, moArguments(member, 1));
}

// The variable or element that the expression names; else a temporary that holds its value.
Place Interpreter::moLocate(const Expression& expression)
{
    gvCheckStack();
    switch (expression.meKind)
    {
    case Kind::Global:
        return moRun.moGlobals[expression.miSlot];
    case Kind::Local:
        return moLocals[expression.miSlot];
    case Kind::Index:
        return moIndex(moLocate(expression.moOperands[0]), expression);
    case Kind::Field:
        return moLocate(expression.moOperands[0]).moField(expression.miSlot, giStorageType(expression.miType));
    default:
        return Place::mzTemporary(moEvaluate(expression));
    }
}

Place Interpreter::moIndex(const Place& base, const Expression& index)
{
    if (gbIsObject(base.moPeek().vt))
    {
        const Variant object = base.moLoad();
        return Place::mzTemporary(goInvoke(object, oDefaultMember, moArguments(index, 1)));
    }

    if (index.moOperands.size() != 2)
        gvFail(Fault::SubscriptOutOfRange);
    return base.moElement(giToInt(moEvaluate(index.moOperands[1])));
}

std::vector<Place> Interpreter::moArguments(const Expression& expression, size_t first)
{
    std::vector<Place> arguments;
    for (const Expression& operand : std::span(expression.moOperands).subspan(first))
        arguments.push_back(moLocate(operand));
    return arguments;
}
} // namespace macro
