// The library as a COM server: its one class and the names that its registration script uses.
#pragma once

#include "framework/ComModule.h"

class CQVTaskAddInModule final : public ComModule
{
public:
    CQVTaskAddInModule() noexcept;

private:
    void mvAddCommonReplacements(Registrar& registrar) const override;
};
