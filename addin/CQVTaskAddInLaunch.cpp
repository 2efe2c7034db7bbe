#include "addin/CQVTaskAddIn.h"

HRESULT CQVTaskAddIn::mlPrepareLaunch(IKovVault5*, KovCmd&, SAFEARRAY**)
{
    return E_NOTIMPL;
}

HRESULT CQVTaskAddIn::mlConfirmLaunch(IKovVault5*, KovCmd&)
{
    return E_NOTIMPL;
}

HRESULT CQVTaskAddIn::mlShowDetails(IKovVault5*, KovCmd&)
{
    return E_NOTIMPL;
}
