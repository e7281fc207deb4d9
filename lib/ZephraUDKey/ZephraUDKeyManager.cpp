/*
 * Builds the key objects for the user-defined keys and the DAW transport entries, sends panel
 * events to them and keeps them in step with the console setup. Press, release, hold and repeat
 * share one dispatcher, which picks a user key or a transport key by the DAW remote state. The
 * manager observes the assignment parameters: a change from elsewhere replaces the key object,
 * while a key's own write just refreshes its LED. Since such a change can come from inside a
 * running handler, a busy key is moved to a retired list and deleted once it is idle.
 */
#include "ZephraUDKey/ZephraUDKeyManager.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraUDKey/ZephraUDKey.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kKeyCount = ZephraUDKey::kKeyCount;
    constexpr int32_t kDAWRemoteBank = 6;
    constexpr int32_t kHighestTransportPanelKey = 8;
    constexpr size_t kKeyLevel = 2; // UserDefinedKeys, Bank, Key
    constexpr const char* kSelectedBankPath = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    constexpr const char* kDAWRemoteEnablePath = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0";
    constexpr const char* kKeyParameterFormat = "/ConsoleSetup/UserDefinedKeys:0/Bank:%d/Key:%d/%s:0";
    // The longest path built here, with Parameter1 or Parameter2 and one-digit numbers, has 57
    // characters plus the terminating null, so it fits.
    constexpr size_t kKeyPathSize = 71;

    UIWidgets::PanelId userKeyPanelId(int32_t number)
    {
        UIWidgets::PanelId id;
        id.set(UIWidgets::PanelId::kKindSystem, 0, ZephraUDKey::kUserKeyIndex, 0, number);
        return id;
    }

    // A missing parameter and a failed read both give 0, which reads as bank 0 or as DAW remote
    // disabled.
    int32_t integerOf(ModelFramework::IModelData* modelData)
    {
        if (modelData == nullptr)
            return 0;
        int32_t result = 0;
        const KVariant value = modelData->getValue(0, nullptr, &result);
        return result < 0 ? 0 : value.getInteger();
    }

    KVariant valueOf(ModelFramework::IModelData* modelData)
    {
        int32_t result = 0;
        return modelData->getValue(0, nullptr, &result);
    }

} // namespace

ZephraUDKeyManager::ZephraUDKeyManager(ModelFramework::IModelDataCollection* collection)
    : m_function(kKeyCount, nullptr)
    , m_parameter1(kKeyCount, nullptr)
    , m_parameter2(kKeyCount, nullptr)
    , m_keys(kKeyCount)
    , m_transportKeys(kTransportKeyCount)
{
    // This comes first because it sets m_collection, which the transport keys below are built
    // with.
    initialize(collection);
    for (int32_t entry = 0; entry < kTransportKeyCount; ++entry) {
        std::unique_ptr<ZephraUDKey> key = createUDKey(m_collection, userKeyPanelId(entry),
            KVariant("DAW REMOTE", 0xFFFFFFFFu), KVariant("TRANSPORT", 0xFFFFFFFFu));
        if (key)
            key->setTransportKey(true, entry);
        m_transportKeys[static_cast<size_t>(entry)] = std::move(key);
    }
}

ZephraUDKeyManager::~ZephraUDKeyManager()
{
    // The keys are destroyed before the manager lets go of its own parameters. A key that is not
    // yet retired turns its LED off and drops its binding on the way.
    for (auto& key : m_keys)
        key.reset();
    for (auto& key : m_transportKeys)
        key.reset();
    m_retiredKeys.clear();
    unbind(m_selectedBank);
    unbind(m_dawRemoteEnable);
    for (int32_t n = 0; n < kKeyCount; ++n) {
        unbind(m_function[static_cast<size_t>(n)]);
        unbind(m_parameter1[static_cast<size_t>(n)]);
        unbind(m_parameter2[static_cast<size_t>(n)]);
    }
}

ModelFramework::IModelData* ZephraUDKeyManager::bindObserved(const char* path)
{
    ModelFramework::IModelData* modelData = nullptr;
    m_collection->getModelDataByPath(&modelData, path, static_cast<uint32_t>(std::strlen(path) + 1));
    if (modelData != nullptr)
        modelData->addObserver(this);
    return modelData;
}

void ZephraUDKeyManager::unbind(ModelFramework::IModelData*& modelData)
{
    if (modelData == nullptr)
        return;
    modelData->removeObserver(this);
    modelData->release();
    modelData = nullptr;
}

int32_t ZephraUDKeyManager::initialize(ModelFramework::IModelDataCollection* collection)
{
    if (collection == nullptr)
        return kFailed;
    m_collection = collection;
    m_selectedBank = bindObserved(kSelectedBankPath);
    m_dawRemoteEnable = bindObserved(kDAWRemoteEnablePath);
    for (int32_t n = 0; n < kKeyCount; ++n) {
        char path[kKeyPathSize];
        const size_t slot = static_cast<size_t>(n);
        std::snprintf(path, sizeof path, kKeyParameterFormat, 0, n, "Function");
        m_function[slot] = bindObserved(path);
        std::snprintf(path, sizeof path, kKeyParameterFormat, 0, n, "Parameter1");
        m_parameter1[slot] = bindObserved(path);
        std::snprintf(path, sizeof path, kKeyParameterFormat, 0, n, "Parameter2");
        m_parameter2[slot] = bindObserved(path);
        rebuildKey(n);
    }
    return 0;
}

// ---- keys ---------------------------------------------------------------------------------------

void ZephraUDKeyManager::dispose(std::unique_ptr<ZephraUDKey> key)
{
    // An idle key goes with the pointer.
    if (!key || !key->isBusy())
        return;
    // A busy key still has a handler on the call stack, so it is silenced and parked rather than
    // deleted; deleteIdleRetiredKeys frees it later.
    key->retire();
    m_retiredKeys.push_back(std::move(key));
}

// Runs at the end of event dispatch and of model changes. A key retired in a nested call still
// counts as busy there, so it stays in the list until a later call finds it idle.
void ZephraUDKeyManager::deleteIdleRetiredKeys()
{
    m_retiredKeys.erase(std::remove_if(m_retiredKeys.begin(), m_retiredKeys.end(),
                            [](const std::unique_ptr<ZephraUDKey>& key) { return !key->isBusy(); }),
        m_retiredKeys.end());
}

int32_t ZephraUDKeyManager::rebuildKey(int32_t keyNumber)
{
    if (keyNumber < 0 || keyNumber >= kKeyCount)
        return kFailed;
    const size_t slot = static_cast<size_t>(keyNumber);
    // The old key goes before the new one is built, so turning its LED off cannot overwrite what
    // the new key shows. It also means that the slot stays empty when a parameter is missing.
    dispose(std::move(m_keys[slot]));
    if (m_function[slot] == nullptr || m_parameter1[slot] == nullptr)
        return kFailed;
    m_keys[slot]
        = createUDKey(m_collection, userKeyPanelId(keyNumber), valueOf(m_function[slot]), valueOf(m_parameter1[slot]));
    return 0;
}

int32_t ZephraUDKeyManager::rebuildAllKeys()
{
    int32_t result = 0;
    // The failure code has its top bit set, so OR-ing keeps the result negative after one failed
    // key while the rest are still rebuilt.
    for (int32_t n = 0; n < kKeyCount; ++n)
        result |= rebuildKey(n);
    return result;
}

ZephraUDKey* ZephraUDKeyManager::userKey(int32_t keyNumber) const
{
    return keyNumber >= 0 && keyNumber < kKeyCount ? m_keys[static_cast<size_t>(keyNumber)].get() : nullptr;
}

ZephraUDKey* ZephraUDKeyManager::transportKey(int32_t entry) const
{
    return entry >= 0 && entry < kTransportKeyCount ? m_transportKeys[static_cast<size_t>(entry)].get() : nullptr;
}

// ---- panel events --------------------------------------------------------------------------------

bool ZephraUDKeyManager::isDAWRemoteMode() const
{
    return integerOf(m_selectedBank) == kDAWRemoteBank || integerOf(m_dawRemoteEnable) != 0;
}

// Gives 0 when the address does not resolve or the read fails, so panel keys 0 and 1 then use
// transport entries 0 and 1.
int32_t ZephraUDKeyManager::readKeyMode() const
{
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress address(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "DAWRemote/DAWRemoteKeys/KeyMode1_2");
    if (address.depth() == 0)
        return 0;
    int32_t result = 0;
    const KVariant value = address.value(&result);
    return result < 0 ? 0 : value.getInteger();
}

// In DAW remote mode panel keys 0 and 1 have two sets of transport entries: 0 and 1 in key mode 0,
// 2 and 3 otherwise. Keys 2 to 8 map to entries 4 to 10, so key 5 gives entry 7. Outside that mode
// the number goes straight to userKey, which gives null from 6 up.
ZephraUDKey* ZephraUDKeyManager::findKey(const UIWidgets::PanelId& panelId) const
{
    if (panelId.index1() != ZephraUDKey::kUserKeyIndex)
        return nullptr;
    const int32_t number = panelId.index3();
    if (number < 0)
        return nullptr;
    if (isDAWRemoteMode()) {
        if (number > kHighestTransportPanelKey)
            return nullptr;
        if (number <= 1)
            return transportKey(readKeyMode() == 0 ? number : number + 2);
        return transportKey(number + 2);
    }
    return userKey(number);
}

int32_t ZephraUDKeyManager::dispatch(const UIWidgets::PanelId& panelId, KeyEvent event)
{
    ZephraUDKey* key = findKey(panelId);
    if (key != nullptr) {
        // The key may be replaced from inside its own handler: it stays alive until it returns.
        const ZephraUDKey::BusyScope busy(*key);
        (key->*event)();
    }
    // Runs after the busy scope has closed, so a key replaced in its own handler can be deleted
    // here unless an outer call still holds it busy.
    deleteIdleRetiredKeys();
    return 0;
}

int32_t ZephraUDKeyManager::onPanelPress(const UIWidgets::PanelId& panelId)
{
    return dispatch(panelId, &ZephraUDKey::onPress);
}

int32_t ZephraUDKeyManager::onPanelRelease(const UIWidgets::PanelId& panelId)
{
    return dispatch(panelId, &ZephraUDKey::onRelease);
}

int32_t ZephraUDKeyManager::onPanelHold(const UIWidgets::PanelId& panelId)
{
    return dispatch(panelId, &ZephraUDKey::onHold);
}

int32_t ZephraUDKeyManager::onPanelRepeat(const UIWidgets::PanelId& panelId)
{
    return dispatch(panelId, &ZephraUDKey::onRepeat);
}

// ---- model changes -------------------------------------------------------------------------------

void ZephraUDKeyManager::refreshUserKeyLEDs()
{
    for (const auto& key : m_keys) {
        if (key)
            key->refreshLED();
    }
}

void ZephraUDKeyManager::refreshTransportKeyLEDs()
{
    for (const auto& key : m_transportKeys) {
        if (key)
            key->refreshLED();
    }
}

// An unbound slot holds null and would match a null argument, which onModelDataChanged has already
// turned away.
bool ZephraUDKeyManager::isAssignmentData(ModelFramework::IModelData* modelData) const
{
    for (const auto* list : { &m_function, &m_parameter1, &m_parameter2 }) {
        if (std::find(list->begin(), list->end(), modelData) != list->end())
            return true;
    }
    return false;
}

// Takes the key number from the indexes of the parameter's path: a change under Bank 0, Key 3 has
// 3 at the key level and gives 3. Too few indexes, or a number of 6 or more, give -1, and the
// caller then ignores the change.
int32_t ZephraUDKeyManager::keyNumberOf(ModelFramework::IModelData* modelData) const
{
    std::vector<uint32_t> indexes;
    if (modelData->getIndexes(indexes) < 0 || indexes.size() <= kKeyLevel)
        return -1;
    const uint32_t number = indexes[kKeyLevel];
    return number < static_cast<uint32_t>(kKeyCount) ? static_cast<int32_t>(number) : -1;
}

void ZephraUDKeyManager::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    if (modelData == nullptr)
        return;
    if (modelData == m_selectedBank) {
        if (integerOf(m_selectedBank) == kDAWRemoteBank)
            refreshTransportKeyLEDs();
        else
            refreshUserKeyLEDs();
    } else if (modelData == m_dawRemoteEnable) {
        if (integerOf(m_dawRemoteEnable) != 0)
            refreshTransportKeyLEDs();
        else
            refreshUserKeyLEDs();
    } else if (isAssignmentData(modelData)) {
        const int32_t number = keyNumberOf(modelData);
        if (number < 0)
            return;
        uint8_t origin = 0;
        int32_t result = 0;
        // The value itself is not used; the call is made for the origin, which tells a key's own
        // write from a change made elsewhere.
        modelData->getValue(0, &origin, &result);
        ZephraUDKey* key = userKey(number);
        if (origin == ZephraUDKey::kOwnOrigin) {
            if (key != nullptr)
                key->refreshLED();
        } else {
            // A change of Parameter2 also ends up here, so the key is rebuilt although rebuildKey
            // does not pass that value on.
            rebuildKey(number);
        }
    }
    deleteIdleRetiredKeys();
}

} // namespace ZEPHRA
