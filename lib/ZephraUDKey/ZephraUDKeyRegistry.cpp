/*
 * Turns the two texts of a key assignment into a ready key object. createUDKey looks the pair up
 * in a registry that is built on first use; the row found gives a class number, which selects a
 * constructor from a table, and a sub-mode, which is handed to that constructor. Key classes put
 * their constructor into the table through registerUDKeyClass, and this has to happen before a key
 * of that class is requested. Registry and table are function-local statics, so registration also
 * works while other static objects are still being initialised.
 */
#include "ZephraUDKey/ZephraUDKeyRegistry.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraUDKey/ZephraUDKey.h"
#include "klib/KVariant.h"

#include <array>
#include <atomic>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kHighestClass = 20;
    // No row carries this number and registerUDKeyClass refuses it, so its slot in the constructor
    // table stays null.
    constexpr int32_t kUnusedClass = 11;
    constexpr int32_t kSendsOnFaderClass = 19;

    struct StaticRow {
        const char* function;
        const char* parameter1;
        int32_t classNumber;
        int32_t subMode;
    };

    // Each class number here must lie within 0 to kHighestClass, because createUDKey indexes the
    // constructor table with it unchecked. A pair of texts should occur once only: findEntry stops
    // at the first match.
    const StaticRow kStaticRows[] = {
        { "AUTOMIXER", "BYPASS", 1, 0 },
        { "AUTOMIXER", "SPECIFIC CH", 1, 1 },
        { "BRIGHTNESS", "BANK CHANGE", 2, 0 },
        { "CH ON", "SPECIFIC CH", 3, 0 },
        { "CH SELECT", "INC", 4, 0 },
        { "CH SELECT", "DEC", 4, 1 },
        { "CH SELECT", "SPECIFIC CH", 4, 2 },
        { "CUE", "SPECIFIC CH", 5, 0 },
        { "EFFECT", "BYPASS", 6, 0 },
        { "EQ", "BAND SELECT", 7, 0 },
        { "METER", "PEAK HOLD ON", 8, 0 },
        { "MONITOR", "OUTPUT", 9, 0 },
        { "MONITOR", "SOURCE SELECT", 9, 1 },
        { "OSCILLATOR", "OSCILLATOR ON", 10, 0 },
        { "OSCILLATOR", "SPECIFIC CH", 10, 1 },
        { "PAGE CHANGE", "BOOKMARK", 12, 0 },
        { "PAGE CHANGE", "BOOKMARK SEL", 12, 1 },
        { "PAGE CHANGE", "MENU", 13, 0 },
        { "PAGE CHANGE", "CLOSE POPUP", 14, 0 },
        { "RECORDER", "TRANSPORT", 15, 0 },
        { "SCENE", "INC", 18, 0 },
        { "SCENE", "DEC", 18, 1 },
        { "SCENE", "STORE", 18, 2 },
        { "SCENE", "RECALL", 18, 3 },
        { "SCENE", "INC RECALL", 18, 4 },
        { "SCENE", "DEC RECALL", 18, 5 },
        { "SCENE", "D RECALL STORE", 18, 6 },
        { "MUTE MASTER", "GROUP 1", 16, 0 },
        { "MUTE MASTER", "GROUP 2", 16, 1 },
        { "MUTE MASTER", "GROUP 3", 16, 2 },
        { "MUTE MASTER", "GROUP 4", 16, 3 },
        { "MUTE MASTER", "GROUP 5", 16, 4 },
        { "MUTE MASTER", "GROUP 6", 16, 5 },
        { "MUTE MASTER", "ALL MUTE", 16, 6 },
        { "CLEAR CUE", "CLEAR CUE", 17, 0 },
        { "DAW REMOTE", "TRANSPORT", 20, 0 },
        { "DAW REMOTE", "DAW REMOTE", 20, 1 },
    };

    // The sends-on-fader buses in registry order; the sub-mode is the target-bus code.
    struct SendsOnFaderKind {
        int32_t kind;
        int32_t firstSubMode;
    };
    // Bus i of a kind gets firstSubMode + i, so the third matrix has 17 + 2 = 19. The ranges stay
    // apart only up to 14 mixes and 2 effect buses.
    const SendsOnFaderKind kSendsOnFaderKinds[] = {
        { ZephraChInfo::kMix, 1 },
        { ZephraChInfo::kMatrix, 17 },
        { ZephraChInfo::kFxBus, 15 },
    };

    std::vector<UDKeyRegistryEntry> buildRegistry()
    {
        std::vector<UDKeyRegistryEntry> rows;
        for (const StaticRow& row : kStaticRows)
            rows.push_back({ row.function, row.parameter1, row.classNumber, row.subMode });
        for (const SendsOnFaderKind& bus : kSendsOnFaderKinds) {
            const int32_t count = ZephraChInfo(bus.kind, 0).getChCount();
            for (int32_t i = 0; i < count; ++i) {
                // The second text of these rows is the channel id in decimal, so an assignment
                // must hold the id written that way to match.
                const uint32_t id = ZephraChInfo(bus.kind, i).toId();
                rows.push_back({ "SENDS ON FADER", std::to_string(id), kSendsOnFaderClass, bus.firstSubMode + i });
            }
        }
        return rows;
    }

    std::array<std::atomic<UDKeyConstructor>, kHighestClass + 1>& constructors()
    {
        // One slot more than the highest class lets the class number serve as index directly. The
        // empty braces start all slots as null, which createUDKey takes as "no constructor".
        static std::array<std::atomic<UDKeyConstructor>, kHighestClass + 1> table {};
        return table;
    }

    const UDKeyRegistryEntry* findEntry(const char* function, const char* parameter1)
    {
        // Comparing a std::string with a null pointer is undefined, so missing texts are turned
        // away before the search.
        if (function == nullptr || parameter1 == nullptr)
            return nullptr;
        for (const UDKeyRegistryEntry& entry : udKeyRegistry()) {
            if (entry.functionName == function && entry.parameter1Name == parameter1)
                return &entry;
        }
        return nullptr;
    }

} // namespace

const std::vector<UDKeyRegistryEntry>& udKeyRegistry()
{
    static const std::vector<UDKeyRegistryEntry> registry = buildRegistry();
    return registry;
}

int32_t registerUDKeyClass(int32_t classNumber, UDKeyConstructor constructor)
{
    if (classNumber < 1 || classNumber > kHighestClass || classNumber == kUnusedClass)
        return kFailed;
    constructors()[static_cast<size_t>(classNumber)].store(constructor);
    return 0;
}

std::unique_ptr<ZephraUDKey> createUDKey(ModelFramework::IModelDataCollection* collection,
    const UIWidgets::PanelId& panelId, const KVariant& function, const KVariant& parameter1)
{
    const UDKeyRegistryEntry* entry = findEntry(function.getString(), parameter1.getString());
    if (entry == nullptr)
        return nullptr;
    const UDKeyConstructor construct = constructors()[static_cast<size_t>(entry->classNumber)].load();
    if (construct == nullptr)
        return nullptr;
    std::unique_ptr<ZephraUDKey> key = construct(panelId, entry->subMode);
    // A key that cannot work here is destroyed before it has seen the collection or been
    // initialised.
    if (!key || !key->isAvailable())
        return nullptr;
    // The collection is set first so that initialize can already use it.
    key->setModelDataCollection(collection);
    key->initialize();
    return key;
}

} // namespace ZEPHRA
