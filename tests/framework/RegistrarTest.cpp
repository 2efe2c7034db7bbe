#include "framework/Registrar.h"
#include "tests/support/Fixtures.h"

using RegistrarTest = MachineTest;

namespace
{
constexpr char oScript[] = R"(HKCU { NoRemove Software { NoRemove Qorvane {
    Plain = s 'one' { val Empty = s '' Child }
    ForceRemove Forced { val Path = s '"%MODULE%" /run' }
} } })";

Registry goOwnKey(const std::wstring& name = {})
{
    return goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane)" + name);
}

// The stored bytes as they are: a reader that takes them whole needs the null that ends the text. The system
// counts a forgotten null for a text that has characters, but not for an empty one.
std::wstring goStoredText(const std::wstring& key, const wchar_t* name)
{
    const auto value = goOwnKey(key).moRead(name);
    if (!value || value->miType != REG_SZ)
        return L"missing";
    return {reinterpret_cast<const wchar_t*>(value->moBytes.data()), value->moBytes.size() / sizeof(wchar_t)};
}
} // namespace

TEST_F(RegistrarTest, KeepsWhatBelongsToOthersUnlessForced)
{
    Registrar registrar;
    registrar.mvAddReplacement("MODULE", LR"(C:\Bob's 100% }\a.dll)");
    static_cast<void>(goOwnKey(LR"(\Forced\Stale)"));
    registrar.mvRegister(oScript);
    EXPECT_EQ(goStoredText(LR"(\Forced)", L"Path"), std::wstring(LR"("C:\Bob's 100% }\a.dll" /run)") + L'\0');
    EXPECT_EQ(goStoredText(LR"(\Plain)", nullptr), std::wstring(L"one") + L'\0');
    EXPECT_EQ(goStoredText(LR"(\Plain)", L"Empty"), std::wstring(1, L'\0'));
    EXPECT_THAT(goOwnKey(LR"(\Forced)").moListSubKeys(), IsEmpty());

    static_cast<void>(goOwnKey(LR"(\Plain\Foreign)"));
    static_cast<void>(goOwnKey(LR"(\Forced\Foreign)"));
    registrar.mvUnregister(oScript);
    EXPECT_THAT(goOwnKey().moListSubKeys(), ElementsAre(L"Plain"));
    EXPECT_THAT(goOwnKey(LR"(\Plain)").moListSubKeys(), ElementsAre(L"Foreign"));
}

TEST_F(RegistrarTest, KeepsANoRemoveKeyThatHeldOnlyItsOwnKeys)
{
    Registrar registrar;
    registrar.mvAddReplacement("MODULE", L"a.dll");
    registrar.mvRegister(oScript);
    registrar.mvUnregister(oScript);
    Registry own(HKEY_CURRENT_USER, LR"(Software\Qorvane)");
    ASSERT_TRUE(own);
    EXPECT_THAT(own.moListSubKeys(), IsEmpty());
}

TEST_F(RegistrarTest, ABrokenScriptWritesNothing)
{
    for (const char* tail : {"", "B = s 'open } } }", "B = s '%UNKNOWN%' } } }", "B = x 'y' } } }"})
    {
        EXPECT_RAISES(Registrar().mvRegister(std::string("HKCU { Software { Qorvane { A ") + tail),
                      DISP_E_EXCEPTION);
        EXPECT_THAT(goOwnKey().moListSubKeys(), IsEmpty()) << tail;
    }
}
