#include "standins/cad/macro/Compiler.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Imports.h"
#include "standins/cad/macro/Preprocessor.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>

namespace macro
{
namespace
{
void gvCheckParameter(const Procedure& procedure, const Parameter& parameter)
{
    if (gbIsArray(parameter.miType) && (parameter.mbByValue || parameter.moDefault))
        gvRefuse(L"Array argument must be ByRef and not Optional");
    if (gbIsRecord(parameter.miType) && parameter.mbByValue)
        gvRefuse(L"User-defined type may not be passed ByVal");

    for (const Parameter& earlier : procedure.moParameters)
    {
        if (gbEqualNoCase(earlier.moName, parameter.moName))
            gvRefuse(L"Duplicate declaration in current scope: " + parameter.moName);
        if (earlier.moDefault && !parameter.moDefault)
            gvRefuse(L"Expected: Optional");
    }
}

SAFEARRAYBOUND goFixedBounds(const std::pair<Expression, Expression>& bounds)
{
    return goBounds(giToInt(goFold(bounds.first)), giToInt(goFold(bounds.second)));
}
} // namespace

std::wstring_view goKeywordOf(const Procedure& procedure)
{
    return procedure.miResultType == iNoResult ? L"Sub" : L"Function";
}

Program Compiler::mzCompile(std::wstring_view source, const MacroHost& host)
{
    Program program;
    Compiler compiler(source, program, host);
    try
    {
        compiler.mvModule();
    }
    catch (...)
    {
        throw goCaughtError(compiler.moTokens.miLine());
    }
    return program;
}

Compiler::Compiler(std::wstring_view source, Program& program, const MacroHost& host)
    : moProgram(program), moScope(program, host), moTokens(Preprocessor::mzRead(source, moScope))
{
}

void Compiler::mvModule()
{
    for (; !moTokens.mbAt(Token::Kind::EndOfText); moTokens.moTake())
    {
        if (!moTokens.mbAt(Token::Kind::EndOfLine))
            mvModuleStatement();
        if (!moTokens.mbAt(L":"))
            moTokens.mvExpectLineEnd();
    }

    for (const Body& body : moBodies)
        mvBody(body);
}

void Compiler::mvModuleStatement()
{
    // There is one module, so who may see a name makes no difference.
    const bool access = moTokens.mbAccept(L"Private") || moTokens.mbAccept(L"Public");
    if (moTokens.mbAt(L"Sub") || moTokens.mbAt(L"Function"))
        mvProcedure();
    else if (!moBodies.empty())
        gvRefuse(L"Only comments may appear after End Sub or End Function");
    else if (moTokens.mbAccept(L"Const"))
        mvConstants();
    else if (moTokens.mbAccept(L"Type"))
        mvRecord();
    else if (moTokens.mbAccept(L"Enum"))
        mvEnumeration();
    else if (moTokens.mbAccept(L"Declare"))
        mvImport();
    else if (access || moTokens.mbAccept(L"Dim"))
        mvVariables();
    else if (moTokens.mbAccept(L"Option"))
        mvOption();
    else
        gvRefuse(L"Invalid outside procedure");
}

void Compiler::mvOption()
{
    moTokens.mvExpect(L"Explicit");
    moScope.mvRequireDeclarations();
}

void Compiler::mvImport()
{
    moTokens.mvExpect(L"PtrSafe");
    Procedure& procedure = moProcedureName();
    moTokens.mvExpect(L"Lib");
    std::wstring library = moTokens.moExpectString();
    procedure.moImport = {library, moTokens.mbAccept(L"Alias") ? moTokens.moExpectString() : procedure.moName};
    mvSignature(procedure);
    if (!gbCanImport(procedure))
        gvRefuse(L"Only whole numbers and ByVal strings can be passed to a DLL");
}

void Compiler::mvProcedure()
{
    const int line = moTokens.miLine();
    Procedure& procedure = moProcedureName();
    mvSignature(procedure);
    moBodies.push_back({&procedure, moTokens.miPosition()});

    const std::wstring_view keyword = goKeywordOf(procedure);
    while (!moTokens.moTake().mbIs(L"End") || !moTokens.mbAccept(keyword))
    {
        if (moTokens.mbAt(Token::Kind::EndOfText))
            gvRefuse(L"Expected: End " + std::wstring(keyword), line);
    }
}

Procedure& Compiler::moProcedureName()
{
    Procedure& procedure = moProgram.moProcedures.emplace_back();
    if (moTokens.mbAccept(L"Function"))
        procedure.miResultType = VT_VARIANT;
    else
        moTokens.mvExpect(L"Sub");
    procedure.moName = moTokens.moExpectName();
    return procedure;
}

void Compiler::mvSignature(Procedure& procedure)
{
    if (!mbAcceptEmptyParentheses() && moTokens.mbAccept(L"("))
    {
        do
        {
            Parameter parameter = moParameter();
            gvCheckParameter(procedure, parameter);
            procedure.moParameters.push_back(std::move(parameter));
        } while (moTokens.mbAccept(L","));
        moTokens.mvExpect(L")");
    }

    if (procedure.miResultType != iNoResult && moTokens.mbAt(L"As"))
    {
        procedure.miResultType = miAsClause();
        procedure.miResultType |= mbAcceptEmptyParentheses() ? VT_ARRAY : 0;
    }
    moScope.mvDeclare(procedure.moName, goCallOf(procedure));
}

Parameter Compiler::moParameter()
{
    Parameter parameter;
    const bool optional = moTokens.mbAccept(L"Optional");
    parameter.mbByValue = !moTokens.mbAccept(L"ByRef") && moTokens.mbAccept(L"ByVal");
    parameter.moName = moTokens.moExpectName();
    const bool array = mbAcceptEmptyParentheses();
    parameter.miType = miAsClause() | (array ? VT_ARRAY : 0);
    if (!optional)
        return parameter;
    if (gbIsRecord(parameter.miType))
        gvRefuse(L"Optional argument must be Variant or intrinsic type");

    if (!moTokens.mbAccept(L"="))
        parameter.moDefault = parameter.miType == VT_VARIANT ? goMissing() : goInitialValue(parameter.miType);
    else if (moTokens.mbAccept(L"Nothing"))
        parameter.moDefault = goInitialValue(VT_DISPATCH);
    else
        parameter.moDefault = moParser.moConstant();
    parameter.moDefault = goConvert(std::move(*parameter.moDefault), parameter.miType);
    return parameter;
}

void Compiler::mvVariables()
{
    do
    {
        Variable variable;
        const std::wstring_view name = moTokens.moExpectName();
        const bool array = moTokens.mbAt(L"(");
        if (array && !mbAcceptEmptyParentheses())
            variable.moFixedBounds = goFixedBounds(moBounds());
        variable.miType = miAsClause() | (array ? VT_ARRAY : 0);
        moScope.mvDeclare(name, moScope.moNewVariable(variable));
    } while (moTokens.mbAccept(L","));
}

void Compiler::mvConstants()
{
    do
    {
        const std::wstring_view name = moTokens.moExpectName();
        const VARTYPE type = miAsClause();
        if (gbIsRecord(type))
            gvRefuse(L"Invalid type for constant");
        moTokens.mvExpect(L"=");
        moScope.mvDeclare(name, goConstant(goConvert(moParser.moConstant(), type)));
    } while (moTokens.mbAccept(L","));
}

// A module's own type: fields, each with its type, one to a line.
void Compiler::mvRecord()
{
    Record record{std::wstring(moTokens.moExpectName()), {}};
    if (moProgram.moRecords.size() > size_t{iLastRecordType - iFirstRecordType})
        gvRefuse(L"Too many user-defined types");

    for (mvNextMember(L"Type"); !moTokens.mbAt(L"End"); mvNextMember(L"Type"))
    {
        const std::wstring_view name = moTokens.moExpectName();
        if (std::ranges::any_of(record.moFields,
                                [&](const auto& field) { return gbEqualNoCase(field.first, name); }))
            gvRefuse(L"Duplicate declaration in current scope: " + std::wstring(name));

        Variable field;
        const bool array = moTokens.mbAt(L"(");
        if (array && !mbAcceptEmptyParentheses())
            field.moFixedBounds = goFixedBounds(moBounds());
        if (!moTokens.mbAt(L"As"))
            gvRefuse(L"Expected: As");
        field.miType = miAsClause() | (array ? VT_ARRAY : 0);
        record.moFields.emplace_back(name, field);
    }
    mvClose({L"End", L"Type"});
    if (record.moFields.empty())
        gvRefuse(L"User-defined type must have at least one member");

    const std::wstring name = record.moName;
    moProgram.moRecords.push_back(std::move(record));
    moScope.mvDeclareType(name, giRecordType(moProgram.moRecords.size() - 1));
}

// Named Long constants, each one more than the one before unless it is given a value. The enumeration is also
// a type, and qualifies its members.
void Compiler::mvEnumeration()
{
    const std::wstring enumeration(moTokens.moExpectName());
    moScope.mvDeclareType(enumeration, VT_I4);

    LONGLONG next = 0;
    for (mvNextMember(L"Enum"); !moTokens.mbAt(L"End"); mvNextMember(L"Enum"))
    {
        const std::wstring_view name = moTokens.moExpectName();
        if (moTokens.mbAccept(L"="))
            next = giToWhole(moParser.moConstant());
        const Variant value = goFromWhole(next++, VT_I4);
        moScope.mvDeclare(name, goConstant(value));
        moScope.mvDeclare(enumeration + L'.' + std::wstring(name), goConstant(value));
    }
    mvClose({L"End", L"Enum"});
}

// Blank lines and comments may stand between the members of a block.
void Compiler::mvNextMember(std::wstring_view block)
{
    moTokens.mvExpectLineEnd();
    while (moTokens.mbAt(Token::Kind::EndOfLine))
        moTokens.moTake();
    miStatementLine = moTokens.miLine();
    if (moTokens.mbAt(Token::Kind::EndOfText))
        gvRefuse(L"Expected: End " + std::wstring(block));
}

// (upper) or (lower To upper).
std::pair<Expression, Expression> Compiler::moBounds()
{
    moTokens.mvExpect(L"(");
    std::pair bounds(goConstant(0), moParser.moExpression());
    if (moTokens.mbAccept(L"To"))
        bounds.first = std::exchange(bounds.second, moParser.moExpression());
    moTokens.mvExpect(L")");
    return bounds;
}

VARTYPE Compiler::miAsClause()
{
    if (!moTokens.mbAccept(L"As"))
        return VT_VARIANT;

    std::wstring name(moTokens.moExpectWord());
    if (moTokens.mbAccept(L"."))
        name.append(L".").append(moTokens.moExpectWord());
    return moScope.miFindType(name);
}

bool Compiler::mbAcceptEmptyParentheses()
{
    return moTokens.moPeek(1).mbIs(L")") && moTokens.mbAccept(L"(") && moTokens.mbAccept(L")");
}
} // namespace macro
