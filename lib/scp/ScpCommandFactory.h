#pragma once

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/IHeapManager.h"
#include "scp/ScpResult.h"

#include <cstdint>
#include <strings.h>

namespace SCP {

class ScpServerCommand;
class ScpClientCommand;

// Names a server command word, makes its command object and destroys it again.
class IScpServerCommandFactory
{
public:
    using Command = ScpServerCommand;

    virtual ~IScpServerCommandFactory() = default;
    // The command word, a static text.
    virtual const char* name() const = 0;
    // A new command, or null without heap or memory.
    virtual ScpServerCommand* create() = 0;
    // 0; 0x80000000 for null, a block naming no heap or a refused free.
    virtual int32_t destroy(ScpServerCommand* command) = 0;
};

// The same for the client's view of a reply or notification.
class IScpClientCommandFactory
{
public:
    using Command = ScpClientCommand;

    virtual ~IScpClientCommandFactory() = default;
    virtual const char* name() const = 0;
    virtual ScpClientCommand* create() = 0;
    virtual int32_t destroy(ScpClientCommand* command) = 0;
};

// The factory of one command class: the object lives in a one-object block of heap 0 behind the
// 8-byte header (heap id, count 1, four zeros), tagged with the class name.
template <typename Interface, typename ConcreteCommand>
class ScpCommandFactory final : public Interface
{
public:
    using Command = typename Interface::Command;

    // Both texts are static: the command word and the class name used as heap tag.
    constexpr ScpCommandFactory(const char* word, const char* className) : m_word(word), m_className(className) {}

    const char* name() const override { return m_word; }

    Command* create() override
    {
        if (KLIB::heapManagerById(KLIB::kProcessHeapId) == nullptr)
            return nullptr;
        return KLIB::newObject<ConcreteCommand>(KLIB::kProcessHeapId, m_className);
    }

    int32_t destroy(Command* command) override
    {
        if (command == nullptr)
            return kScpRefused;
        // The block starts at the most derived object.
        void* object = dynamic_cast<void*>(command);
        KLIB::HeapBlockHeader* header = KLIB::HeapBlockHeader::of(object);
        const uint32_t heapId = header->heapId;
        KLIB::IHeapManager* heap = KLIB::heapManagerById(heapId);
        if (heap == nullptr || header->elementCount() != 1)
            return kScpRefused;
        command->~Command();
        return heap->free(header, KLIB::heapFlagsById(heapId)) < 0 ? kScpRefused : kScpOk;
    }

private:
    const char* m_word;
    const char* m_className;
};

// The factory of a null-terminated table whose word equals the text ignoring ASCII letter case,
// or null.
template <typename Factory>
Factory* findCommandFactory(Factory* const* table, const char* word)
{
    for (Factory* const* entry = table; *entry != nullptr; ++entry) {
        if (strcasecmp((*entry)->name(), word) == 0)
            return *entry;
    }
    return nullptr;
}

} // namespace SCP
