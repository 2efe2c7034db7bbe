// Turns the text of a module into a Program, or throws the first Error in it.
#pragma once

#include "standins/cad/macro/ExpressionParser.h"

namespace macro
{
class Compiler
{
public:
    [[nodiscard]] static Program mzCompile(std::wstring_view source, const MacroHost& host);

private:
    // A procedure whose header has been read. Bodies wait until every procedure is known.
    struct Body
    {
        Procedure* mpProcedure;
        size_t miPosition;
    };

    struct NamedLabel
    {
        Label miLabel;
        int miFirstLine;
    };

    struct OpenLoop
    {
        std::wstring_view moKeyword; // as Exit names it
        Label miExit;
        const Expression* mpVariable = nullptr;
    };

    Compiler(std::wstring_view source, Program& program, const MacroHost& host);

    // Compiler.cpp: the module and declarations
    void mvModule();
    void mvModuleStatement();
    void mvOption();
    void mvImport();
    void mvProcedure();
    Procedure& moProcedureName();
    void mvSignature(Procedure& procedure);
    Parameter moParameter();
    void mvVariables();
    void mvConstants();
    void mvRecord();
    void mvEnumeration();
    void mvNextMember(std::wstring_view block);
    std::pair<Expression, Expression> moBounds();
    VARTYPE miAsClause();
    bool mbAcceptEmptyParentheses();

    // CompilerStatements.cpp: bodies and simple statements
    void mvBody(const Body& body);
    void mvBlock();
    bool mbAtBlockEnd() const;
    void mvStatement();
    void mvAssignmentOrCall();
    void mvAssignment(Assignment assignment, Expression target);
    void mvLet() { mvAssignment(Assignment::Let, moParser.moHead()); }
    void mvSet() { mvAssignment(Assignment::Set, moParser.moHead()); }
    void mvCall() { mvEmit(statement::Call{moParser.moExplicitCall()}); }
    void mvGoTo() { mvEmit(statement::Jump{miNamedLabel()}); }
    void mvReDim();
    void mvOnError();
    void mvResume();
    void mvExit();
    void mvDebug();

    void mvEmit(statement::Action action);
    Label miNewLabel();
    Label miNamedLabel();
    void mvPlace(Label label);

    // CompilerBlocks.cpp: statements that hold others
    void mvIf();
    void mvSingleLineIf(Label otherwise);
    void mvBlockIf(Label otherwise);
    Label miCondition();
    void mvSelect();
    void mvCase(const Expression& selector, Label end);
    Expression moCaseTest(const Expression& selector);
    void mvFor();
    statement::Loop moLoopVariable();
    void mvCountingHeader(const statement::Loop& loop);
    void mvEachHeader(const statement::Loop& loop);
    void mvDo();
    void mvWhile();
    void mvWith();
    void mvLoopBlock(const OpenLoop& loop);
    void mvInnerBlock();
    Expression moKeep(Assignment assignment, Expression value);
    void mvClose(std::initializer_list<std::wstring_view> words);

    Program& moProgram;
    Scope moScope;
    TokenStream moTokens;
    ExpressionParser moParser{moTokens, moScope};
    std::vector<Body> moBodies;

    // Of the body being compiled.
    std::map<std::wstring_view, NamedLabel, LessNoCase> moNamedLabels;
    std::vector<OpenLoop> moOpenLoops;
    int miStatementLine = 0;
    bool mbStatementStartsLine = false;
    bool mbInSingleLineIf = false;
};

// Sub or Function.
[[nodiscard]] std::wstring_view goKeywordOf(const Procedure& procedure);
} // namespace macro
