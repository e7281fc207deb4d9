/*
 * Holds the channel shown on each strip of one bank and keeps it in step with the GUI model. The
 * constructor can fill the strips from the default table row of the current mixer type;
 * setModelDataCollection then binds and observes the selected bank, selected channel and target
 * bus. Later changes arrive in onModelDataChanged, which acts just while this bank is the selected
 * one and passes them to a handler. The handlers update the strips before DCAChList delivers the
 * news to the calling task. A refresh puts default channels back, so the pair side has to be
 * applied again after it.
 */
#include "FaderBank/faderbank_AbstractFaderBank.h"

#include "FaderBank/faderbank_BankNumbers.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "os/os.h"

#include <cstring>

namespace FaderBank {

namespace {

    using ZEPHRA::ZephraChInfo;
    using ZEPHRA::ZephraProductInfo;

    constexpr const char* kSelectedBankPath = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    constexpr const char* kSelectedChPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    constexpr const char* kTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    constexpr int32_t kConsoleSetupField = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;
    constexpr int32_t kHighestMemorizedBank = 6;
    constexpr int32_t kDCABank = 7;
    constexpr int32_t kCustomBank = 4;

    uint32_t pathSize(const char* path)
    {
        // The terminating zero is counted, so a path of 10 characters gives 11.
        return static_cast<uint32_t>(std::strlen(path) + 1);
    }

    int32_t currentMixerType()
    {
        return ZEPHRA::readCurrentMixerType();
    }

    bool isPairSide(const ZephraChInfo& channel)
    {
        const int32_t attributes = channel.getAttributes();
        // Attributes of -1 have every bit set and would pass the flag test, so they are ruled out
        // first.
        return channel.isValid() && attributes != -1 && (attributes & ZephraChInfo::kStereoFlag) != 0;
    }

    ZephraChInfo channelOfValue(const KVariant& value)
    {
        return ZephraChInfo(static_cast<uint32_t>(value.getInteger()));
    }

    // A failed read gives 0, which callers then treat as bank 0 or as sends on fader being off.
    int32_t integerOf(ModelFramework::IModelData* modelData, uint8_t* origin = nullptr)
    {
        int32_t result = 0;
        const KVariant value = modelData->getValue(0, origin, &result);
        return result < 0 ? 0 : value.getInteger();
    }

} // namespace

// Nothing is bound yet, so the focus channel used here can come only from the memorised selection.
// Virtual calls made during construction stay in this class, which is why a subclass with its own
// strip rules passes deferFill and refreshes by itself.
AbstractFaderBank::AbstractFaderBank(int32_t bankNumber, const DefaultStripRow* table, int32_t rowCount, bool deferFill)
    : m_bankNumber(bankNumber)
    , m_table(table)
    , m_rowCount(rowCount)
{
    m_memorizedChAddress.setPathInCollection(
        &m_fieldCollection, kConsoleSetupField, nullptr, "FaderBank/Bank/SelectedCH");
    m_memorizeSelAddress.setPathInCollection(
        &m_fieldCollection, kConsoleSetupField, nullptr, "Preference/FaderBank/MemorizeSel");
    m_linkControl = MMSFUNC::makeStereoLinkControl(m_fieldCollection);
    if (!deferFill) {
        fillFromDefaults();
        updatePairSide(getFocusChannel());
    }
}

AbstractFaderBank::~AbstractFaderBank()
{
    unbind(m_selectedBankData);
    unbind(m_selectedChData);
    unbind(m_targetBusData);
}

// Observing ends while the hold still exists, because the data may be gone after release. Clearing
// the caller's pointer turns a second call into a no-op.
void AbstractFaderBank::unbind(ModelFramework::IModelData*& modelData)
{
    if (modelData == nullptr)
        return;
    modelData->removeObserver(this);
    modelData->release();
    modelData = nullptr;
}

// ---- strips ------------------------------------------------------------------------------------

uint32_t AbstractFaderBank::getMixerTypeRow()
{
    return stripTableRowOfMixerType(currentMixerType());
}

bool AbstractFaderBank::isRowInTable(uint32_t row) const
{
    // The count is tested above 0 before the cast; a negative one would otherwise become a huge
    // unsigned limit.
    return m_table != nullptr && m_rowCount > 0 && row < static_cast<uint32_t>(m_rowCount);
}

const DefaultStripRow* AbstractFaderBank::getDefaultStripTable() const
{
    const uint32_t row = getMixerTypeRow();
    return isRowInTable(row) ? &m_table[row] : nullptr;
}

uint32_t AbstractFaderBank::getStripCount() const
{
    const uint32_t row = getMixerTypeRow();
    if (!isRowInTable(row) || m_table[row].count < 0)
        return 0;
    // A row without strips has no count either.
    return m_table[row].strips != nullptr ? static_cast<uint32_t>(m_table[row].count) : 0;
}

ZephraChInfo AbstractFaderBank::getDefaultStripChInfo(uint32_t index) const
{
    const uint32_t row = getMixerTypeRow();
    if (!isRowInTable(row) || index >= getStripCount())
        return noChannel();
    return m_table[row].strips[index];
}

void AbstractFaderBank::fillFromDefaults()
{
    m_strips.clear();
    // The qualified calls spell out that the constructor gets this class's count and channels,
    // whatever a subclass overrides.
    const uint32_t count = AbstractFaderBank::getStripCount();
    m_strips.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_strips.push_back(AbstractFaderBank::getDefaultStripChInfo(i));
}

// Works like fillFromDefaults but through the virtual count and channel getters, so a subclass's
// own strips are used. Pair sides and a sends-on-fader target set earlier are overwritten.
int32_t AbstractFaderBank::refreshStrips()
{
    m_strips.clear();
    const uint32_t count = getStripCount();
    m_strips.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_strips.push_back(getDefaultStripChInfo(i));
    return 0;
}

ZephraChInfo AbstractFaderBank::getStripChInfo(uint32_t index) const
{
    return index < m_strips.size() ? m_strips[index] : noChannel();
}

bool AbstractFaderBank::isDCAMemberStrip(uint32_t) const
{
    return false;
}

int32_t AbstractFaderBank::findStrip(const ZephraChInfo& channel) const
{
    for (size_t i = 0; i < m_strips.size(); ++i) {
        if (m_strips[i] == channel)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Swaps a strip to the other side of its stereo pair when that side is the given channel. If a
// strip shows the left channel and the right one is passed, the strip's partner equals the channel
// and the strip becomes the right one. A strip already showing the channel has the left one as
// partner, so it stays and does not count as a change.
bool AbstractFaderBank::updatePairSide(const ZephraChInfo& channel)
{
    if (channel.getKind() == ZephraChInfo::kNone || !isPairSide(channel) || !m_linkControl)
        return false;
    bool changed = false;
    for (ZephraChInfo& strip : m_strips) {
        if (!isPairSide(strip))
            continue;
        ZephraChInfo partner;
        if (m_linkControl->getPartner(strip, partner) == 0 && partner == channel) {
            strip = channel;
            changed = true;
        }
    }
    return changed;
}

int32_t AbstractFaderBank::applySendsOnFaderTarget(int32_t bus)
{
    const int32_t mixerType = currentMixerType();
    // On this console's own mixer types the last strip keeps its channel, unless the application
    // is the editor. Other mixer types always go on.
    if (ZEPHRA::isThisConsoleMixerType(mixerType)
        && ZephraProductInfo::getInstance().getApplicationType() != ZephraProductInfo::kEditor)
        return 0;
    if (!m_strips.empty())
        m_strips.back() = sendsOnFaderTargetChannel(bus, mixerType);
    return 0;
}

// ---- selected bank and channel -----------------------------------------------------------------

ModelFramework::IModelData* AbstractFaderBank::fetchSelectedBankData() const
{
    ModelFramework::IModelData* modelData = nullptr;
    if (m_collection != nullptr)
        m_collection->getModelDataByPath(&modelData, kSelectedBankPath, pathSize(kSelectedBankPath));
    return modelData;
}

// Uses a freshly fetched handle, so it needs the collection but not the observed data. A bank
// outside 0 to 8, such as 9, is written as 0, and the result is 0 even when nothing could be
// written.
int32_t AbstractFaderBank::selectBank(int32_t bank)
{
    ModelFramework::IModelData* modelData = fetchSelectedBankData();
    if (modelData == nullptr)
        return 0;
    // The model decides whether the write is taken.
    modelData->setValue(KVariant(static_cast<uint32_t>(selectedBankValueFromBank(bank))), 0);
    modelData->release();
    return 0;
}

int32_t AbstractFaderBank::getSelectedBank() const
{
    ModelFramework::IModelData* modelData = fetchSelectedBankData();
    if (modelData == nullptr)
        return 0;
    const int32_t value = integerOf(modelData);
    modelData->release();
    return bankFromSelectedBankValue(value);
}

// A failed read counts as switched off.
bool AbstractFaderBank::isMemorizeSelOn() const
{
    int32_t result = 0;
    const KVariant value = m_memorizeSelAddress.value(&result);
    return result >= 0 && value.getInteger() != 0;
}

ZephraChInfo AbstractFaderBank::readMemorizedChannel(int32_t bank) const
{
    // Banks 1 to 6 have their own entry and the rest use entry 0: bank 6 reads entry 6, while bank
    // 7 reads entry 0, as bank 0 does. memorizeSelection maps its bank the same way, so both reach
    // the same entry.
    const int32_t entry = bank >= 1 && bank <= kHighestMemorizedBank ? bank : 0;
    if (m_memorizedChAddress.setIndices(0, entry, 0, 0, 0) != 0)
        return noChannel();
    int32_t result = 0;
    const KVariant value = m_memorizedChAddress.value(&result);
    return result < 0 ? noChannel() : channelOfValue(value);
}

void AbstractFaderBank::memorizeSelection(uint32_t channelId)
{
    const int32_t entry = m_bankNumber >= 0 && m_bankNumber <= kHighestMemorizedBank ? m_bankNumber : 0;
    if (m_memorizedChAddress.setIndices(0, entry, 0, 0, 0) == 0)
        m_memorizedChAddress.setValue(KVariant(channelId), 0);
}

// With memorising on, the bank's own entry decides alone: if it cannot be read the answer is no
// channel, not the currently selected one.
ZephraChInfo AbstractFaderBank::getFocusChannel() const
{
    if (isMemorizeSelOn())
        return readMemorizedChannel(m_bankNumber);
    if (m_selectedChData == nullptr)
        return noChannel();
    int32_t result = 0;
    const KVariant value = m_selectedChData->getValue(0, nullptr, &result);
    return result < 0 ? noChannel() : channelOfValue(value);
}

int32_t AbstractFaderBank::getSendsOnFaderTargetBus() const
{
    return m_targetBusData != nullptr ? integerOf(m_targetBusData) : 0;
}

ZephraChInfo AbstractFaderBank::getSendsOnFaderTargetCh() const
{
    const int32_t bus = getSendsOnFaderTargetBus();
    if (bus != 0)
        return sendsOnFaderTargetChannel(bus, currentMixerType());
    if (m_selectedChData == nullptr)
        return noChannel();
    int32_t result = 0;
    const KVariant value = m_selectedChData->getValue(0, nullptr, &result);
    return result < 0 ? noChannel() : channelOfValue(value);
}

// ---- binding and model changes -----------------------------------------------------------------

ModelFramework::IModelData* AbstractFaderBank::bindObserved(const char* path, const char* failureText)
{
    ModelFramework::IModelData* modelData = nullptr;
    // The collection must not be null here; setModelDataCollection checks it first. The data
    // obtained is kept until unbind releases it.
    m_collection->getModelDataByPath(&modelData, path, pathSize(path));
    if (modelData == nullptr) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] AbstractFaderBank::setModelDataCollection - Don't get model data of %s.\n", failureText);
        return nullptr;
    }
    modelData->addObserver(this);
    return modelData;
}

int32_t AbstractFaderBank::setModelDataCollection(ModelFramework::IModelDataCollection* collection)
{
    // Binding happens once per object. The flag is set before the null check, so a first call with
    // null also uses it up and later calls change nothing.
    if (m_bound != 0)
        return 0;
    m_bound = 1;
    m_collection = collection;
    if (m_collection == nullptr)
        return 0;
    m_selectedBankData = bindObserved(kSelectedBankPath, "selected bank");
    m_selectedChData = bindObserved(kSelectedChPath, "selected Channel");
    m_targetBusData = bindObserved(kTargetBusPath, "SendsOnFader TargetBus");
    // Without the target bus the other two stay bound and readable, but isActive remains false and
    // model changes are ignored.
    if (m_targetBusData == nullptr)
        return 0;
    // The target goes in before the pair side, so the last strip is also considered when the focus
    // channel picks its side.
    applySendsOnFaderTarget(integerOf(m_targetBusData));
    updatePairSide(getFocusChannel());
    return 0;
}

// All three parameters must be bound, which lets the change handlers use their pointers without
// checking. The bank number is read from the model on each call instead of being cached.
bool AbstractFaderBank::isActive() const
{
    return m_selectedBankData != nullptr && m_selectedChData != nullptr && m_targetBusData != nullptr
        && bankFromSelectedBankValue(integerOf(m_selectedBankData)) == m_bankNumber;
}

// Marks the calling task's callbacks as pending; they run at that task's next DCAChList update.
// Without a task id nothing is marked.
void AbstractFaderBank::requestNotify() const
{
    uint16_t taskId = 0;
    if (osGetTaskId(&taskId) >= 0)
        DCAChList::getInstance().requestNotify(taskId);
}

void AbstractFaderBank::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    // Since isActive reads the current value, a bank switch is handled by the bank that the model
    // now names, and the others return here.
    if (modelData == nullptr || !isActive())
        return;
    if (modelData == m_selectedBankData)
        onSelectedBankChanged();
    else if (modelData == m_selectedChData)
        onSelectedChannelChanged();
    else if (modelData == m_targetBusData)
        onTargetBusChanged();
}

// The restored channel is written with the bank's own origin, so onSelectedChannelChanged skips
// the echo and does not memorise it again. That also means the pair side must be set here.
void AbstractFaderBank::onSelectedBankChanged()
{
    // The newly shown bank brings back its own selected channel.
    if (isMemorizeSelOn())
        m_selectedChData->setValue(KVariant(readMemorizedChannel(m_bankNumber).toId()), kOwnOrigin);
    refreshStrips();
    updatePairSide(getFocusChannel());
    uint16_t taskId = 0;
    if (osGetTaskId(&taskId) >= 0) {
        DCAChList& lists = DCAChList::getInstance();
        // The request has to precede the update, which delivers only to entries already pending.
        // This way the new bank is announced at once.
        lists.requestNotify(taskId);
        lists.update();
    }
}

void AbstractFaderBank::onSelectedChannelChanged()
{
    uint8_t origin = 0;
    int32_t result = 0;
    const KVariant value = m_selectedChData->getValue(0, &origin, &result);
    // An own write is neither memorised nor shown again; its writer has already dealt with the
    // strips.
    if (result < 0 || origin == kOwnOrigin)
        return;
    const uint32_t channelId = static_cast<uint32_t>(value.getInteger());
    // The selection is stored even while the preference is off, so a valid entry is there as soon
    // as it is switched on.
    memorizeSelection(channelId);
    const ZephraChInfo channel(channelId);
    if (channel.getKind() == ZephraChInfo::kDCA) {
        // For a DCA only banks 7 and 4 rebuild their strips. The others leave without a
        // notification, as does the pair-side step below.
        if (m_bankNumber == kDCABank || m_bankNumber == kCustomBank) {
            refreshStrips();
            requestNotify();
        }
        return;
    }
    // Listeners are told only if a strip really changed sides.
    if (updatePairSide(channel))
        requestNotify();
}

void AbstractFaderBank::onTargetBusChanged()
{
    applySendsOnFaderTarget(integerOf(m_targetBusData));
    updatePairSide(getFocusChannel());
    requestNotify();
}

// Called from DCAChList's update after the member lists are rebuilt. An unbound bank answers with
// an error code; a bank that is not selected returns 0 and keeps its strips, which are refreshed
// once it is selected.
int32_t AbstractFaderBank::onDCAChListChanged()
{
    if (m_selectedBankData == nullptr)
        return static_cast<int32_t>(0x80000002u);
    if (bankFromSelectedBankValue(integerOf(m_selectedBankData)) == m_bankNumber) {
        refreshStrips();
        updatePairSide(getFocusChannel());
    }
    return 0;
}

} // namespace FaderBank
