#include "vault/XmlScanner.h"

#include "framework/ComError.h"

#include <string>
#include <vector>

namespace
{
using namespace std::string_view_literals;

constexpr std::pair<std::wstring_view, wchar_t> oEntities[] = {
    {L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};

bool gbIsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n';
}

bool gbEndsName(wchar_t character)
{
    return gbIsBlank(character) || L"/>=<&'\"?!"sv.find(character) != std::wstring_view::npos;
}

[[noreturn]] void gvMalformed()
{
    gvRaise(HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
}

class Scanner
{
public:
    Scanner(std::wstring_view document, XmlVisitor& visitor) : moRest(document), moVisitor(visitor) {}

    void mvScan()
    {
        mbSkip(L"\uFEFF");
        mvSkipMisc();
        if (!mbSkip(L"<") || mbAt(L"/"))
            gvMalformed();
        mvElement();
        mvSkipMisc();
        if (!moRest.empty())
            gvMalformed();
    }

private:
    // The root element and all within it, with a stack of its own rather than the thread's.
    void mvElement()
    {
        std::vector<std::wstring_view> open;
        for (bool started = true;;)
        {
            if (started && !mbStartTag(open))
                break;
            started = false;
            mvContent();
            if (mbSkip(L"</"))
            {
                if (open.empty() || moName() != open.back())
                    gvMalformed();
                mbSkipBlanks();
                mvExpect(L">");
                moVisitor.mvEndElement(open.back());
                open.pop_back();
                if (open.empty())
                    return;
            }
            else if (mbSkip(L"<"))
                started = true;
            else
                gvMalformed();
        }
    }

    // After its "<". False when the element was empty and none is open.
    bool mbStartTag(std::vector<std::wstring_view>& open)
    {
        const std::wstring_view name = moName();
        moVisitor.mvStartElement(name);
        for (;;)
        {
            const bool blank = mbSkipBlanks();
            if (mbSkip(L"/>"))
            {
                moVisitor.mvEndElement(name);
                return !open.empty();
            }
            if (mbSkip(L">"))
            {
                open.push_back(name);
                return true;
            }
            if (!blank)
                gvMalformed();
            mvSkipAttribute();
        }
    }

    void mvSkipAttribute()
    {
        static_cast<void>(moName());
        mbSkipBlanks();
        mvExpect(L"=");
        mbSkipBlanks();
        const wchar_t quote = moRest.empty() ? L'\0' : moRest.front();
        if (quote != L'"' && quote != L'\'')
            gvMalformed();
        const size_t end = moRest.find(quote, 1);
        if (end == std::wstring_view::npos || moRest.substr(1, end - 1).find(L'<') != std::wstring_view::npos)
            gvMalformed();
        moRest.remove_prefix(end + 1);
    }

    // Up to the next tag of an element: text, references, CDATA sections, comments and processing
    // instructions. The text is handed over once, whole.
    void mvContent()
    {
        moText.clear();
        for (;;)
        {
            const size_t markup = moRest.find_first_of(L"<&");
            mvAddText(moRest.substr(0, markup));
            if (markup == std::wstring_view::npos)
                gvMalformed();
            moRest.remove_prefix(markup);
            if (mbSkip(L"&"))
                mvReference();
            else if (mbSkip(L"<![CDATA["))
                mvAddText(moUntil(L"]]>"));
            else if (!mbSkipCommentOrInstruction())
                break;
        }
        if (!moText.empty())
            moVisitor.mvText(moText);
    }

    // A line ends in a line feed alone, as XML reads it.
    void mvAddText(std::wstring_view text)
    {
        for (size_t at = 0; at < text.size(); ++at)
        {
            const bool pair = text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n';
            moText += text[at] == L'\r' ? L'\n' : text[at];
            at += pair ? 1 : 0;
        }
    }

    void mvReference()
    {
        const std::wstring_view name = moUntil(L";");
        for (const auto& [entity, character] : oEntities)
        {
            if (name == entity)
            {
                moText += character;
                return;
            }
        }

        const bool hexadecimal = name.starts_with(L"#x");
        const std::wstring_view digits = name.substr(hexadecimal ? 2 : 1);
        if (!name.starts_with(L"#") || digits.empty() || digits.size() > 8)
            gvMalformed();
        unsigned long code = 0;
        for (const wchar_t digit : digits)
        {
            const int value = digit >= L'0' && digit <= L'9'                  ? digit - L'0'
                              : hexadecimal && digit >= L'a' && digit <= L'f' ? digit - L'a' + 10
                              : hexadecimal && digit >= L'A' && digit <= L'F' ? digit - L'A' + 10
                                                                              : -1;
            if (value < 0)
                gvMalformed();
            code = code * (hexadecimal ? 16 : 10) + static_cast<unsigned long>(value);
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
            code == 0xFFFF)
            gvMalformed();
        if (code < 0x10000)
            moText += static_cast<wchar_t>(code);
        else
        {
            moText += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            moText += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }

    // Blanks, comments and processing instructions, the declaration among them, around the root element.
    void mvSkipMisc()
    {
        while (mbSkipBlanks() || mbSkipCommentOrInstruction())
        {
        }
        if (mbAt(L"<!DOCTYPE"))
            gvMalformed();
    }

    bool mbSkipCommentOrInstruction()
    {
        if (mbSkip(L"<!--"))
            static_cast<void>(moUntil(L"-->"));
        else if (mbSkip(L"<?"))
            static_cast<void>(moUntil(L"?>"));
        else
            return false;
        return true;
    }

    std::wstring_view moName()
    {
        size_t length = 0;
        while (length < moRest.size() && !gbEndsName(moRest[length]))
            ++length;
        const std::wstring_view name = moRest.substr(0, length);
        if (name.empty() || (name.front() >= L'0' && name.front() <= L'9') || name.front() == L'-' ||
            name.front() == L'.')
            gvMalformed();
        moRest.remove_prefix(length);
        return name;
    }

    // What comes before the end, which is passed over too.
    std::wstring_view moUntil(std::wstring_view end)
    {
        const size_t found = moRest.find(end);
        if (found == std::wstring_view::npos)
            gvMalformed();
        const std::wstring_view before = moRest.substr(0, found);
        moRest.remove_prefix(found + end.size());
        return before;
    }

    bool mbSkipBlanks()
    {
        size_t length = 0;
        while (length < moRest.size() && gbIsBlank(moRest[length]))
            ++length;
        moRest.remove_prefix(length);
        return length > 0;
    }

    [[nodiscard]] bool mbAt(std::wstring_view text) const { return moRest.starts_with(text); }

    bool mbSkip(std::wstring_view text)
    {
        if (!mbAt(text))
            return false;
        moRest.remove_prefix(text.size());
        return true;
    }

    void mvExpect(std::wstring_view text)
    {
        if (!mbSkip(text))
            gvMalformed();
    }

    std::wstring_view moRest;
    XmlVisitor& moVisitor;
    std::wstring moText;
};
} // namespace

void gvScanXml(std::wstring_view document, XmlVisitor& visitor)
{
    Scanner(document, visitor).mvScan();
}
