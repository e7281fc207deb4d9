#pragma once

#include <cstdint>

struct XML_ParserStruct;

namespace MMS {

class DefinitionReader;

// The XML parser of a definition build: hands elements and text to the reader piece by piece.
// It never loads a DTD nor resolves external entities.
class DefinitionParser
{
public:
    explicit DefinitionParser(DefinitionReader* reader);
    ~DefinitionParser();
    DefinitionParser(const DefinitionParser&) = delete;
    DefinitionParser& operator=(const DefinitionParser&) = delete;

    // False when the parser could not be made.
    bool isValid() const { return m_parser != nullptr; }
    // False on a syntax error (of this piece or of the document at its final piece).
    bool parse(const char* data, uint32_t length, bool final);

private:
    XML_ParserStruct* m_parser;
};

} // namespace MMS
