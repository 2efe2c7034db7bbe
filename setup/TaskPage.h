// What all pages that edit a task's variables have in common.
#pragma once

#include "lists/LayoutDialog.h"
#include "vault/TaskValues.h"

enum class PageMode
{
    SetUp = 0,
    Launch = 1, // shows only what the administrator has left to the user
};

// What the host and a page say to each other.
constexpr UINT WM_TASK_MAY_ACCEPT = WM_USER + 101; // answered with 1 to keep the host's window open
constexpr UINT WM_TASK_GET_FORMAT_INDEX = WM_USER + 102;
constexpr UINT WM_TASK_PAGE_CHANGED = WM_USER + 103;

constexpr TextId goAdministrationCaption{188, L"Qorvane Ledra Administration"};

// Where a task keeps its error logs until the administrator says otherwise: "\Logs\" and the task's name.
inline std::wstring goDefaultErrorLogFolder(KovTaskProperties* task)
{
    return L'\\' + goLocalText(135, L"Logs") + L'\\' + goGet(task, &KovTaskProperties::mlGetTaskName);
}

class TaskPage : public LayoutDialog
{
public:
    // Makes the page's window inside the host's and loads it. A page whose load fails is shown all the same;
    // its store then answers that failure.
    virtual void mvOpen(HWND parent, IUnknown* task)
    {
        mvCreate(parent);
        mlLoadTaskValues(task);
    }

    HRESULT mlLoadTaskValues(IUnknown* task) noexcept
    {
        return mlLoadResult = glGuard([&] { mvLoad(task); });
    }

    // S_FALSE when the page has refused its input. A page that could not be loaded answers that failure,
    // and does not write its defaults over the task's settings.
    [[nodiscard]] HRESULT mlSaveTaskValues(IUnknown* task) noexcept
    {
        const HRESULT read = mlReadControls();
        return read == S_OK ? mlStoreTaskValues(task) : read;
    }

    // S_FALSE when the page refuses its input. A page that could not be loaded is not read, so that it
    // never complains of controls that its load left empty, unless its input stands without its load.
    [[nodiscard]] HRESULT mlReadControls() noexcept
    {
        return glGuard([&] {
            if (!mbReadsWithoutLoad())
                glCheck(mlLoadResult);
            return mbReadControls() ? S_OK : S_FALSE;
        });
    }

    // Stores what the controls gave when they were last read, for pages that are all read before any stores.
    [[nodiscard]] HRESULT mlStoreTaskValues(IUnknown* task) noexcept
    {
        return glGuard([&] {
            glCheck(mlLoadResult);
            mvSave(task);
        });
    }

protected:
    using LayoutDialog::LayoutDialog;

    // Both raise what fails.
    virtual void mvLoad(IUnknown* task) = 0;
    virtual void mvSave(IUnknown* task) = 0;

    // For a page whose controls hold only what the administrator put there, whatever its load read.
    [[nodiscard]] virtual bool mbReadsWithoutLoad() const { return false; }

    // For a page whose settings live in its controls: they end with its window.
    void mvRequireWindow() const { glCheck(mhWindow ? S_OK : E_UNEXPECTED); }

private:
    HRESULT mlLoadResult = E_UNEXPECTED;
};

// Set-up pages in the order in which the host shows them, each with the title that it lists the page by.
using TitledPages = std::vector<std::pair<TextId, std::unique_ptr<TaskPage>>>;
