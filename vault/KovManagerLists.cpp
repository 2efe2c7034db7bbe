// The selection and the outputs as XML, kept in the task instance for its details page.
#include "vault/KovManager.h"

#include "vault/TaskValues.h"

#include <msxml2.h>

// The toolchain's headers lack these identifiers.
__CRT_UUID_DECL(IXMLDOMElement, 0x2933bf86, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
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

template <class Visit>
void gvForEachNode(IXMLDOMNodeList* nodes, Visit visit)
{
    while (const auto node = goGet(nodes, &IXMLDOMNodeList::nextNode))
        visit(node);
}

File goReadRecord(IXMLDOMNode* entry)
{
    File record;
    gvForEachNode(goGet(entry, &IXMLDOMNode::get_childNodes), [&](IXMLDOMNode* child) {
        const std::wstring tag = goGet(goRequire<IXMLDOMElement>(child), &IXMLDOMElement::get_tagName);
        const std::wstring text = goGet(child, &IXMLDOMNode::get_text);
        for (const auto& [name, field] : oNumberElements)
        {
            if (tag == name)
                record.*field = giLeadingNumber(text);
        }
        for (const auto& [name, field] : oTextElements)
        {
            if (tag == name)
                record.*field = text;
        }
    });
    return record;
}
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

        // A long list is megabytes of text, which the parser reads where it lies. A text that does not parse
        // leaves the document without an element, which is E_POINTER below.
        if (list->vt != VT_BSTR)
            *list = list->moAs(VT_BSTR);
        const _bstr_t empty = goBstr({});
        const auto document = goCreateDocument();
        goGet(document, &IXMLDOMDocument::loadXML, list->bstrVal ? list->bstrVal : static_cast<BSTR>(empty));
        const auto root = goGet(document, &IXMLDOMDocument::get_documentElement);
        gvForEachNode(goGet(root, &IXMLDOMElement::getElementsByTagName, goBstr(L"sel")),
                      [&](IXMLDOMNode* entry) { records.push_back(goReadRecord(entry)); });
        return S_OK;
    });
}
