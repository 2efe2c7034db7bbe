/*
 * Gives the COM server its class table and fills the placeholders of the registration script with
 * the application, class and library identifiers.
 */
#include "addin/CQVTaskAddInModule.h"

#include "addin/CQVTaskAddIn.h"
#include "framework/ClassFactory.h"
#include "res/Resource.h"

namespace
{
constexpr wchar_t oApplicationId[] = L"{349dcc2a-80af-4b4c-992e-32b55573112e}";

const ComModule::Class oClasses[] = {
    {CLSID_QVTaskAddIn, ClassFactory<CQVTaskAddIn>::mzCreate, IDR_REGISTRATION},
};
} // namespace

CQVTaskAddInModule::CQVTaskAddInModule() noexcept : ComModule(oClasses) {}

void CQVTaskAddInModule::mvAddCommonReplacements(Registrar& registrar) const
{
    registrar.mvAddReplacement("APPID", oApplicationId);
    // Formatted from the same constant as the class table, so the registered class is the one
    // served.
    registrar.mvAddReplacement("CLSID", goGuidText(CLSID_QVTaskAddIn));
    registrar.mvAddReplacement("LIBID", goGuidText(LIBID_QVTaskAddInLib));
}
