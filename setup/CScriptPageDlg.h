// Edits what a task runs: its macro, the version of the CAD application, and its type.
#pragma once

#include "framework/UserHandles.h"
#include "setup/TaskPage.h"

// Is loaded before its window is made.
class CScriptPageDlg final : public TaskPage
{
public:
    enum class Form
    {
        Page,  // of a script task
        Modal, // opened from a page of a convert or print task
    };

    CScriptPageDlg(Form form, TaskType initialType);

    // Loaded first: its window is made from what the load read.
    void mvOpen(HWND parent, IUnknown* task) override
    {
        mlLoadTaskValues(task);
        mvCreate(parent);
    }

    // Shows the modal form, and stores it at once on OK. Raises a failed load or store.
    static void mzEditScript(IUnknown* task, Window page);

private:
    void OnInitDialog() override;
    void OnOK() override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;

    void mvFillTypeCombo() const;
    void mvFillVersionCombo() const;
    [[nodiscard]] TaskType meSelectedType() const;

    void mvOnTypeChange();
    void mvOnInsertMacro() const;
    void mvOnReset();
    void mvApplyTypeChange();
    void mvSwitchToTemplate(TaskType type);

    // The text box has a length limit and line ends of its own; these two keep both from the script.
    void mvShowScript(std::wstring script);
    [[nodiscard]] std::wstring moReadScript() const;

    Form meForm;
    std::wstring moScript; // of the task's own type, also while the box shows the template of another
    int miVersion = 0;
    TaskType meType;

    TaskType meShownType = TaskType::Unknown;
    std::wstring moShown;        // as it was put into the box
    std::wstring moShownAsGiven; // as the box gave it back
    LRESULT miTextLimit = 0;
    UniqueIcon mhIcon;
};
