/*
 * Supplies the starting values of model parameters, both as an answer to default-value queries and
 * as writes into the fields. A query looks the address up in an index built once from the current
 * table and falls back on the definition's default when no row matches. The writing side first
 * resets whole fields, then walks the elements of the table rows and overwrites them with what the
 * row's provider computes. That order matters, since a reset after the rows would wipe their
 * index-dependent values.
 */
#include "ZephraCoreServices/ZephraInitialValues.h"

#include "MMSFunc/config/mmsf_ConsoleModelAccess.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "ZephraCoreServices/ZephraInitialValueIndex.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCoreServices/ZephraFxDefaultStrategy.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <cstring>
#include <mutex>

namespace ZEPHRA {

namespace {

    using MMSFUNC::FieldCollectionForPZ;
    using MMSFUNC::MMSAddress;

    // The lowest int32_t, so it also passes as a failure wherever a result is tested with "< 0".
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Storage kinds of the field table's rows.
    constexpr int32_t kKindMemory = 1;
    constexpr int32_t kKindSceneList = 2;
    constexpr int32_t kKindCalibration = 4;

    // Built once, with the mixer type and the fields of that moment.
    ZephraInitialValueIndex& valueIndex()
    {
        static ZephraInitialValueIndex index;
        return index;
    }

    // Runs inside call_once, so nothing reached from here may call getInitialValue: a nested call
    // on the same flag would deadlock.
    void buildIndex()
    {
        valueIndex().build(ZephraInitialValues::currentTable(), FieldCollectionForPZ());
    }

    // Guards the only build. Lookups keep the table chosen at the first query, while
    // initializeMemory and initializeField fetch currentTable on each run, so the mixer type must
    // be settled before that query.
    std::once_flag g_IndexBuilt;

    // ---- writing -----------------------------------------------------------------------------------

    int32_t resetField(MMS::IField* field)
    {
        return field->resetToDefaults(nullptr, 0, 0, 0) < 0 ? kFailed : 0;
    }

    void writeElement(MMSAddress& element, const InitialValueEntry* entry)
    {
        // Fresh for each element, so a provider that sets nothing cannot pass on its neighbour's
        // value.
        KVariant value;
        // A failed provider's marker is written as it stands.
        if (entry != nullptr && entry->provider != nullptr)
            entry->provider(value, element);
        else
            ZephraInitialValues::getDefinitionDefault(value, element);
        // Must come before setValue, which would otherwise be an ordinary write subject to the
        // user level.
        element.setUserLevelExempt();
        element.setValue(value, 0);
    }

    // Recursive odometer over the indices from level downwards; levels above it keep the index
    // they came with. With depth 2, level 0 and highest indices 1 and 2, it writes 2 x 3 = 6
    // elements. One address object is shared by the whole walk, which works because each level
    // sets its own index before descending.
    void walkLevels(MMSAddress& element, uint32_t level, const InitialValueEntry* entry)
    {
        if (level >= element.depth()) {
            writeElement(element, entry);
            return;
        }
        // The highest index is inclusive; a negative one makes the loop write nothing.
        const int32_t last = element.getMaxIndex(level);
        for (int32_t index = 0; index <= last; ++index) {
            element.setIndex(level, index);
            walkLevels(element, level + 1, entry);
        }
    }

    MMSAddress addressIn(const FieldCollectionForPZ& collection, int32_t fieldIndex, const char* path)
    {
        return MMSAddress(&collection, fieldIndex, nullptr, path);
    }

    // A root name that cannot be read counts as not "Security", so the field is then reset in both
    // modes.
    bool isSecurityRoot(MMS::IField* field)
    {
        char name[32] = {};
        return field->getRootName(name, 0) >= 0 && std::strcmp(name, "Security") == 0;
    }

    void resetMemoryFields(const FieldCollectionForPZ& collection, bool all)
    {
        for (int32_t index = 0; index < FieldCollectionForPZ::kFieldCount; ++index) {
            MMS::IField* field = collection.facade(index);
            if (field == nullptr)
                continue;
            // Calibration fields (kind 4) match neither half and stay as they are;
            // initializeCalibration handles them.
            const int32_t kind = collection.fieldInfo(index)->backupGroup;
            // "Current" keeps the user accounts and the scene list.
            if ((kind == kKindMemory && (all || !isSecurityRoot(field))) || (kind == kKindSceneList && all))
                resetField(field);
        }
    }

    // These two entries stand apart from the tables because initializeMemory skips every
    // StaticSetup row there and writes the chosen ones explicitly.
    const InitialValueEntry kScreenBrightnessEntry { FieldCollectionForPZ::kStaticSetupRow,
        "Brightness/Bank/ScreenBrightness", &ZephraInitialValues::screenBrightnessInitial };
    const InitialValueEntry kHomeKeyModeEntry { FieldCollectionForPZ::kStaticSetupRow, "Preference/HomeKey/Mode",
        &ZephraInitialValues::homeKeyModeInitial };

    // The start-up settings that only "All" brings back; the rest of StaticSetup stays.
    void initializeStartupSettings(const FieldCollectionForPZ& collection)
    {
        // Not constexpr: one entry is the path of a table row.
        static const char* const kPaths[] = { "Brightness/Select", "Brightness/Bank/PowerSavingSecond",
            kScreenBrightnessEntry.path, "Brightness/Bank/NameBrightness", "Brightness/Bank/ChColorBrightness",
            "Brightness/Bank/PanelBrightness", "Brightness/Bank/ScreenAppearance", "Preference/Help/Language",
            "Preference/Help/ShowAtStartup", "Preference/TouchPanel/EyesightLevel", "UserAccount/CurrentUserIndex",
            "Dante/Config/DeviceID", "Dante/Config/SoundNetworkMode" };
        for (const char* path : kPaths) {
            // Compares pointers, not text: it matches because kPaths holds this entry's own
            // pointer. The other paths get no entry and so start from the definition's default.
            const InitialValueEntry* entry = path == kScreenBrightnessEntry.path ? &kScreenBrightnessEntry : nullptr;
            ZephraInitialValues::initializeAddress(
                addressIn(collection, FieldCollectionForPZ::kStaticSetupRow, path), 0, entry);
        }
    }

    // Ordinary writes (not exempt from the user level), of the first element only.
    void initializeVolatileSettings(const FieldCollectionForPZ& collection)
    {
        for (const char* path : { "Cue/ActiveCategory", "Oscillator/On" }) {
            MMSAddress address = addressIn(collection, FieldCollectionForPZ::kVolatileRow, path);
            if (address.depth() == 0)
                continue;
            KVariant value;
            ZephraInitialValues::getDefinitionDefault(value, address);
            address.setValue(value, 0);
        }
    }

} // namespace

int32_t ZephraInitialValues::getInitialValue(KVariant& out, const MMSAddress& address)
{
    if (address.field() == nullptr || address.depth() == 0)
        return getDefinitionDefault(out, address);
    // Concurrent first callers wait here until the index is complete.
    std::call_once(g_IndexBuilt, buildIndex);
    const InitialValueEntry* entry = valueIndex().find(address);
    if (entry == nullptr)
        return getDefinitionDefault(out, address);
    return entry->provider(out, address);
}

int32_t ZephraInitialValues::getDefinitionDefault(KVariant& out, const MMSAddress& address)
{
    MMS::IField* field = address.field();
    if (field == nullptr || address.depth() == 0) {
        // Emptied so that the caller cannot mistake an earlier value for the default.
        out.clear();
        return kFailed;
    }
    return field->getDefault(&out, address.rootName(), address.idArray(), address.depth()) < 0 ? kFailed : 0;
}

int32_t ZephraInitialValues::initializeMemory(uint8_t all)
{
    const FieldCollectionForPZ collection;
    resetMemoryFields(collection, all != 0);
    if (all != 0)
        initializeStartupSettings(collection);
    // Written in both modes, unlike the start-up settings above.
    initializeAddress(addressIn(collection, kHomeKeyModeEntry.fieldIndex, kHomeKeyModeEntry.path), 0,
        &kHomeKeyModeEntry);
    initializeVolatileSettings(collection);
    // False selects the strategies that do not keep the loaded effect.
    selectFxDefaultStrategy(false);
    selectInsFxDefaultStrategy(false);

    const InitialValueTable table = currentTable();
    for (uint32_t row = 0; row < table.count; ++row) {
        const InitialValueEntry& entry = table.rows[row];
        // Security rows follow the same rule as resetMemoryFields: with all at 0 the accounts were
        // not reset, so writing their rows would overwrite what was just kept.
        if (entry.fieldIndex == FieldCollectionForPZ::kStaticSetupRow
            || (entry.fieldIndex == FieldCollectionForPZ::kSecurityRow && all == 0))
            continue;
        initializeAddress(addressIn(collection, entry.fieldIndex, entry.path), 0, &entry);
    }
    return 0;
}

int32_t ZephraInitialValues::initializeCalibration()
{
    const FieldCollectionForPZ collection;
    for (int32_t index = 0; index < FieldCollectionForPZ::kFieldCount; ++index) {
        MMS::IField* field = collection.facade(index);
        if (field != nullptr && collection.fieldInfo(index)->backupGroup == kKindCalibration)
            resetField(field);
    }
    return 0;
}

// The index only selects the table rows; the writes go to the field passed in, which need not be
// the one in the live collection. No row is held back here, so StaticSetup and Security rows are
// applied too.
int32_t ZephraInitialValues::initializeField(int32_t fieldIndex, MMS::IField* field)
{
    if (field == nullptr)
        return kFailed;
    resetField(field);
    const InitialValueTable table = currentTable();
    for (uint32_t row = 0; row < table.count; ++row) {
        const InitialValueEntry& entry = table.rows[row];
        if (entry.fieldIndex != fieldIndex)
            continue;
        MMSAddress address(field, nullptr, entry.path);
        // A path that gives depth 0 yields -1, so the loop is skipped and getMaxIndex is not asked
        // about a missing level.
        const int32_t last = address.depth() == 0 ? -1 : address.getMaxIndex(0);
        for (int32_t index = 0; index <= last; ++index) {
            address.setIndex(0, index);
            // Level 0 is already set by this loop, so the walk starts at 1. For an address of
            // depth 1 that is already the end, and exactly one element is written per pass.
            initializeAddress(address, 1, &entry);
        }
    }
    return 0;
}

int32_t ZephraInitialValues::initializeAddress(const MMSAddress& address, uint32_t level, const InitialValueEntry* entry)
{
    if (address.depth() == 0)
        return 0;
    // The walk changes indices and sets the user-level exemption, so it works on a copy and leaves
    // the caller's address alone.
    MMSAddress element = address;
    walkLevels(element, level, entry);
    return 0;
}

int32_t ZephraInitialValues::setFxDefaultStrategy(bool keepCurrent)
{
    selectFxDefaultStrategy(keepCurrent);
    return 0;
}

int32_t ZephraInitialValues::setInsFxDefaultStrategy(bool keepCurrent)
{
    selectInsFxDefaultStrategy(keepCurrent);
    return 0;
}

void installInitialValues()
{
    MMSFUNC::setDefaultValueLookup(&ZephraInitialValues::getInitialValue);
    MMSFUNC::setFieldInitializer(&ZephraInitialValues::initializeField);
}

} // namespace ZEPHRA
