#include "addin/CQVTaskAddIn.h"

HRESULT CQVTaskAddIn::mlSetupPages(IKovVault5*, KovCmd&)
{
    return E_NOTIMPL;
}

HRESULT CQVTaskAddIn::mlSetupConfirm(IKovVault5*, KovCmd&)
{
    return E_NOTIMPL;
}
