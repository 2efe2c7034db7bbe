// Runs one call of one procedure.
#pragma once

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/MacroEngine.h"
#include "standins/cad/macro/Program.h"

#include <map>

namespace macro
{
class Interpreter
{
public:
    // Gives the procedure's result, or throws the Error that nothing handled.
    [[nodiscard]] static Variant mzRun(const Program& program, const Procedure& entry, const MacroHost& host);

private:
    // What all calls of a run share.
    struct Run
    {
        const Program& moProgram;
        const MacroHost& moHost;
        std::vector<Place> moGlobals{};
        Error moErr{};
    };

    struct Count
    {
        Variant moLast;
        Variant moStep;
    };

    // What a For loop counts to, or the items that a For Each loop has yet to visit.
    using Progress = std::variant<Count, std::deque<Variant>>;

    Interpreter(Run& run, const Procedure& procedure, std::vector<Place> arguments);

    // Interpreter.cpp: statements
    Variant moRunBody();
    std::optional<Error> moTryStatement(const Statement& current);
    void mvHandle(Error error, size_t failed);
    void mvJump(Label label) { miNext = moProcedure.moLabels[label]; }

    void mvExecute(const statement::Assign& assign);
    void mvExecute(const statement::Call& call) { moEvaluate(call.moCall); }
    void mvExecute(const statement::ReDim& reDim);
    void mvExecute(const statement::Jump& jump) { mvJump(jump.miTarget); }
    void mvExecute(const statement::JumpIf& jump);
    void mvExecute(const statement::For& start);
    void mvExecute(const statement::ForEach& start);
    void mvExecute(const statement::Next& next);
    void mvExecute(const statement::OnError& onError);
    void mvExecute(const statement::Resume& resume);
    void mvExecute(const statement::Exit&);
    void mvEnterOrLeave(const statement::Loop& loop);

    // InterpreterExpressions.cpp
    Variant moEvaluate(const Expression& expression);
    Variant moOperate(const Expression& operation);
    Variant moCall(const Expression& call);
    Variant moCallBuiltin(const Expression& call);
    Variant moCallMember(const Expression& member);
    Place moBind(const Procedure& procedure, const Parameter& parameter, const Expression& argument);
    Place moLocate(const Expression& expression);
    Place moIndex(const Place& base, const Expression& index);
    std::vector<Place> moArguments(const Expression& expression, size_t first);

    Run& moRun;
    const Procedure& moProcedure;
    std::vector<Place> moLocals;
    size_t miNext = 0;
    std::map<Label, Progress> moLoops;
    statement::OnError moOnError;
    std::optional<size_t> miFailed; // the statement whose error is being handled
    std::vector<Place> moPointedAt; // what StrPtr has given away in this statement
};
} // namespace macro
