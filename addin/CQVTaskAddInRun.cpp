#include "addin/CQVTaskAddIn.h"

HRESULT CQVTaskAddIn::mlRunTask(IKovVault5*, KovCmd&, SAFEARRAY**)
{
    return E_NOTIMPL;
}
