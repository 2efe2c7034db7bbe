// The elements and texts of an XML document in one pass over its UTF-16 text, for lists of many thousand rows,
// where a document object would cost several calls for every element.
#pragma once

#include <string_view>

class XmlVisitor
{
public:
    // An empty element starts and ends at once.
    virtual void mvStartElement(std::wstring_view name) = 0;
    virtual void mvEndElement(std::wstring_view name) = 0;

    // A run of character data in an element, its references and line ends resolved; a CDATA section is one too.
    virtual void mvText(std::wstring_view text) = 0;

protected:
    ~XmlVisitor() = default;
};

// Hands the visitor what the document holds, in order, and raises HRESULT_FROM_WIN32(ERROR_INVALID_DATA) where
// it finds that the text is not a well-formed document, having handed what came before. It knows XML's own five
// entities and character references, and refuses a document type, so that no entity of one is expanded.
// Attributes, comments and processing instructions are passed over; names and characters are taken as they
// stand.
void gvScanXml(std::wstring_view document, XmlVisitor& visitor);
