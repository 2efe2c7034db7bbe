// A driver set up for a run against the stand-in application.
#pragma once

#include "cad/QVManager.h"
#include "tests/support/CadFixture.h"

class QVManagerTest : public CadTest
{
protected:
    QVManagerTest() { mvBeginRun(); }
    ~QVManagerTest() override { moCad.mlStop(S_OK); }

    void mvBeginRun(TaskType type = TaskType::Script, int year = 0)
    {
        glCheck(moVault.mlInit(mpVault, type, false));
        moVault.mvSetCurrentFile(&moSource);
        moCad.mvSetRunOptions(moVault, type, mpInstance, year);
    }

    // Begins a fresh application under a scenario.
    HRESULT mlStartWith(std::string_view scenario)
    {
        moCad.mlStop(S_OK);
        moWorkstation.mvSetScenario(scenario);
        return moCad.mlStart();
    }

    HRESULT mlRun(const std::wstring& statements = {})
    {
        return glGuard([&] {
            moCad.mvRunMacro(L"Sub main()\nSet app = Application.Qorvapp\n" + statements + L"\nEnd Sub");
        });
    }

    [[nodiscard]] size_t miStarts() const { return moWorkstation.moDetailsOf(L"Start").size(); }

    KovManager::File moSource;
    KovManager moVault;
    QVManager moCad;
};
