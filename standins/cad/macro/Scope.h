// What each name means at the point that the compiler has reached.
#pragma once

#include "standins/cad/macro/LibraryNames.h"
#include "standins/cad/macro/MacroEngine.h"
#include "standins/cad/macro/Program.h"

namespace macro
{
// A name means an expression: a constant, a variable, or a call that still lacks its arguments.
class Scope
{
public:
    Scope(Program& program, const MacroHost& host);

    // Declarations belong to the module until the first procedure is entered.
    void mvEnter(Procedure& procedure);
    void mvDeclare(std::wstring_view name, Expression meaning);
    [[nodiscard]] Expression moNewVariable(const Variable& variable);

    void mvRequireDeclarations() { mbExplicit = true; }
    [[nodiscard]] Expression moDeclareImplicitly(std::wstring_view name);

    // The procedure's names hide the module's, these the language's, and these the application's.
    [[nodiscard]] std::optional<Expression> moFind(std::wstring_view name) const;
    [[nodiscard]] VARTYPE miFindType(std::wstring_view name) const;

    // A Type or an Enum of the module, which hides the language's and the application's of its name.
    void mvDeclareType(std::wstring_view name, VARTYPE type);
    [[nodiscard]] const Record& moRecord(VARTYPE type) const;

    // Null outside procedures.
    [[nodiscard]] Procedure* mpProcedure() const { return mpCurrent; }

    void mvEnterWith(const Expression& object) { moWithObjects.push_back(object); }
    void mvLeaveWith() { moWithObjects.pop_back(); }
    [[nodiscard]] const Expression& moWithObject() const;

private:
    using Names = std::map<std::wstring, Expression, LessNoCase>;

    std::optional<Expression> moFindInHost(std::wstring_view name) const;

    Program& moProgram;
    const MacroHost& moHost;
    const LibraryNames& moLibrary;
    Procedure* mpCurrent = nullptr;
    bool mbExplicit = false;
    Names moModuleNames;
    std::map<std::wstring, VARTYPE, LessNoCase> moTypes;
    Names moLocalNames;
    std::vector<Expression> moWithObjects;
};

[[nodiscard]] Expression goConstant(Variant value);
[[nodiscard]] Expression goCallOf(const Procedure& procedure);
} // namespace macro
