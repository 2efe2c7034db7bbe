// What an in-place editor edits: the owner of one value, who decides what becomes of the text.
#pragma once

#include <string>

class FocusEdit;

class FocusEditValue
{
public:
    virtual void mvSetText(FocusEdit& editor, const std::wstring& text) = 0;
    [[nodiscard]] virtual std::wstring moGetText(FocusEdit& editor) = 0;
    [[nodiscard]] virtual bool mbIsReadOnly() const = 0;

    // True when the owner has taken the key, which the edit then never sees.
    virtual bool mbFilterChar(wchar_t /*character*/, int /*repeats*/, UINT /*flags*/) { return false; }
    virtual bool mbFilterKey(UINT /*key*/, int /*repeats*/, UINT /*flags*/) { return false; }

    [[nodiscard]] virtual bool mbHasBorder() const { return true; }
    [[nodiscard]] virtual bool mbIsMultiLine() const { return false; }
    virtual void mvOnPaste() {}

protected:
    ~FocusEditValue() = default;
};
