/*
 * Builds scratch fields by copying the layout and then the values of a template's root into a
 * freshly allocated field. createField makes sure that the template exists and releaseField takes
 * the field back; in a definition-based factory both keep a count of the live fields, which
 * decides when the template goes. A wrapping factory skips the counting and never destroys its
 * template.
 */
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_Result.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "klib/Report.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/MmsMemory.h"
#include "mms/MutexLock.h"
#include "mms/RootInfo.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {
    constexpr const char* kTemplateRootName = "Template";
    constexpr uint8_t kActivate = 1;

    // The text's length with its final zero, as the definition reader is given it: "Template"
    // gives 9.
    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text)) + 1;
    }

    // Temporary fields come from the model's allocator and have no lock of their own: they belong
    // to the code that made them.
    MMS::Field* newTemporaryField(MMS::IEventFlagTrigger* trigger)
    {
        // Memory and construction are separate steps here, so plain delete would not match them;
        // deleteTemporaryField undoes both in reverse order.
        void* block = mmsAllocate(sizeof(MMS::Field), 0);
        return block != nullptr ? new (block) MMS::Field(trigger, nullptr) : nullptr;
    }

    void deleteTemporaryField(MMS::IField* field)
    {
        // A null pointer or another kind of IField fails the cast and is left alone, which lets
        // dropTemplate run without a template.
        auto* temporary = dynamic_cast<MMS::Field*>(field);
        if (temporary == nullptr)
            return;
        temporary->~Field();
        mmsFree(temporary);
    }

    // One root laid out like the source's first root, then filled with its values.
    int32_t buildRootLike(MMS::Field& target, MMS::IField& source, const char* rootName)
    {
        MMS::RootInfo layout {};
        if (source.getNodeImageInfo(&layout, nullptr, nullptr, nullptr, 0) < 0)
            return kResultFailed;
        if (target.beginConfigure() < 0)
            return kResultFailed;
        {
            // The layout describes the source's structure, so the source's mutex is held while the
            // root is added from it. The inner block frees it again before the configuration ends
            // and the values are copied.
            MMS::MutexLock structure(source.getMutex(), MMS::MutexLock::kParameter);
            if (target.addRootFromImage(rootName, &layout) < 0)
                return kResultFailed;
        }
        // The root has to be configured and activated before values can be copied into it.
        if (target.endConfigure(kActivate) < 0)
            return kResultFailed;
        return source.copyRootToField(nullptr, &target, rootName, 0, 0) < 0 ? kResultFailed : 0;
    }

} // namespace

FieldFactory::FieldFactory(const char* fieldName, const char* definitionFile, DefinitionDirectoryResolver resolver)
    : m_fieldName(fieldName)
    , m_definitionFile(definitionFile)
    , m_resolver(resolver)
{
}

FieldFactory::FieldFactory(MMS::IField* liveField)
    : m_template(liveField)
{
}

FieldFactory::~FieldFactory()
{
    // A wrapping factory only borrowed its template, so there is nothing to destroy.
    if (!isDefinitionBased())
        return;
    if (m_liveCount != 0)
        K_DBGBRK();
    dropTemplate();
}

bool FieldFactory::ensureTemplate()
{
    if (m_template != nullptr)
        return true;
    if (m_fieldName == nullptr) {
        K_DBGBRK();
        return false;
    }
    MMS::Field* field = newTemporaryField(nullptr);
    if (field == nullptr) {
        K_DBGBRK();
        return false;
    }
    const std::string directory = m_resolver != nullptr ? m_resolver(m_definitionFile)
                                                        : ZEPHRA::ZephraProductInfo::getInstance().getDescriptorPath();
    const int32_t built
        = mmsBuildFieldFromXmlFile(field, m_fieldName, sizeWithTerminator(m_fieldName), kTemplateRootName,
            sizeWithTerminator(kTemplateRootName), directory.c_str(), sizeWithTerminator(directory.c_str()),
            m_definitionFile, sizeWithTerminator(m_definitionFile), kMmsDefinitionModeActivate);
    if (built < 0) {
        deleteTemporaryField(field);
        K_DBGBRK();
        return false;
    }
    m_template = field;
    return true;
}

void FieldFactory::dropTemplate()
{
    deleteTemporaryField(m_template);
    m_template = nullptr;
}

MMS::IField* FieldFactory::createField(const char* rootName, MMS::IEventFlagTrigger* trigger, uint8_t)
{
    if (!isDefinitionBased() && m_template == nullptr) {
        K_DBGBRK();
        return nullptr;
    }
    if (!ensureTemplate())
        return nullptr;
    MMS::Field* field = newTemporaryField(trigger);
    if (field == nullptr)
        return nullptr;
    if (buildRootLike(*field, *m_template, rootName) != 0) {
        deleteTemporaryField(field);
        // With no field handed out, no later release would drop the template, so a failed creation
        // does it here. If other fields are live, the template stays for them.
        if (isDefinitionBased() && m_liveCount == 0)
            dropTemplate();
        return nullptr;
    }
    if (isDefinitionBased())
        ++m_liveCount;
    return field;
}

int32_t FieldFactory::releaseField(MMS::IField** field)
{
    if (field == nullptr || *field == nullptr)
        return kResultFailed;
    // More releases than creations would wrap the unsigned count below zero, so the call is
    // refused before the field is touched.
    if (isDefinitionBased() && m_liveCount == 0) {
        K_DBGBRK();
        return kResultFailed;
    }
    deleteTemporaryField(*field);
    *field = nullptr;
    // After two creations the count is 2: the first release leaves 1 and keeps the template, the
    // second reaches 0 and drops it. The next createField then reads the definition again.
    if (isDefinitionBased() && --m_liveCount == 0)
        dropTemplate();
    return 0;
}

int32_t FieldFactory::loadImage(MMS::IField* target, const char* targetRootName, const char* templateRootName)
{
    // The template is not built on demand here: a definition-based factory has one only while a
    // field it created is still out.
    if (target == nullptr || m_template == nullptr)
        return kResultFailed;
    return m_template->copyRootToField(templateRootName, target, targetRootName, 0, 0) < 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC
