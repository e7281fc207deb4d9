#pragma once

#include <cstdint>
#include <string>

namespace MMS {
class IEventFlagTrigger;
class IField;
}

namespace MMSFUNC {

// Gives the directory that holds a definition file.
using DefinitionDirectoryResolver = std::string (*)(const char* definitionFile);

// Makes temporary fields: scratch copies of a field layout into which a file can be loaded,
// inspected and converted without touching the live model. A definition-based factory builds
// its template from an XML definition on first use and drops it again when the last field it
// handed out is released; a wrapping factory copies a live field it does not own.
//
// No lock: users serialise their calls.
class FieldFactory {
public:
    // Definition-based: nothing is read yet. A null resolver selects the product's definition
    // directory. The texts are not copied and must outlive the factory.
    FieldFactory(const char* fieldName, const char* definitionFile, DefinitionDirectoryResolver resolver = nullptr);
    // Wrapping: the field is borrowed and must outlive the factory.
    explicit FieldFactory(MMS::IField* liveField);
    ~FieldFactory();
    FieldFactory(const FieldFactory&) = delete;
    FieldFactory& operator=(const FieldFactory&) = delete;

    // A new field with one root of the given name, laid out like the template's first root and
    // holding a copy of its current values; null on failure. The reserved flag changes nothing.
    MMS::IField* createField(const char* rootName, MMS::IEventFlagTrigger* trigger = nullptr, uint8_t reserved = 0);
    // Destroys a field made by this factory and nulls the caller's pointer; 0 or 0x80000000.
    int32_t releaseField(MMS::IField** field);
    // Copies the template's root (null: first) into the target's root (null: first), resetting
    // it to the definition's values; 0 or 0x80000000 (no target, no template).
    int32_t loadImage(
        MMS::IField* target, const char* targetRootName = nullptr, const char* templateRootName = nullptr);

private:
    bool isDefinitionBased() const { return m_definitionFile != nullptr; }
    bool ensureTemplate();
    void dropTemplate();

    MMS::IField* m_template = nullptr;
    const char* m_fieldName = nullptr;
    const char* m_definitionFile = nullptr;
    DefinitionDirectoryResolver m_resolver = nullptr;
    uint32_t m_liveCount = 0;
};

} // namespace MMSFUNC
