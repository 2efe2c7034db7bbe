#include "setup/CScriptPageDlg.h"

#include "lists/IconLibrary.h"
#include "setup/InstalledVersions.h"
#include "setup/PathPatterns.h"
#include "setup/ScriptResource.h"
#include "util/Text.h"

#include <richedit.h>

namespace
{
using namespace Placeholders;

constexpr int iScriptIcon = 442;
constexpr Placeholder oPlaceholders[] = {FileName,  FileExtension, Configuration, Folder,
                                         VaultPath, InstanceGuid,  FilePath};
constexpr std::pair<TaskType, TextId> oTypes[] = {
    {TaskType::Convert, {89, L"File Conversion"}},
    {TaskType::Print, {90, L"Printing"}},
    {TaskType::Script, {91, L"General"}},
};
} // namespace

CScriptPageDlg::CScriptPageDlg(Form form, TaskType initialType)
    : TaskPage(form == Form::Page ? IDD_SCRIPT_PAGE : IDD_SCRIPT_DIALOG, L"ScriptPageDlg"), meForm(form),
      meType(initialType)
{
    mvOnClick(IDC_INSERT_MACRO, [this] { mvOnInsertMacro(); });
    if (form == Form::Page)
        mvOnCommand(IDC_TASK_TYPE, CBN_SELCHANGE, [this] { mvOnTypeChange(); });
    else
    {
        mvOnCommand(IDC_SCRIPT, EN_CHANGE, [this] { moLayout().mbEnableCtrl(IDC_RESET_SCRIPT, true); });
        mvOnClick(IDC_RESET_SCRIPT, [this] { mvOnReset(); });
    }
}

void CScriptPageDlg::mzEditScript(IUnknown* task, Window page)
{
    CScriptPageDlg dialog(Form::Modal, TaskType::Print);
    glCheck(dialog.mlLoadTaskValues(task));
    if (dialog.miDoModal(GetAncestor(page, GA_ROOT)) == IDOK)
        glCheck(dialog.mlSaveTaskValues(task));
}

void CScriptPageDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    mvAnchor({IDC_SCRIPT}, StrWnd::AllSides);
    mvAnchor({IDC_INSERT_MACRO, IDC_CAD_VERSION_LABEL, IDC_CAD_VERSION, IDC_TASK_TYPE_LABEL, IDC_TASK_TYPE},
             StrWnd::Right | StrWnd::Bottom);
    if (meForm == Form::Modal)
        mvAnchor({IDC_RESET_SCRIPT, IDOK, IDCANCEL, ID_HELP}, StrWnd::Right | StrWnd::Bottom);

    const RichEdit box = moItem(IDC_SCRIPT);
    box.mvUsePlainText();
    mvLetCtrlTabInsert(IDC_SCRIPT); // as in the editors of macros, since Tab moves on
    miTextLimit = 2 * box.mlSend(EM_GETLIMITTEXT);

    const std::wstring builtIn = goTemplateFor(meType);
    if (moScript.empty())
        moScript = builtIn;
    meShownType = meType;
    mvShowScript(moScript);
    if (meForm == Form::Modal)
        moLayout().mbEnableCtrl(IDC_RESET_SCRIPT, moScript != builtIn);

    // The dialog is about to select the whole script, which the first key would then replace.
    PostMessageW(box, EM_SETSEL, 0, 0);

    mvFillTypeCombo();
    mvFillVersionCombo();

    mhIcon = ghGlyphbankIcon(iScriptIcon);
    mlSend(WM_SETICON, ICON_SMALL, mhIcon.get());
    mlSend(WM_SETICON, ICON_BIG, mhIcon.get());
}

void CScriptPageDlg::OnOK()
{
    if (meForm == Form::Modal)
    {
        mvApplyTypeChange();
        mvEnd(IDOK);
    }
}

void CScriptPageDlg::mvLoad(IUnknown* task)
{
    moScript = goGetTaskValue(task, TaskVariable::Script).moAsText();
    miVersion = goGetTaskValue(task, TaskVariable::CadVersion).miAsInt();
    if (const auto type = goFindTaskValue(task, TaskVariable::Type))
        meType = static_cast<TaskType>(type->miAsInt());
}

void CScriptPageDlg::mvSave(IUnknown* task)
{
    if (meForm == Form::Page)
    {
        mvRequireWindow();
        mvApplyTypeChange();
    }
    gvSetTaskValue(task, TaskVariable::Script, moScript);
    gvSetTaskValue(task, TaskVariable::CadVersion, miVersion);
    gvSetTaskValue(task, TaskVariable::Type, static_cast<int>(meType));
}

void CScriptPageDlg::mvFillTypeCombo() const
{
    const ComboBox types = moItem(IDC_TASK_TYPE);
    for (const auto& [type, text] : oTypes)
        types.miAdd(goLocalText(text), static_cast<int>(type));
    types.mvSelect(types.miFindData(static_cast<int>(meType)));
}

// A version that this computer lacks becomes the default.
void CScriptPageDlg::mvFillVersionCombo() const
{
    const ComboBox versions = moItem(IDC_CAD_VERSION);
    for (const auto& [year, name] : goListInstalledVersions())
        versions.miAdd(name, year);
    versions.miAdd(goLocalText(1, L"<Use default>"), 0);

    const int stored = versions.miFindData(miVersion);
    versions.mvSelect(stored >= 0 ? stored : versions.miFindData(0));
}

TaskType CScriptPageDlg::meSelectedType() const
{
    return static_cast<TaskType>(
        ComboBox(moItem(IDC_TASK_TYPE)).moSelectedData().value_or(static_cast<int>(meType)));
}

void CScriptPageDlg::mvOnTypeChange()
{
    const TaskType type = meSelectedType();
    const TaskType previous = std::exchange(meShownType, type);
    if (type == previous)
        return;

    if (previous == meType)
        moScript = moReadScript();
    if (type == meType)
        mvShowScript(moScript);
    else
        mvSwitchToTemplate(type);
}

void CScriptPageDlg::mvOnInsertMacro() const
{
    std::vector<std::wstring> items;
    for (const Placeholder& placeholder : oPlaceholders)
        items.push_back(goLocalText(placeholder.moMenuText));
    if (const int chosen = moItem(IDC_INSERT_MACRO).miChooseFromMenu(items); chosen >= 0)
        RichEdit(moItem(IDC_SCRIPT)).mvInsert(oPlaceholders[chosen].mpTag);
}

void CScriptPageDlg::mvOnReset()
{
    const std::wstring question =
        goLocalText(127, L"Are you sure you want to discard any changes you have made to the script?");
    if (miMessageBox(question, MB_YESNO, goLocalText(128, L"Reset")) != IDYES)
        return;

    mvShowScript(goTemplateFor(meSelectedType()));
    mvFocus(IDC_INSERT_MACRO);
    moLayout().mbEnableCtrl(IDC_RESET_SCRIPT, false);
}

void CScriptPageDlg::mvApplyTypeChange()
{
    const TaskType type = meSelectedType();
    if (meForm == Form::Modal && type != meType)
        mvSwitchToTemplate(type);

    moScript = moReadScript();
    miVersion = ComboBox(moItem(IDC_CAD_VERSION)).moSelectedData().value_or(0);
    meType = type;
}

void CScriptPageDlg::mvSwitchToTemplate(TaskType type)
{
    mvShowScript(goTemplateFor(type));
    miMessageBox(goLocalText(
        124, L"You must restart the task property dialog box in order to see the new user interface."));
}

void CScriptPageDlg::mvShowScript(std::wstring script)
{
    const Window box = moItem(IDC_SCRIPT);
    box.mlSend(EM_EXLIMITTEXT, 0, std::max<LRESULT>(miTextLimit, 2 * std::ssize(script)));
    box.mvSetText(script);
    moShown = std::move(script);
    moShownAsGiven = box.moGetText();
}

std::wstring CScriptPageDlg::moReadScript() const
{
    std::wstring script = moItem(IDC_SCRIPT).moGetText();
    if (script == moShownAsGiven)
        return moShown;

    const bool hadBareLineFeeds = moShown.find(L'\n') != moShown.npos && moShown.find(L'\r') == moShown.npos;
    if (hadBareLineFeeds)
        giReplaceAll(script, L"\r\n", L"\n");
    return script;
}
