#include "mms/MmsDefinitionReader.h"

#include <cstring>

#include "mms/DefinitionParser.h"
#include "mms/DefinitionReader.h"
#include "mms/MmsFile.h"
#include "mms/MmsMemory.h"
#include "mms/MmsText.h"

namespace {

using MMS::DefinitionParser;
using MMS::DefinitionReader;

// Files and texts go to the parser in pieces of this size; the document is never held whole.
constexpr uint32_t kPieceSize = 256;

bool isKnownMode(uint8_t mode)
{
    return mode == kMmsDefinitionModeCaller || mode == kMmsDefinitionModePrepare ||
           mode == kMmsDefinitionModeActivate;
}

bool hasText(const char* text, uint32_t size)
{
    return text != nullptr && size != 0;
}

// A piece that the parser refuses, or after which the reader recorded an error, ends the build.
bool parsePiece(DefinitionParser& parser, const DefinitionReader& reader, const char* data, uint32_t length,
                bool final)
{
    return parser.parse(data, length, final) && reader.error() == 0;
}

// A short piece is the last one; a file whose size is a multiple of the piece size ends with an
// empty final piece.
int32_t parseFile(DefinitionParser& parser, const DefinitionReader& reader, MmsFileHandle* file)
{
    char piece[kPieceSize];
    for (;;) {
        uint32_t count = 0;
        if (mmsFileRead(piece, &count, kPieceSize, file) < 0)
            return kMmsDefinitionReadFailed;
        const bool final = count < kPieceSize;
        if (!parsePiece(parser, reader, piece, count, final))
            return kMmsDefinitionReadFailed;
        if (final)
            return 0;
    }
}

// A piece ends early at the text's first NUL; the piece that holds it, or that reaches the end
// of the size, is the last one.
int32_t parseText(DefinitionParser& parser, const DefinitionReader& reader, const char* text, uint32_t size)
{
    uint32_t position = 0;
    for (;;) {
        const uint32_t rest = size - position;
        uint32_t length = rest < kPieceSize ? rest : kPieceSize;
        const void* nul = std::memchr(text + position, '\0', length);
        if (nul != nullptr)
            length = static_cast<uint32_t>(static_cast<const char*>(nul) - (text + position));
        const bool final = nul != nullptr || position + length == size;
        if (!parsePiece(parser, reader, text + position, length, final))
            return kMmsDefinitionReadFailed;
        if (final)
            return 0;
        position += length;
    }
}

// directory + "/" + fileName in a block of the model's heap; null when there is no memory.
char* joinPath(const char* directory, uint32_t directorySize, const char* fileName, uint32_t fileNameSize)
{
    const uint32_t directoryLength = mmsTextLength(directory, directorySize);
    const uint32_t fileLength = mmsTextLength(fileName, fileNameSize);
    const uint64_t size = static_cast<uint64_t>(directoryLength) + fileLength + 2;
    if (size > 0xFFFFFFFFu)
        return nullptr;
    auto* path = static_cast<char*>(mmsAllocate(static_cast<uint32_t>(size), 0));
    if (path == nullptr)
        return nullptr;
    std::memcpy(path, directory, directoryLength);
    path[directoryLength] = '/';
    std::memcpy(path + directoryLength + 1, fileName, fileLength);
    path[directoryLength + 1 + fileLength] = '\0';
    return path;
}

// The parse failure if there was one, else the finish step's result; the finish step also
// runs after a failed parse, so a root that was created stays in the field.
int32_t concludeBuild(DefinitionReader& reader, int32_t parseResult)
{
    const int32_t finishResult = reader.finish();
    return parseResult < 0 ? parseResult : finishResult;
}

int32_t openDefinitionFile(MmsFileHandle** file, const char* directory, uint32_t directorySize,
                           const char* fileName, uint32_t fileNameSize)
{
    char* path = joinPath(directory, directorySize, fileName, fileNameSize);
    if (path == nullptr)
        return kMmsDefinitionNoMemory;
    const int32_t result = mmsFileOpen(file, path, kMmsFileRead | kMmsFileExisting);
    mmsFree(path);
    return result < 0 ? kMmsDefinitionCannotOpen : 0;
}

} // namespace

int32_t mmsBuildFieldFromXmlFile(MMS::IField* field, const char* fieldName, uint32_t fieldNameSize,
                                 const char* rootName, uint32_t rootNameSize, const char* directory,
                                 uint32_t directorySize, const char* fileName, uint32_t fileNameSize, uint8_t mode)
{
    if (field == nullptr || !hasText(rootName, rootNameSize) || !hasText(directory, directorySize) ||
        !hasText(fileName, fileNameSize) || !isKnownMode(mode))
        return kMmsDefinitionMissingArgument;

    DefinitionReader reader(field, fieldName, fieldNameSize, rootName, rootNameSize, mode);
    DefinitionParser parser(&reader);
    if (!parser.isValid())
        return kMmsDefinitionNoMemory;
    MmsFileHandle* file = nullptr;
    const int32_t openResult = openDefinitionFile(&file, directory, directorySize, fileName, fileNameSize);
    if (openResult < 0)
        return openResult;
    const int32_t result = concludeBuild(reader, parseFile(parser, reader, file));
    // Read only: a failed close loses nothing and cannot change the build.
    static_cast<void>(mmsFileClose(file));
    return result;
}

int32_t mmsBuildFieldFromXmlText(MMS::IField* field, const char* fieldName, uint32_t fieldNameSize,
                                 const char* rootName, uint32_t rootNameSize, const char* text, uint32_t textSize,
                                 uint8_t mode)
{
    if (field == nullptr || !hasText(rootName, rootNameSize) || !hasText(text, textSize) || !isKnownMode(mode))
        return kMmsDefinitionMissingArgument;

    DefinitionReader reader(field, fieldName, fieldNameSize, rootName, rootNameSize, mode);
    DefinitionParser parser(&reader);
    if (!parser.isValid())
        return kMmsDefinitionNoMemory;
    return concludeBuild(reader, parseText(parser, reader, text, textSize));
}
