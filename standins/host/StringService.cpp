#include "standins/host/StringService.h"

#include "framework/ClassFactory.h"
#include "sdk/Kov.h"
#include "standins/host/CallGate.h"

#include <algorithm>

namespace host
{
namespace
{
StringService::Texts oTexts;

class StringFile final : public ComObject<IKovStringService>
{
public:
    STDMETHODIMP mlOpenFile(BSTR product, BSTR file) noexcept override
    {
        return glCall(L"Strings.OpenFile", goText(file), [&] {
            moFile = goText(file);
            const auto inFile = [&](const auto& text) { return std::get<0>(text.first) == moFile; };
            return goText(product) == L"Qorvane Ledra" && std::ranges::any_of(oTexts, inFile) ? S_OK : S_FALSE;
        });
    }

    STDMETHODIMP mlGetText(long id, BSTR section, BSTR* text) noexcept override
    {
        return glCall(L"Strings.GetText", goText(section), [&] {
            const auto found = oTexts.find({moFile, goText(section), id});
            *text = found == oTexts.end() ? nullptr : goBstr(found->second).Detach();
        });
    }

private:
    std::wstring moFile;
};
} // namespace

StringService::StringService(Texts texts)
{
    oTexts = std::move(texts);
    glCheck(CoRegisterClassObject(CLSID_KovStringService, ClassFactory<StringFile>::mzCreate(),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &miRegistration));
}

StringService::~StringService()
{
    CoRevokeClassObject(miRegistration);
}
} // namespace host
