#include "vault/XmlScanner.h"
#include "tests/support/Fixtures.h"

namespace
{
// What the scanner hands over, as "<name", ">name" and "'text'", or "failed" after what came before.
class Trace : public XmlVisitor
{
public:
    std::wstring moEvents;

private:
    void mvStartElement(std::wstring_view name) override { moEvents += L" <" + std::wstring(name); }
    void mvEndElement(std::wstring_view name) override { moEvents += L" >" + std::wstring(name); }
    void mvText(std::wstring_view text) override { moEvents += L" '" + std::wstring(text) + L"'"; }
};

std::wstring goScan(std::wstring_view document)
{
    Trace trace;
    const HRESULT result = glGuard([&] { gvScanXml(document, trace); });
    if (FAILED(result))
        trace.moEvents += result == HRESULT_FROM_WIN32(ERROR_INVALID_DATA) ? L" failed" : L" failed otherwise";
    return trace.moEvents.substr(1);
}
} // namespace

TEST(XmlScanner, HandsOverWhatAWellFormedDocumentHolds)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<a/>", L"<a >a"},
        {L"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><a x = 'y>' z=\"'\">t</a >\n<?p?> ",
         L"<a 't' >a"},
        {L"<a>1<b/>2<c>3</c>4</a>", L"<a '1' <b >b '2' <c '3' >c '4' >a"},
        {L"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x416;&#X41;</a>", L"<a failed"},
        {L"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x416;&#x1F600;</a>", L"<a '<>&\"'A\u0416\U0001F600' >a"},
        {L"<a>x<![CDATA[<&]]>]]>y<!--z-->w<?q r?>v</a>", L"<a 'x<&]]>ywv' >a"},
        {L"<a>\r\n\r \t\r</a>", L"<a '\n\n \t\n' >a"},
        {L"<a>&#13;&#10;</a>", L"<a '\r\n' >a"},
        {L"<\u0416:b\u00B7-1>\U0001F600</\u0416:b\u00B7-1>",
         L"<\u0416:b\u00B7-1 '\U0001F600' >\u0416:b\u00B7-1"},
    };
    for (const auto& [document, events] : cases)
        EXPECT_EQ(goScan(document), events) << goEncode(document, CP_UTF8);
}

TEST(XmlScanner, StopsAtWhatIsNotWellFormed)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"", L"failed"},
        {L"  <!-- only -->", L"failed"},
        {L"text<a/>", L"failed"},
        {L"<a/><b/>", L"<a >a failed"},
        {L"<a/>text", L"<a >a failed"},
        {L"<a><b></a></b>", L"<a <b failed"},
        {L"<a></b>", L"<a failed"},
        {L"<a>", L"<a failed"},
        {L"<a>x", L"<a failed"},
        {L"</a>", L"failed"},
        {L"<a x='1>", L"<a failed"},
        {L"<a x=1/>", L"<a failed"},
        {L"<a x='1'y='2'/>", L"<a failed"},
        {L"<a>&unknown;</a>", L"<a failed"},
        {L"<a>&amp</a>", L"<a failed"},
        {L"<a>&#;&#x;</a>", L"<a failed"},
        {L"<a>&#0;</a>", L"<a failed"},
        {L"<a>&#xD800;</a>", L"<a failed"},
        {L"<a>&#x110000;</a>", L"<a failed"},
        {L"<a>&#99999999999;</a>", L"<a failed"},
        {L"<a><![CDATA[x</a>", L"<a failed"},
        {L"<a><!-- x</a>", L"<a failed"},
        {L"<a><!x/></a>", L"<a failed"},
        {L"<1a/>", L"failed"},
        {L"< a/>", L"failed"},
        {L"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", L"failed"},
        {L"<a/><!DOCTYPE a>", L"<a >a failed"},
    };
    for (const auto& [document, events] : cases)
        EXPECT_EQ(goScan(document), events) << goEncode(document, CP_UTF8);
}

// However deep the elements lie, the thread's stack does not grow with them.
TEST(XmlScanner, TakesDepthAndLengthInItsStride)
{
    const int depth = 200'000;
    std::wstring deep;
    for (int level = 0; level < depth; ++level)
        deep += L"<e>";
    for (int level = 0; level < depth; ++level)
        deep += L"</e>";
    Trace trace;
    gvScanXml(deep, trace);
    EXPECT_EQ(trace.moEvents.size(), 2 * depth * std::wstring_view(L" <e").size());
}
