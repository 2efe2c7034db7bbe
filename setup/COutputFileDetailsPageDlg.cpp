#include "setup/COutputFileDetailsPageDlg.h"

#include "setup/CScriptPageDlg.h"
#include "util/Text.h"

COutputFileDetailsPageDlg::COutputFileDetailsPageDlg(KovVaultEx* vault, KovTaskProperties* task,
                                                     const CConversionSettingsPageDlg& conversion)
    : TaskPage(IDD_OUTPUT, L"OutputFileDetailsPageDlg"), mpVault(vault), mpTask(task), moConversion(conversion)
{
    mvOnClick(IDC_PATH_MENU, [this] { moPrimary.mvShowMenu(); });
    mvOnClick(IDC_PATH2_MENU, [this] { moSecondary.mvShowMenu(); });
    mvOnClick(IDC_BROWSE_LOG_FOLDER, [this] { mvOnBrowse(); });
    mvOnClick(IDC_ADVANCED_SCRIPT, [this] { CScriptPageDlg::mzEditScript(mpTask, *this); });

    // The format may have changed while the page was hidden.
    mvBeforeOthers(WM_SHOWWINDOW, [this](const Message& message) {
        if (message.miFirst)
        {
            moPrimary.mvRefresh();
            moSecondary.mvRefresh();
        }
    });
}

void COutputFileDetailsPageDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    gvGetCardVariableNames(mpVault, moCardVariables);
    for (PathEdit* path : {&moPrimary, &moSecondary})
        path->mvAttach(*this, mpVault, moCardVariables,
                       [this](Blob& edit) { return moConversion.moGetPathExample(edit); });
    moPrimary.mvSetText(LR"(<Path>\<Filename>_<Extension>_<Configuration>)");
    moSecondary.mvSetText({});
    moItem(IDC_LOG_FOLDER).mvSetText(goDefaultErrorLogFolder(mpTask));
}

// Only checks; the store reads the controls itself.
void COutputFileDetailsPageDlg::mvExchangeData(const DataExchange& exchange)
{
    if (!exchange.mbIsReading())
        return;
    DataExchange::mzRefuseControlCharacters(IDC_PATH, moPrimary.moGetText(), L"primary output path");
    DataExchange::mzRefuseControlCharacters(IDC_PATH2, moSecondary.moGetText(), L"secondary output path");
    DataExchange::mzRefuseControlCharacters(IDC_LOG_FOLDER, moItem(IDC_LOG_FOLDER).moGetText(),
                                            L"error logs folder");
}

void COutputFileDetailsPageDlg::mvLoad(IUnknown* task)
{
    if (const auto folder = goFindTaskValue(task, TaskVariable::ErrorLogPath))
        moItem(IDC_LOG_FOLDER).mvSetText(folder->moAsText());
    if (const auto pattern = goFindTaskValue(task, TaskVariable::OutputPath))
        moPrimary.mvSetText(pattern->moAsText());
    moSecondary.mvSetText(goGetTaskValue(task, TaskVariable::OutputPath2).moAsText());
    mvSetChecked(IDC_REFER_TO_SOURCE, goGetTaskValue(task, TaskVariable::RefToSource).mbAsBool());
    mvSetChecked(goFindTaskValue(task, TaskVariable::ReplaceOutput).value_or(true).mbAsBool()
                     ? IDC_REPLACE
                     : IDC_NEW_VERSION);
    mvSetChecked(IDC_PATH_ALLOW, goFindTaskValue(task, TaskVariable::PromptOutput).value_or(true).mbAsBool());
}

void COutputFileDetailsPageDlg::mvSave(IUnknown* task)
{
    mvRequireWindow();
    const std::wstring primary = moPrimary.moGetText();
    const std::wstring secondary = moSecondary.moGetText();
    gvSetTaskValue(task, TaskVariable::ErrorLogPath, moItem(IDC_LOG_FOLDER).moGetText());
    gvSetTaskValue(task, TaskVariable::OutputPath, primary);
    gvSetTaskValue(task, TaskVariable::OutputPath2, secondary);
    gvSetTaskValue(task, TaskVariable::RefToSource, mbIsChecked(IDC_REFER_TO_SOURCE));
    gvSetTaskValue(task, TaskVariable::ReplaceOutput, mbIsChecked(IDC_REPLACE));
    gvSetTaskValue(task, TaskVariable::PromptOutput, mbIsChecked(IDC_PATH_ALLOW));
    gvSetTaskValue(task, TaskVariable::UsedVariables,
                   moUsedVariables.moUpdate(moCardVariables, primary, secondary));
}

void COutputFileDetailsPageDlg::mvOnBrowse() const
{
    const _bstr_t title = goBstr(goLocalText(6, L"Select a folder:"));
    if (const auto folder = goGet(mpVault, &KovVaultEx::mlChooseFolder, HandleToLong(mhWindow), title))
        moItem(IDC_LOG_FOLDER).mvSetText(goGet(folder, &KovFolder::mlGetLocalPath));
}
