#include "setup/CMenuCommandDlg.h"

#include "util/Text.h"
#include "vault/SafeArr.h"

namespace
{
constexpr size_t iLongestMenuText = 255;
constexpr size_t iLongestStatusText = 1020;

struct CommandTexts
{
    TextId moMenu;
    TextId moStatus;
};

CommandTexts goDefaultTexts(TaskType type)
{
    if (type == TaskType::Convert)
        return {{136, L"Convert Files"}, {139, L"Converts Qorvane files from one format to another"}};
    if (type == TaskType::Print)
        return {{137, L"Print Files"}, {140, L"Prints selected documents with Qorvane"}};
    return {{138, L"Execute Script"}, {141, L"Executes script on selected documents"}};
}
} // namespace

CMenuCommandDlg::CMenuCommandDlg(TaskType type)
    : TaskPage(IDD_MENU_COMMAND, L"MenuCommandDlg"), meTaskType(type)
{
    mvOnClick(IDC_MENU_DISPLAY, [this] { mvUpdateControls(); });
}

std::wstring CMenuCommandDlg::moGetMenuText() const
{
    return moMenuText.empty() ? goLocalText(goDefaultTexts(TaskType::Script).moMenu) : moMenuText;
}

void CMenuCommandDlg::mvExchangeData(const DataExchange& exchange)
{
    exchange.mvCheck(IDC_MENU_DISPLAY, mbDisplay);
    exchange.mvText(IDC_MENU_TEXT, moMenuText, iLongestMenuText);
    exchange.mvText(IDC_STATUS_TEXT, moStatusText, iLongestStatusText);
    if (exchange.mbIsReading() && mbDisplay && goTrim(moMenuText).empty())
        throw DataExchange::Refusal{IDC_MENU_TEXT, goLocalText(134, L"Please enter menu command.")};
}

void CMenuCommandDlg::mvLoad(IUnknown* task)
{
    const bool usuallyShown = meTaskType == TaskType::Convert || meTaskType == TaskType::Print;
    mbDisplay = goFindTaskValue(task, TaskVariable::MenuCommandDisplay).value_or(usuallyShown).mbAsBool();

    SafeArr<MenuCommandRecord> commands;
    glCheck(goRequire<KovTaskProperties>(task)->mlGetMenuCommands(commands.moOut()));
    const bool stored = commands.miCount() > 0;
    const CommandTexts defaults = goDefaultTexts(meTaskType);
    moMenuText = stored ? goText(commands[0].moMenuText) : goLocalText(defaults.moMenu);
    moStatusText = stored ? goText(commands[0].moStatusText) : goLocalText(defaults.moStatus);

    mvWriteControls();
    mvUpdateControls();
}

void CMenuCommandDlg::mvSave(IUnknown* task)
{
    gvSetTaskValue(task, TaskVariable::MenuCommandDisplay, mbDisplay);
}

void CMenuCommandDlg::mvUpdateControls() const
{
    mvEnableItems({IDC_MENU_TEXT, IDC_STATUS_TEXT}, mbIsChecked(IDC_MENU_DISPLAY));
}
