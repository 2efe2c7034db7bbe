#include "standins/cad/macro/Scope.h"

#include "standins/cad/macro/Builtins.h"
#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

namespace macro
{
namespace
{
using Kind = Expression::Kind;

constexpr std::pair<std::wstring_view, VARTYPE> oTypes[] = {
    {L"Variant", VT_VARIANT}, {L"String", VT_BSTR}, {L"Boolean", VT_BOOL}, {L"Byte", VT_UI1},
    {L"Integer", VT_I2},      {L"Long", VT_I4},     {L"LongLong", VT_I8},  {L"LongPtr", VT_I8},
    {L"Single", VT_R4},       {L"Double", VT_R8},   {L"Date", VT_DATE},    {L"Object", VT_DISPATCH},
};

std::optional<Expression> goFindInLanguage(std::wstring_view name)
{
    if (std::optional<Variant> value = goFindConstant(name))
        return goConstant(std::move(*value));

    const bool textForm = name.ends_with(L'$');
    const Builtin* builtin = gpFindBuiltin(name.substr(0, name.size() - (textForm ? 1 : 0)));
    if (!builtin || (textForm && !(builtin->miTraits & Builtin::HasTextForm)))
        return std::nullopt;
    return Expression{.meKind = Kind::BuiltinCall,
                      .miType = textForm ? VARTYPE{VT_BSTR} : builtin->miResultType,
                      .mpBuiltin = builtin};
}
} // namespace

Expression goConstant(Variant value)
{
    const VARTYPE type = value.vt == VT_EMPTY || value.vt == VT_NULL ? VARTYPE{VT_VARIANT} : value.vt;
    return {.meKind = Kind::Constant, .miType = type, .moValue = std::move(value)};
}

Expression goCallOf(const Procedure& procedure)
{
    return {.meKind = Kind::Call, .miType = procedure.miResultType, .mpProcedure = &procedure};
}

Scope::Scope(Program& program, const MacroHost& host)
    : moProgram(program), moHost(host), moLibrary(LibraryNames::mzOf(host.moLibrary))
{
}

void Scope::mvEnter(Procedure& procedure)
{
    mpCurrent = &procedure;
    moLocalNames.clear();
    for (const Parameter& parameter : procedure.moParameters)
        mvDeclare(parameter.moName, moNewVariable({parameter.miType}));
    if (procedure.miResultType != iNoResult)
        mvDeclare(procedure.moName, moNewVariable({procedure.miResultType}));
}

void Scope::mvDeclare(std::wstring_view name, Expression meaning)
{
    Names& names = mpCurrent ? moLocalNames : moModuleNames;
    if (!names.emplace(name, std::move(meaning)).second)
        gvRefuse(L"Duplicate declaration in current scope: " + std::wstring(name));
}

Expression Scope::moNewVariable(const Variable& variable)
{
    std::vector<Variable>& variables = mpCurrent ? mpCurrent->moLocals : moProgram.moGlobals;
    variables.push_back(variable);
    return {.meKind = mpCurrent ? Kind::Local : Kind::Global,
            .miType = variable.miType,
            .miSlot = variables.size() - 1,
            .mbFixedArray = variable.moFixedBounds.has_value()};
}

Expression Scope::moDeclareImplicitly(std::wstring_view name)
{
    if (mbExplicit)
        gvRefuse(L"Variable not defined: " + std::wstring(name));

    Expression variable = moNewVariable({});
    mvDeclare(name, variable);
    return variable;
}

std::optional<Expression> Scope::moFind(std::wstring_view name) const
{
    for (const Names* names : {&moLocalNames, &moModuleNames})
    {
        if (const auto found = names->find(name); found != names->end())
            return found->second;
    }
    if (std::optional<Expression> meaning = goFindInLanguage(name))
        return meaning;
    return moFindInHost(name);
}

std::optional<Expression> Scope::moFindInHost(std::wstring_view name) const
{
    for (const auto& [global, value] : moHost.moGlobals)
    {
        if (gbEqualNoCase(global, name))
            return goConstant(value);
    }
    if (const auto found = moLibrary.moConstants.find(name); found != moLibrary.moConstants.end())
        return goConstant(found->second);
    return std::nullopt;
}

VARTYPE Scope::miFindType(std::wstring_view name) const
{
    if (const auto own = moTypes.find(name); own != moTypes.end())
        return own->second;
    for (const auto& [known, type] : oTypes)
    {
        if (gbEqualNoCase(known, name))
            return type;
    }

    const auto found = moLibrary.moTypes.find(name);
    if (found == moLibrary.moTypes.end())
        gvRefuse(L"User-defined type not defined: " + std::wstring(name));
    return found->second;
}

void Scope::mvDeclareType(std::wstring_view name, VARTYPE type)
{
    if (!moTypes.emplace(name, type).second)
        gvRefuse(L"Duplicate declaration in current scope: " + std::wstring(name));
}

const Record& Scope::moRecord(VARTYPE type) const
{
    return moProgram.moRecords[giElementType(type) - iFirstRecordType];
}

const Expression& Scope::moWithObject() const
{
    if (moWithObjects.empty())
        gvRefuse(L"Invalid or unqualified reference");
    return moWithObjects.back();
}
} // namespace macro
