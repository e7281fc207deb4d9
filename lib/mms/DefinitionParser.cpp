/*
 * Connects the expat parser to a DefinitionReader: three C callbacks recover the reader from the
 * user data and forward start tags, end tags and text. The reader is not owned and must live as
 * long as parse() is called.
 */
#include "mms/DefinitionParser.h"

#include <expat.h>

#include "mms/DefinitionReader.h"

namespace MMS {

namespace {

void XMLCALL onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<DefinitionReader*>(userData)->startElement(name, attributes);
}

void XMLCALL onEndElement(void* userData, const XML_Char* name)
{
    static_cast<DefinitionReader*>(userData)->endElement(name);
}

// Expat hands over text without a terminator and may split one run of text over several calls, so
// the length must travel with the data.
void XMLCALL onCharacters(void* userData, const XML_Char* data, int length)
{
    if (length > 0)
        static_cast<DefinitionReader*>(userData)->characters(data, static_cast<uint32_t>(length));
}

} // namespace

DefinitionParser::DefinitionParser(DefinitionReader* reader) : m_parser(XML_ParserCreate(nullptr))
{
    if (m_parser == nullptr)
        return;
    XML_Parser parser = m_parser;
    // Definitions are self-contained: no parameter entities, no external DTD, and no external
    // entity handler, so nothing outside the text is ever read.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUserData(parser, reader);
    XML_SetElementHandler(parser, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parser, onCharacters);
}

DefinitionParser::~DefinitionParser()
{
    if (m_parser != nullptr)
        XML_ParserFree(m_parser);
}

// Pieces must come in document order, the last one with final set; only then can expat report a
// document that ends too early.
bool DefinitionParser::parse(const char* data, uint32_t length, bool final)
{
    return XML_Parse(m_parser, data, static_cast<int>(length), final ? 1 : 0) == XML_STATUS_OK;
}

} // namespace MMS
