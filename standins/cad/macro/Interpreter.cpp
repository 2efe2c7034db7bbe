#include "standins/cad/macro/Interpreter.h"

#include "framework/ComError.h"
#include "framework/ScopeExit.h"
#include "standins/cad/macro/Scope.h"
#include "standins/cad/macro/Values.h"

#include <ranges>

namespace macro
{
namespace
{
Variant goNewValue(const Program& program, const Variable& variable);

// Each field holds what a new variable of its type would.
Variant goNewRecord(const Program& program, VARTYPE type)
{
    std::vector<Variant> fields;
    for (const Variable& field : program.moRecords[type - iFirstRecordType].moFields | std::views::values)
        fields.push_back(goNewValue(program, field));
    return goArrayOf(VT_VARIANT, std::move(fields));
}

// Gives each element of an array of records that has none its record.
void gvFillRecords(const Program& program, SAFEARRAY* array, VARTYPE type)
{
    if (!array || !gbHoldsRecords(type))
        return;

    glCheck(SafeArrayLock(array));
    const ScopeExit unlock([&] { SafeArrayUnlock(array); });
    for (VARIANT& element : std::span(static_cast<VARIANT*>(array->pvData), array->rgsabound[0].cElements))
    {
        if (element.vt == VT_EMPTY)
            element = goNewRecord(program, giElementType(type)).moDetach();
    }
}

Variant goNewValue(const Program& program, const Variable& variable)
{
    const VARTYPE type = variable.miType;
    if (gbIsRecord(type))
        return goNewRecord(program, type);
    if (!variable.moFixedBounds)
        return goInitialValue(giStorageType(type));

    Variant array = goNewArray(giElementType(giStorageType(type)), *variable.moFixedBounds);
    array.parray->fFeatures |= FADF_FIXEDSIZE;
    gvFillRecords(program, array.parray, type);
    return array;
}

Place goAllocate(const Program& program, const Variable& variable)
{
    return Place::mzVariable(giStorageType(variable.miType), goNewValue(program, variable));
}

void gvAssign(const Place& place, Assignment assignment, Variant value)
{
    if (assignment == Assignment::Set)
        place.mvStore(std::move(value));
    else if (gbIsObject(place.miType()))
        gvPutProperty(place.moLoad(), oDefaultMember, {}, assignment, std::move(value));
    else
        place.mvStore(goPlainValue(std::move(value)));
}

// A Variant counter takes any number as it is.
Variant goForCounter(const Place& counter, Variant value)
{
    value = goPlainValue(std::move(value));
    const VARTYPE own = value.vt == VT_DATE ? value.vt : giNumericType(value);
    return goConvert(std::move(value), counter.miType() == VT_VARIANT ? own : counter.miType());
}
} // namespace

Variant Interpreter::mzRun(const Program& program, const Procedure& entry, const MacroHost& host)
{
    Run run{program, host};
    for (const Variable& variable : program.moGlobals)
        run.moGlobals.push_back(goAllocate(program, variable));

    const Procedure application;
    return Interpreter(run, application, {}).moCall(goCallOf(entry));
}

Interpreter::Interpreter(Run& run, const Procedure& procedure, std::vector<Place> arguments)
    : moRun(run), moProcedure(procedure), moLocals(std::move(arguments))
{
    while (moLocals.size() < procedure.moLocals.size())
        moLocals.push_back(goAllocate(run.moProgram, procedure.moLocals[moLocals.size()]));
}

Variant Interpreter::moRunBody()
{
    while (miNext < moProcedure.moStatements.size())
    {
        const size_t current = miNext++;
        if (std::optional<Error> error = moTryStatement(moProcedure.moStatements[current]))
            mvHandle(std::move(*error), current);
        moPointedAt.clear();
    }

    // A handler that runs to the end has dealt with its error.
    if (miFailed)
        moRun.moErr = {};
    return moProcedure.miResultType == iNoResult ? Variant()
                                                 : moLocals[moProcedure.moParameters.size()].moLoad();
}

std::optional<Error> Interpreter::moTryStatement(const Statement& current)
{
    try
    {
        std::visit([this](const auto& action) { mvExecute(action); }, current.moAction);
        return std::nullopt;
    }
    catch (...)
    {
        return goCaughtError(current.miLine);
    }
}

void Interpreter::mvHandle(Error error, size_t failed)
{
    if (miFailed || (!moOnError.mbResumeNext && !moOnError.miHandler))
        throw error;

    moRun.moErr = std::move(error);
    if (moOnError.miHandler)
    {
        miFailed = failed;
        mvJump(*moOnError.miHandler);
    }
}

void Interpreter::mvExecute(const statement::Assign& assign)
{
    const Expression& target = assign.moTarget;
    Variant value = moEvaluate(assign.moValue);
    if (assign.meAssignment == Assignment::Set && !gbIsObject(value.vt))
        gvFail(Fault::ObjectRequired);
    if (target.mbIsVariable() || target.meKind == Expression::Kind::Field)
        return gvAssign(moLocate(target), assign.meAssignment, std::move(value));

    const Place base = moLocate(target.moOperands[0]);
    if (target.meKind == Expression::Kind::Index && !gbIsObject(base.moPeek().vt))
        gvAssign(moIndex(base, target), assign.meAssignment, std::move(value));
    else
        gvPutProperty(base.moLoad(), target.moMember, moArguments(target, 1), assign.meAssignment,
                      std::move(value));
}

void Interpreter::mvExecute(const statement::ReDim& reDim)
{
    const int lower = giToInt(moEvaluate(reDim.moLower));
    const int upper = giToInt(moEvaluate(reDim.moUpper));
    const Place array = moLocate(reDim.moArray);
    array.mvResize(reDim.miElementType, goBounds(lower, upper), reDim.mbPreserve);
    gvFillRecords(moRun.moProgram, &array.moArray(), reDim.moArray.miType);
}

void Interpreter::mvExecute(const statement::JumpIf& jump)
{
    if (gbIsTrue(moEvaluate(jump.moCondition)) == jump.mbExpected)
        mvJump(jump.miTarget);
}

void Interpreter::mvExecute(const statement::For& start)
{
    moLoops.erase(start.moLoop.miBody);
    const Place counter = moLocate(start.moLoop.moVariable);
    Variant first = goForCounter(counter, moEvaluate(start.moFirst));
    Count count{goForCounter(counter, moEvaluate(start.moLast)),
                goForCounter(counter, moEvaluate(start.moStep))};

    counter.mvStore(std::move(first));
    moLoops[start.moLoop.miBody] = std::move(count);
    mvEnterOrLeave(start.moLoop);
}

void Interpreter::mvExecute(const statement::ForEach& start)
{
    moLoops.erase(start.moLoop.miBody);
    const Place collection = moLocate(start.moCollection);
    const bool object = gbIsObject(collection.moPeek().vt);
    const std::vector<Variant> items = object ? goEnumerate(collection.moLoad()) : collection.moLoadElements();

    moLoops[start.moLoop.miBody] = std::deque(items.begin(), items.end());
    mvEnterOrLeave(start.moLoop);
}

void Interpreter::mvExecute(const statement::Next& next)
{
    const auto progress = moLoops.find(next.moLoop.miBody);
    if (progress == moLoops.end())
        gvFail(Fault::LoopNotInitialized);

    if (const auto* count = std::get_if<Count>(&progress->second))
    {
        const Place counter = moLocate(next.moLoop.moVariable);
        counter.mvStore(goApply(Operator::Add, {counter.moLoad(), true}, {count->moStep}));
    }
    mvEnterOrLeave(next.moLoop);
}

void Interpreter::mvEnterOrLeave(const statement::Loop& loop)
{
    const Place variable = moLocate(loop.moVariable);
    Progress& progress = moLoops.at(loop.miBody);
    bool enter = false;
    if (const auto* count = std::get_if<Count>(&progress))
    {
        const Operator within =
            gfToDouble(count->moStep) < 0 ? Operator::GreaterOrEqual : Operator::LessOrEqual;
        enter = gbIsTrue(goApply(within, {variable.moLoad()}, {count->moLast}));
    }
    else
    {
        auto& items = std::get<std::deque<Variant>>(progress);
        enter = !items.empty();
        variable.mvStore(enter ? std::move(items.front()) : goInitialValue(variable.miType()));
        if (enter)
            items.pop_front();
    }
    mvJump(enter ? loop.miBody : loop.miExit);
}

void Interpreter::mvExecute(const statement::OnError& onError)
{
    moOnError = onError;
    moRun.moErr = {};
}

void Interpreter::mvExecute(const statement::Resume& resume)
{
    if (!miFailed)
        gvFail(Fault::ResumeWithoutError);

    if (resume.miTarget)
        mvJump(*resume.miTarget);
    else
        miNext = *miFailed + (resume.mbNext ? 1 : 0);
    miFailed.reset();
    moRun.moErr = {};
}

void Interpreter::mvExecute(const statement::Exit&)
{
    miNext = moProcedure.moStatements.size();
    moRun.moErr = {};
}
} // namespace macro
