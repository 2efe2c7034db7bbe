#include "standins/cad/macro/MacroEngine.h"

#include "standins/cad/macro/Compiler.h"
#include "standins/cad/macro/Interpreter.h"

namespace
{
const macro::Procedure* gpFindEntry(const macro::Program& program, std::wstring_view name)
{
    for (const macro::Procedure& procedure : program.moProcedures)
    {
        const bool needsArguments = !procedure.moParameters.empty() && !procedure.moParameters[0].moDefault;
        if (gbEqualNoCase(procedure.moName, name) && !procedure.moImport && !needsArguments)
            return &procedure;
    }
    return nullptr;
}
} // namespace

MacroOutcome goRunMacro(std::wstring_view source, std::wstring_view procedure, const MacroHost& host)
{
    using enum MacroOutcome::Kind;
    MacroOutcome::Kind failure = CompileError;
    try
    {
        const macro::Program program = macro::Compiler::mzCompile(source, host);
        const macro::Procedure* entry = gpFindEntry(program, procedure);
        if (!entry)
            return {NoSuchProcedure, {}, 0, 0, {}};

        failure = RuntimeError;
        return {Done, macro::Interpreter::mzRun(program, *entry, host), 0, 0, {}};
    }
    catch (...)
    {
        macro::Error error = macro::goCaughtError(0);
        return {failure, {}, error.miNumber, error.miLine, std::move(error.moDescription)};
    }
}
