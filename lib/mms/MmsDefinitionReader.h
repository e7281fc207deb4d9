#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

// Builds a root of a field from its XML definition ("mms_" + field name + ".xml"): the reader
// declares collections and parameters on the field in document order and never touches values.
//
// fieldName becomes the image root name of the new root, rootName the name it is created and
// found under. Every text is taken up to its NUL or its given size.
//
// Modes: 0 the caller brackets the build (beginConfigure before; prepareRoots(1), plug-ins and
// endConfigure(1) after); 2 the reader calls beginConfigure at "function" and prepareRoots(1)
// at the end; 3 the same with endConfigure(1) at the end.

constexpr int32_t kMmsDefinitionMissingArgument = static_cast<int32_t>(0x80010000u);
constexpr int32_t kMmsDefinitionReadFailed = static_cast<int32_t>(0x80010010u);    // read, syntax or definition error
constexpr int32_t kMmsDefinitionFieldFailed = static_cast<int32_t>(0x80010011u);   // a field operation failed
constexpr int32_t kMmsDefinitionBadDefinition = static_cast<int32_t>(0x80010012u); // recorded; seen as ...10
constexpr int32_t kMmsDefinitionCannotOpen = static_cast<int32_t>(0x80010020u);
constexpr int32_t kMmsDefinitionNoMemory = static_cast<int32_t>(0x80010080u);

// The most a definition may ask for; more is refused (0x80010010) before anything is allocated.
constexpr uint32_t kMmsDefinitionMaxCollections = 65536;
constexpr uint32_t kMmsDefinitionMaxParameters = 262144;
constexpr uint32_t kMmsDefinitionMaxStringSize = 16u * 1024u * 1024u;

constexpr uint8_t kMmsDefinitionModeCaller = 0;
constexpr uint8_t kMmsDefinitionModePrepare = 2;
constexpr uint8_t kMmsDefinitionModeActivate = 3;

// The file directory + "/" + fileName, read in 256-byte pieces through the file layer.
int32_t mmsBuildFieldFromXmlFile(MMS::IField* field, const char* fieldName, uint32_t fieldNameSize,
                                 const char* rootName, uint32_t rootNameSize, const char* directory,
                                 uint32_t directorySize, const char* fileName, uint32_t fileNameSize, uint8_t mode);

// The same definition held in memory.
int32_t mmsBuildFieldFromXmlText(MMS::IField* field, const char* fieldName, uint32_t fieldNameSize,
                                 const char* rootName, uint32_t rootNameSize, const char* text, uint32_t textSize,
                                 uint8_t mode);
