/*
 * Gives user-defined keys and foot switches their shared behaviour: the addresses of their
 * assignment, one bound model parameter and the panel LED. The collection has to be set before
 * binding, because paths are looked up in it. Model changes arrive at the relay, which marks the
 * key busy and passes them on to the virtual handler. Retiring turns the LED off, drops the
 * binding and blocks later LED and model writes, while the object itself lives on.
 */
#include "ZephraUDKey/ZephraUDKey.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "klib/IntegerParse.h"
#include "klib/KVariant.h"
#include "surface/surface_PanelLEDState.h"

#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kConsoleSetupField = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;
    constexpr int32_t kDAWRemoteBank = 6;
    constexpr int32_t kLEDValues[ZephraUDKey::kLEDStateCount] = { 0, 1, 2, 3, 9 };

    // An unresolved address and a failed read both give 0, so an unreadable bank or enable flag
    // counts as DAW remote being off and does not block setLED.
    int32_t readConsoleSetupInteger(const char* path)
    {
        const MMSFUNC::FieldCollectionForPZ fields;
        const MMSFUNC::MMSAddress address(&fields, kConsoleSetupField, nullptr, path);
        if (address.depth() == 0)
            return 0;
        int32_t result = 0;
        const KVariant value = address.value(&result);
        return result < 0 ? 0 : value.getInteger();
    }

} // namespace

ZephraUDKey::ZephraUDKey(const UIWidgets::PanelId& panelId, int32_t subMode)
    : m_subMode(subMode)
    , m_panelId(panelId)
{
    makeAssignmentAddress(m_parameter2Address, "Parameter2");
    makeAssignmentAddress(m_optionAddress, "Option");
}

ZephraUDKey::~ZephraUDKey()
{
    if (!m_retired) {
        // The derived part is already gone here, so the base LED rule is named outright. A retired
        // key did both steps in retire.
        ZephraUDKey::setLED(0);
        unbindModelData();
    }
}

void ZephraUDKey::retire()
{
    if (m_retired)
        return;
    // The LED goes off before the flag is set, since setLED refuses a retired key. The qualified
    // call bypasses overrides in key classes.
    ZephraUDKey::setLED(0);
    unbindModelData();
    m_retired = true;
}

// index1 of the panel id picks the tree and index3 the key or port: foot switch 2 gets
// FootSwitch/Bank/Port/ plus the leaf, with index 2 set on the Port level. For other panel ids the
// address is left as it came.
void ZephraUDKey::makeAssignmentAddress(MMSFUNC::MMSAddress& address, const char* leaf) const
{
    std::string path;
    if (m_panelId.index1() == kUserKeyIndex)
        path = std::string("UserDefinedKeys/Bank/Key/") + leaf;
    else if (m_panelId.index1() == kFootSwitchIndex)
        path = std::string("FootSwitch/Bank/Port/") + leaf;
    else
        return;
    const MMSFUNC::FieldCollectionForPZ fields;
    // A key or port the model does not have gets no address rather than key 0's.
    if (address.setPathInCollection(&fields, kConsoleSetupField, nullptr, path.c_str()) != 0
        || address.setIndex(2, m_panelId.index3()) != 0)
        address.clear();
}

// The busy count covers the whole handler. When a change leads the manager to replace this key,
// the object is therefore retired instead of deleted, and m_key stays valid until the scope ends.
void ZephraUDKey::Relay::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    const BusyScope busy(m_key);
    m_key.onModelDataChanged(modelData, reason);
}

void ZephraUDKey::onModelDataChanged(ModelFramework::IModelData*, int32_t) { }

int32_t ZephraUDKey::initialize()
{
    return 0;
}

int32_t ZephraUDKey::onPress()
{
    return 0;
}

int32_t ZephraUDKey::onHold()
{
    return 0;
}

int32_t ZephraUDKey::onRepeat()
{
    return 0;
}

int32_t ZephraUDKey::onRelease()
{
    return 0;
}

int32_t ZephraUDKey::refreshLED()
{
    return 0;
}

bool ZephraUDKey::isAvailable()
{
    return true;
}

int32_t ZephraUDKey::setTransportKey(bool, int32_t)
{
    return 0;
}

int32_t ZephraUDKey::setLED(int32_t state)
{
    if (m_retired || readSelectedBank() == kDAWRemoteBank || readDAWRemoteEnable())
        return kFailed;
    const int32_t key = m_panelId.index3();
    if (m_panelId.index1() != kUserKeyIndex || key < 0 || key >= kKeyCount || state < 0 || state >= kLEDStateCount)
        return kFailed;
    // Key 2 with state 4 sets UserDefinedKeyC to LED value 9.
    const std::string ledName = std::string("UserDefinedKey") + static_cast<char>('A' + key);
    Surface::setPanelLEDState(ledName.c_str(), ledValue(state), 0);
    return 0;
}

int32_t ZephraUDKey::ledValue(int32_t state)
{
    return state >= 0 && state < kLEDStateCount ? kLEDValues[state] : 0;
}

int32_t ZephraUDKey::bindModelData(const char* path)
{
    if (m_collection == nullptr)
        return kFailed;
    // The old binding goes first. If the new path then does not resolve, the key ends up unbound
    // and the result is still 0.
    unbindModelData();
    m_boundData = observeModelData(path);
    return 0;
}

void ZephraUDKey::unbindModelData()
{
    releaseObserved(m_boundData);
}

int32_t ZephraUDKey::readSelectedBank() const
{
    return readConsoleSetupInteger("FaderBank/SelectedBank");
}

bool ZephraUDKey::readDAWRemoteEnable() const
{
    return readConsoleSetupInteger("DAWRemote/DAWRemoteKeys/Enable") != 0;
}

int32_t ZephraUDKey::writeBoundValue(int32_t value)
{
    return writeBoundVariant(KVariant(value));
}

int32_t ZephraUDKey::writeBoundVariant(const KVariant& value)
{
    if (m_boundData == nullptr || m_retired)
        return kFailed;
    return m_boundData->setValue(value, 0);
}

bool ZephraUDKey::readBoundInteger(int32_t& value) const
{
    if (m_boundData == nullptr)
        return false;
    int32_t result = 0;
    const KVariant current = m_boundData->getValue(0, nullptr, &result);
    bool ok = false;
    value = current.getInteger(&ok);
    return result >= 0 && ok;
}

int32_t ZephraUDKey::showOwnValueLED()
{
    int32_t value = 0;
    return setLED(readBoundInteger(value) && value != 0 ? 1 : 0);
}

ModelFramework::IModelData* ZephraUDKey::observeModelData(const char* path)
{
    if (m_collection == nullptr || path == nullptr)
        return nullptr;
    ModelFramework::IModelData* modelData = nullptr;
    m_collection->getModelDataByPath(&modelData, path, static_cast<uint32_t>(std::strlen(path) + 1));
    if (modelData != nullptr)
        modelData->addObserver(&m_relay);
    return modelData;
}

void ZephraUDKey::releaseObserved(ModelFramework::IModelData*& modelData)
{
    if (modelData == nullptr)
        return;
    // The observer is removed while the reference is still held. Nulling the caller's pointer
    // makes a second release do nothing.
    modelData->removeObserver(&m_relay);
    modelData->release();
    modelData = nullptr;
}

uint32_t ZephraUDKey::channelIdFromText(const char* text)
{
    if (text == nullptr)
        return 0;
    uint32_t id = 0;
    const char* end = nullptr;
    // An end pointer still at the start means no number was read, which gives 0 just as a failed
    // parse does.
    if (parseUnsignedInteger(&id, text, &end, 10, 0xFFFFFFFFu) != 0 || end == text)
        return 0;
    return id;
}

} // namespace ZEPHRA
