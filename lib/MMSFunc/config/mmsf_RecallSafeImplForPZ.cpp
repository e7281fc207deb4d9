/*
 * Builds the parameters a scene recall leaves alone and adapts them while the recall runs.
 * initialize binds the setting and model addresses and has to succeed before update or apply take
 * effect. update reads each channel's switches, marks the active filters and copies them to the
 * pending ones. apply for the Mixing field starts again from the pending filters and adds the
 * temporary switches; apply for the Processing field then adds the input ports of the channels
 * update noted. That order matters, since the Mixing step replaces the active filters and would
 * drop port marks made earlier.
 */
#include "MMSFunc/config/mmsf_RecallSafeImplForPZ.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_NullFilter.h"
#include "ZephraCore/PatchValue.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    constexpr const char* kDataFormatPath = "RecallSafe/DataFormat";
    constexpr const char* kDataFormat = "PZ";

    // The categories a set bit of a kind's target value protects; target 0 is the whole channel.
    // Bit 1 is the patched head amp (below); bit 6 selects nothing.
    struct TargetCategory {
        uint32_t bit;
        uint32_t category;
    };
    // The bits combine freely: a target of 5 has bits 0 and 2 set and marks kCategoryName and
    // kCategoryPatch.
    constexpr TargetCategory kTargetCategories[] = {
        { 1u << 0, kCategoryName },        { 1u << 2, kCategoryPatch },
        { 1u << 3, kCategoryGraphicEqOrEffect }, { 1u << 4, kCategoryProcessing },
        { 1u << 5, kCategorySends },       { 1u << 7, kCategoryOutput },
        { 1u << 8, kCategoryFaderLevel },  { 1u << 9, kCategoryFaderOn },
    };
    // The head amp of the port patched to the channel.
    constexpr uint32_t kTargetInputPatch = 1u << 1;

    // The channel level of the temporary recall-safe switches.
    constexpr uint32_t kTemporaryChannelLevel = 1;
    // The channel level of the patch sources.
    constexpr uint32_t kPatchChannelLevel = 0;

    // Must hold before kind - kFirstPatchedKind is used as an index into the per-kind patch
    // arrays.
    bool isPatchedKind(uint32_t kind)
    {
        return kind >= kFirstPatchedKind && kind < kFirstPatchedKind + kPatchedKindCount;
    }

    // The value at the address with the channel index put in at the level; false when either fails.
    bool readAtChannel(MMSAddress address, uint32_t level, uint32_t index, KVariant& value)
    {
        // The address came in by value, so the index goes into a copy and the caller's address
        // stays reusable for the next channel. The value is read only once the index is accepted.
        return address.setIndex(level, static_cast<int32_t>(index)) >= 0 && address.getValue(value) >= 0;
    }

    uint32_t elementCount(const MMSAddress& address, uint32_t level)
    {
        // Both ends count: indices 0 to 7 give 8.
        return static_cast<uint32_t>(address.getMaxIndex(level) - address.getMinIndex(level) + 1);
    }

} // namespace

int32_t RecallSafeImplForPZ::initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    // A second call is refused once one has succeeded; after a failed one another attempt is
    // possible.
    if (m_initialized)
        return kResultFailed;
    if (!settingsField && collection)
        settingsField = collection->facade(FieldCollectionForPZ::kSetupRow);
    if (!settingsField) {
        reportErrorAt(__FILE__, __LINE__, "[E] RecallSafeImplForPZ::initialize - No settings field!\n");
        return kResultFailed;
    }
    // Checked before anything is bound, so settings in another format change no member.
    if (!hasDataFormat(settingsField))
        return kResultFailed;
    // Has to be set before setModelAddresses, which resolves its paths on m_collection.
    m_collection = collection;
    setSettingAddresses(settingsField);
    m_categories.setAddresses(collection);
    setModelAddresses();
    if (m_activeFilters.initialize(collection, false) < 0 || m_pendingFilters.initialize(collection, false) < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] RecallSafeImplForPZ::initialize - Cannot size the filters!\n");
        return kResultFailed;
    }
    // Set last: after a failure above, update keeps refusing and apply does nothing.
    m_initialized = true;
    return kResultOk;
}

bool RecallSafeImplForPZ::hasDataFormat(MMS::IField* settingsField) const
{
    const MMSAddress address(settingsField, nullptr, kDataFormatPath);
    int32_t result = kResultOk;
    const KVariant format = address.value(&result);
    const char* text = format.getString();
    // A failed read, a value without text and a different text are all refused alike.
    if (result >= 0 && text && std::strcmp(text, kDataFormat) == 0)
        return true;
    reportErrorAt(__FILE__, __LINE__, "[E] RecallSafeImplForPZ::initialize - Settings of data format '%s'!\n",
                  text ? text : "");
    return false;
}

void RecallSafeImplForPZ::setSettingAddresses(MMS::IField* settingsField)
{
    const RecallSafeSettingTable& table = recallSafeSettingTable();
    for (uint32_t kind = 0; kind < kRecallSafeKindCount; ++kind) {
        for (uint32_t setting = 0; setting < kRecallSafeSettingCount; ++setting) {
            const RecallSafeSettingRow& row = table[kind][setting];
            // Cleared first, so a row that is skipped below has depth 0 and readSetting treats the
            // setting as absent.
            m_settings[kind][setting].clear();
            // Each row repeats its own position; a mismatch means the table has shifted, and
            // binding it would read one kind's setting for another.
            if (row.kind != kind || row.setting != setting) {
                K_DBGBRK();
                continue;
            }
            if (row.path)
                m_settings[kind][setting].setPath(settingsField, nullptr, row.path);
        }
    }
}

void RecallSafeImplForPZ::setModelAddresses()
{
    for (uint32_t n = 0; n < kPatchedKindCount; ++n)
        m_patchSources[n].setPathInCollection(
            m_collection, kFieldKindMixing, nullptr, channelPatchSourcePath(kFirstPatchedKind + n));
    for (uint32_t n = 0; n < kTemporaryRecallSafeRowCount; ++n)
        m_temporary[n].setPathInCollection(
            m_collection, FieldCollectionForPZ::kVolatileRow, nullptr, kTemporaryRecallSafeRows[n].path);
}

bool RecallSafeImplForPZ::readSetting(uint32_t kind, uint32_t setting, uint32_t index, uint32_t& value) const
{
    // Set before anything can fail, so callers that ignore the result still get 0.
    value = 0;
    const MMSAddress& address = m_settings[kind][setting];
    if (address.depth() == 0)
        return true; // the kind has no such setting
    KVariant read;
    if (!readAtChannel(address, recallSafeSwitchChannelLevel(kind), index, read)) {
        reportErrorAt(__FILE__, __LINE__, "[W] RecallSafeImplForPZ::update - Cannot read '%s' of channel %u!\n",
                      recallSafeSettingTable()[kind][setting].path, index);
        return false;
    }
    value = static_cast<uint32_t>(read.getInteger());
    return true;
}

int32_t RecallSafeImplForPZ::update(int32_t argument)
{
    if (!m_initialized)
        return kResultFailed;
    // Marking only adds, so without this a channel whose switch has gone off would stay protected.
    m_activeFilters.clearAll();
    m_pendingFilters.clearAll();
    m_active = 0;
    m_pendingActive = 0;
    for (uint32_t kind = 0; kind < kRecallSafeKindCount; ++kind)
        updateKind(kind);
    // Active even when no channel is safe; isSelected tells whether a field kind has anything
    // marked.
    m_active = 1;
    // Keeps the state that comes from the settings alone, so that apply can return to it without
    // the temporary marks of an earlier recall.
    m_pendingFilters = m_activeFilters;
    m_pendingActive = m_active;
    return kResultOk;
}

void RecallSafeImplForPZ::updateKind(uint32_t kind)
{
    const MMSAddress& switchAddress = m_settings[kind][kSwitch];
    if (switchAddress.depth() == 0)
        return;
    const uint32_t count = elementCount(switchAddress, recallSafeSwitchChannelLevel(kind));
    if (isPatchedKind(kind)) {
        const uint32_t n = kind - kFirstPatchedKind;
        // Sizes the marks to the kind's channel count and drops those of the previous update.
        // markTarget relies on this size for its range check.
        m_inputPatchMarks[n].assign(count, 0);
        m_anyInputPatchMark[n] = 0;
    }
    for (uint32_t index = 0; index < count; ++index) {
        // An unreadable switch counts as "not safe"; an unreadable target as 0 and an unreadable
        // with-send as off.
        uint32_t switchValue = 0;
        const bool readable = readSetting(kind, kSwitch, index, switchValue);
        // The switch works the other way round here: 0 protects. That is why readable is tested as
        // well, since a failed read also leaves 0 and would protect the device.
        if (kind == kRefDanteInputPort) {
            // A remote device is protected when the scene does not recall it.
            if (readable && switchValue == 0)
                m_categories.mark(m_activeFilters, kind, index, kCategoryRemoteDevice);
            continue;
        }
        if (switchValue == 0)
            continue;
        uint32_t target = 0;
        uint32_t withSend = 0;
        // The results can be ignored because a failure leaves 0. For the target, 0 means the whole
        // channel, so an unreadable target on a safe channel protects all of it; kinds without a
        // target setting get there the same way.
        readSetting(kind, kRecallSafeTarget, index, target);
        readSetting(kind, kRecallSafeWithSend, index, withSend);
        markTarget(kind, index, target);
        // Independent of the target: the sends into the bus are added even when the target names a
        // single category.
        if (withSend != 0)
            m_categories.mark(m_activeFilters, kind, index, kCategorySendsIntoBus);
    }
}

void RecallSafeImplForPZ::markTarget(uint32_t kind, uint32_t index, uint32_t target)
{
    // Only exactly 0 means the whole channel. A target of 64 has just bit 6 set and so marks
    // nothing.
    if (target == 0) {
        m_categories.mark(m_activeFilters, kind, index, kCategoryWholeChannel);
        return;
    }
    for (const TargetCategory& entry : kTargetCategories) {
        if ((target & entry.bit) != 0)
            m_categories.mark(m_activeFilters, kind, index, entry.category);
    }
    // Only noted here. The port depends on the patch value, which applyInputPatchMarks reads
    // later, during the recall.
    if ((target & kTargetInputPatch) != 0 && isPatchedKind(kind)) {
        const uint32_t n = kind - kFirstPatchedKind;
        if (index < m_inputPatchMarks[n].size()) {
            m_inputPatchMarks[n][index] = 1;
            m_anyInputPatchMark[n] = 1;
        }
    }
}

int32_t RecallSafeImplForPZ::apply(int32_t fieldKind)
{
    // Unlike update, this reports success before initialisation, having done nothing.
    if (!m_initialized)
        return kResultOk;
    if (fieldKind == kFieldKindMixing) {
        // Replaces the active filters instead of adding to them, so a temporary switch turned off
        // since the last recall no longer protects its channel.
        m_activeFilters = m_pendingFilters;
        m_active = m_pendingActive;
        applyTemporaryRecallSafe();
    } else if (fieldKind == kFieldKindProcessing) {
        applyInputPatchMarks();
    }
    return kResultOk;
}

void RecallSafeImplForPZ::applyTemporaryRecallSafe()
{
    // Adds to the filters only: a temporary switch that is off does not lift protection coming
    // from the settings. Each kind's channels are walked from index 0 until isValidChannelRef
    // refuses one.
    for (uint32_t n = 0; n < kTemporaryRecallSafeRowCount; ++n) {
        const uint32_t kind = kTemporaryRecallSafeRows[n].kind;
        if (m_temporary[n].depth() == 0)
            continue;
        for (uint32_t index = 0; isValidChannelRef(kind, index); ++index) {
            KVariant on;
            if (!readAtChannel(m_temporary[n], kTemporaryChannelLevel, index, on)) {
                reportErrorAt(__FILE__, __LINE__,
                              "[W] RecallSafeImplForPZ::apply - Cannot read '%s' of channel %u, taken as not safe\n",
                              kTemporaryRecallSafeRows[n].path, index);
                continue;
            }
            if (on.getInteger() != 0)
                m_categories.mark(m_activeFilters, kind, index, kCategoryWholeChannel);
        }
    }
}

void RecallSafeImplForPZ::applyInputPatchMarks()
{
    for (uint32_t n = 0; n < kPatchedKindCount; ++n) {
        // The flag saves walking the channel marks of a kind that has none.
        if (m_anyInputPatchMark[n] == 0 || m_patchSources[n].depth() == 0)
            continue;
        const std::vector<uint8_t>& marks = m_inputPatchMarks[n];
        for (uint32_t index = 0; index < marks.size(); ++index) {
            if (marks[index] == 0)
                continue;
            KVariant source;
            if (!readAtChannel(m_patchSources[n], kPatchChannelLevel, index, source)) {
                reportErrorAt(__FILE__, __LINE__,
                              "[W] RecallSafeImplForPZ::apply - Cannot read '%s' of channel %u\n",
                              channelPatchSourcePath(kFirstPatchedKind + n), index);
                continue;
            }
            // The stored integer packs the source's kind and number. A source that is neither a
            // built-in nor a Dante input marks no port.
            const ZEPHRA::PatchValue patch(static_cast<uint32_t>(source.getInteger()));
            if (patch.getKind() == ZEPHRA::PatchValue::kBuiltInInput)
                m_categories.markInputPort(m_activeFilters, RecallSafeCategoriesForPZ::kBuiltInPort,
                                           patch.getNumber());
            else if (patch.getKind() == ZEPHRA::PatchValue::kDanteInput)
                m_categories.markInputPort(m_activeFilters, RecallSafeCategoriesForPZ::kDantePort,
                                           patch.getNumber());
        }
    }
}

// Leaves the pending filters as they are: the outcome of the argument check only decides whether
// the next apply for the Mixing field makes recall safe active. isActive keeps its present answer
// until then.
int32_t RecallSafeImplForPZ::setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size)
{
    const AbstractFilter* pending = m_pendingFilters.at(fieldKind);
    if (!pending) {
        K_DBGBRK();
        pending = &NullFilter::instance();
    }
    // The check only asks that both the map and its size were given.
    const int32_t result = pending->checkArguments(data, size != 0 ? &size : nullptr);
    m_pendingActive = result < 0 ? 0 : 1;
    return result < 0 ? kResultFailed : kResultOk;
}

bool RecallSafeImplForPZ::isActive() const
{
    return m_active != 0;
}

bool RecallSafeImplForPZ::isSelected(int32_t fieldKind) const
{
    const AbstractFilter* active = m_activeFilters.at(fieldKind);
    // Marks alone are not enough: while recall safe is inactive the answer is false for every
    // field kind.
    return isActive() && active && active->isAnySelected();
}

// Returns the marks whether or not recall safe is active, so a caller has to ask isActive as well.
// An unknown field kind gets the shared null filter, so the reference is valid in either case.
const AbstractFilter& RecallSafeImplForPZ::filter(int32_t fieldKind) const
{
    const AbstractFilter* active = m_activeFilters.at(fieldKind);
    if (active)
        return *active;
    K_DBGBRK();
    return NullFilter::instance();
}

const AbstractFilter& RecallSafeImplForPZ::appliedFilter(int32_t fieldKind) const
{
    return filter(fieldKind);
}

// The addresses bound by initialize stay, so update can rebuild the filters without another
// initialize.
int32_t RecallSafeImplForPZ::clear()
{
    m_activeFilters.clearAll();
    m_pendingFilters.clearAll();
    m_active = 0;
    m_pendingActive = 0;
    return kResultOk;
}

} // namespace MMSFUNC
