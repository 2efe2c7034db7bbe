// The selection and the outputs as XML, kept in the task instance for its details page.
#include "vault/KovManager.h"

#include "vault/TaskValues.h"
#include "vault/XmlScanner.h"

#include <msxml2.h>

// The toolchain's headers lack these identifiers.
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
constexpr CLSID oDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

namespace
{
using File = KovManager::File;

constexpr std::pair<const wchar_t*, int File::*> oNumberElements[] = {
    {L"doc_id", &File::miDocID}, {L"proj_id", &File::miProjID}, {L"ver", &File::miVersion}};
constexpr std::pair<const wchar_t*, std::wstring File::*> oTextElements[] = {
    {L"path", &File::moPath}, {L"conf", &File::moConfiguration}, {L"extra", &File::moExtra}};

ComPtr<IXMLDOMDocument2> goCreateDocument()
{
    ComPtr<IUnknown> object;
    glCheck(CoCreateInstance(oDomDocument60, nullptr, CLSCTX_ALL, IID_PPV_ARGS(object.mpPut())));
    glCheck(OleRun(object));
    return goQuery<IXMLDOMDocument2>(object);
}

ComPtr<IXMLDOMNode> goAppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const wchar_t* name)
{
    return goGet(parent, &IXMLDOMNode::appendChild,
                 goGet(document, &IXMLDOMDocument::createElement, goBstr(name)));
}

void mvAddXmlElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const wchar_t* name,
                     const std::wstring& text)
{
    glCheck(goAppendElement(document, parent, name)->put_text(goBstr(text)));
}

void mvAddXmlElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const wchar_t* name, int number)
{
    mvAddXmlElement(document, parent, name, std::to_wstring(number));
}

// An output is listed under its source.
void gvWriteRecord(IXMLDOMDocument* document, IXMLDOMNode* root, const File& record, TaskType type,
                   const std::wstring& printer)
{
    const auto entry = goAppendElement(document, root, L"sel");
    const auto add = [&](const wchar_t* name, const auto& value) {
        mvAddXmlElement(document, entry, name, value);
    };

    const bool isOutput = record.mpSource != nullptr;
    const File& source = isOutput ? *record.mpSource : record;
    add(L"doc_id", source.miDocID);
    add(L"proj_id", source.miProjID);
    add(L"path", source.moPath);
    add(L"ver", source.miVersion);
    if (isOutput || !record.moConfiguration.empty())
        add(L"conf", isOutput ? record.moOutputText : record.moConfiguration);
    if (type == (isOutput ? TaskType::Convert : TaskType::Print))
        add(L"extra", isOutput ? record.moPath : printer);
}

// Each field of a record is an element of its own, whose text is all that the element holds.
void gvSetField(File& record, std::wstring_view tag, std::wstring text)
{
    const auto name = [](const auto& element) { return element.first; };
    if (const auto number = std::ranges::find(oNumberElements, tag, name); number != std::end(oNumberElements))
        record.*number->second = giLeadingNumber(text);
    else if (const auto named = std::ranges::find(oTextElements, tag, name); named != std::end(oTextElements))
        record.*named->second = std::move(text);
}

// Every "sel" element, at any depth, is a record in the order of its start; its child elements are its fields,
// each holding all the text within it.
class ListReader : public XmlVisitor
{
public:
    explicit ListReader(std::vector<File>& records) : moRecords(records) {}

    // A record is large, and a list long: the records are counted roughly first, so that they are not moved
    // as their number grows.
    void mvMakeRoom(std::wstring_view text) const
    {
        size_t count = 0;
        for (size_t at = text.find(L"<sel"); at != std::wstring_view::npos; at = text.find(L"<sel", at + 4))
            ++count;
        moRecords.reserve(moRecords.size() + count);
    }

private:
    struct Field
    {
        size_t miDepth;
        std::wstring moTag;
        std::wstring moText;
    };
    struct OpenRecord
    {
        size_t miIndex;
        size_t miDepth;
        std::optional<Field> moField;
    };

    void mvStartElement(std::wstring_view name) override
    {
        if (name == L"sel")
        {
            moRecords.emplace_back();
            moOpen.push_back({moRecords.size() - 1, miDepth, {}});
        }
        else if (!moOpen.empty() && !moOpen.back().moField && miDepth == moOpen.back().miDepth + 1)
            moOpen.back().moField = Field{miDepth, std::wstring(name), {}};
        ++miDepth;
    }

    void mvEndElement(std::wstring_view name) override
    {
        --miDepth;
        if (moOpen.empty())
            return;
        OpenRecord& record = moOpen.back();
        if (record.moField && miDepth == record.moField->miDepth)
        {
            gvSetField(moRecords[record.miIndex], record.moField->moTag, std::move(record.moField->moText));
            record.moField.reset();
        }
        else if (name == L"sel" && miDepth == record.miDepth)
            moOpen.pop_back();
    }

    // The text belongs to every field that it lies in.
    void mvText(std::wstring_view text) override
    {
        for (OpenRecord& record : moOpen)
        {
            if (record.moField)
                record.moField->moText += text;
        }
    }

    std::vector<File>& moRecords;
    std::vector<OpenRecord> moOpen; // the records whose "sel" has not ended
    size_t miDepth = 0;             // of the elements that have started and not ended
};
} // namespace

HRESULT KovManager::mlWriteFileLists(IKovTaskInstance* instance, TaskType type,
                                     const Sources* sources) const noexcept
{
    std::wstring printer; // a list is worth writing without it
    if (type == TaskType::Print)
        glGuard([&] { printer = goGetTaskValue(instance, TaskVariable::PrinterName).moAsText(); });

    return glGuard([&] {
        const auto document = goCreateDocument();
        const auto root = goAppendElement(document, document, L"sels");
        const auto write = [&](const File& record) {
            if (!record.mbKeep && !record.mbOverwritten)
                gvWriteRecord(document, root, record, type, printer);
        };

        if (sources)
            std::ranges::for_each(*sources, [&](const auto& source) { write(*source); });
        else
            std::ranges::for_each(moOutputs, write);
        gvSetTaskValue(instance, sources ? TaskVariable::SelectionList : TaskVariable::OutputList,
                       goGet(document, &IXMLDOMNode::get_xml));
    });
}

HRESULT KovManager::mlReadFileLists(IKovTaskInstance* instance, std::vector<File>& records,
                                    bool preferOutputs) noexcept
{
    return glGuard([&] {
        const bool outputs = geGetTaskType(instance) == TaskType::Convert && preferOutputs;
        auto list = goFindTaskValue(instance, outputs ? TaskVariable::OutputList : TaskVariable::SelectionList);
        if (!list)
            return S_FALSE;

        // A text that does not parse yields no record at all.
        if (list->vt != VT_BSTR)
            *list = list->moAs(VT_BSTR);
        const std::wstring_view text(list->bstrVal, SysStringLen(list->bstrVal));
        const size_t before = records.size();
        try
        {
            ListReader reader(records);
            reader.mvMakeRoom(text);
            gvScanXml(text, reader);
        }
        catch (...)
        {
            records.resize(before);
            throw;
        }
        return S_OK;
    });
}
