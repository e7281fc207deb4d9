/*
 * Changes fader bank assignments after a confirmation: a range of strips becomes rollout, or a
 * bank with its master strip is emptied or set back to defaults. Opening validates the numeric
 * properties and builds the question; OK reads the stored mode, bank and range and writes through
 * model addresses. One address object is moved from element to element by setting its bank and
 * strip index before each write. The outcome of all writes is gathered into a single message at
 * the end.
 */
#include "ZephraGUI/Common/view_ConfirmCustomFaderBank.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "wmsg/ShowWarning.h"

#include <limits>

namespace ZEPHRA {

namespace {
    constexpr int32_t kField = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;
    // Index levels inside the address: the bank is selected at level 1 and the strip at level 2.
    // The master strip path has a bank level only, as used here.
    constexpr uint32_t kBankLevel = 1;
    constexpr uint32_t kStripLevel = 2;
    // Banks 1 and 2 are the custom banks 0 and 1; 0 and 3 have only their master strip.
    constexpr uint32_t kFirstCustomBank = 1;
    constexpr uint32_t kLastCustomBank = 2;

    // The other family's mixer types keep their banks under names of their own.
    QByteArray bankStripPath()
    {
        const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(0);
        const char* const collections[] = { "CustomBankPZ6", "CustomBankPZ4", "CustomBankPZ2", "CustomBankPZ-RACK" };
        // Types 1 to 4 pick entries 0 to 3, so type 4 gives
        // "FaderBank/CustomBankPZ-RACK/ChStrip/Source". Any other type, including 0 or a negative
        // one, falls back to "CustomBank" and never indexes the array.
        const char* collection = mixerType >= 1 && mixerType <= 4 ? collections[mixerType - 1] : "CustomBank";
        return QByteArray("FaderBank/") + collection + "/ChStrip/Source";
    }

    bool readNumber(const QVariantMap& properties, const char* key, uint32_t& value)
    {
        const QVariant found = properties.value(QString::fromLatin1(key));
        bool converted = false;
        // The output is overwritten even on failure, with 0, so a caller must go by the returned
        // flag and not by the value.
        value = found.toUInt(&converted);
        return found.isValid() && converted;
    }

    // One element of the level, never all: a number above the largest index would turn into -1,
    // the address's wildcard.
    bool selectElement(MMSFUNC::MMSAddress& address, uint32_t level, uint32_t number)
    {
        constexpr auto kLargest = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
        return number <= kLargest && address.setIndex(level, static_cast<int32_t>(number)) >= 0;
    }

    // A refusal by the user level has already said so; any other failed write has not.
    bool writeFailed(int32_t result)
    {
        return result < 0 && result != MMSFUNC::kResultRefusedByUserLevel;
    }

    QString bankMessage(uint32_t bank, const char* mixerMain, const char* remoteMain, const char* custom)
    {
        // Only 0 and 3 have a wording of their own; every other number gets the custom bank text.
        return QString::fromLatin1(bank == 0 ? mixerMain : bank == 3 ? remoteMain : custom);
    }
} // namespace

// The channel count is floored at 0 before the cast, since a negative count would turn into a huge
// unsigned one and drive the reset loop far past the strips.
View_ConfirmCustomFaderBank::View_ConfirmCustomFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
    , m_stripCount(static_cast<uint32_t>(qMax(0, ZephraChInfo::getInputChCount())))
{
}

int32_t View_ConfirmCustomFaderBank::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    // A failed read leaves the mode at 0, for which executeOk writes nothing.
    if (!readNumber(properties, "_ConfirmMode", m_mode))
        return UIWidgets::kResultFailed;
    QString message;
    switch (m_mode) {
    case kRollout:
        // The checks run left to right, so both ends are read before they are compared. A reversed
        // range is refused; equal ends are a valid single fader.
        if (!readNumber(properties, "_FaderTop", m_firstFader) || !readNumber(properties, "_FaderEnd", m_lastFader)
            || m_lastFader < m_firstFader || !readNumber(properties, "_BankNo", m_bank))
            return UIWidgets::kResultFailed;
        // Faders are counted from 0 but shown from 1: top 0 and end 7 read "Fader 1 ~ Fader 8",
        // while 4 and 4 read just "Fader 5".
        message = QStringLiteral("Change Assignment to Rollout?\nFader %1").arg(m_firstFader + 1);
        if (m_lastFader != m_firstFader)
            message += QStringLiteral(" ~ Fader %1").arg(m_lastFader + 1);
        break;
    case kClear:
        if (!readNumber(properties, "_BankNo", m_bank))
            return UIWidgets::kResultFailed;
        message = bankMessage(m_bank, "Clear Mixer Main?", "Clear Remote Main?", "Clear Custom Fader Bank?");
        break;
    case kDefault:
        if (!readNumber(properties, "_BankNo", m_bank))
            return UIWidgets::kResultFailed;
        message = bankMessage(
            m_bank, "Reset Mixer Main to Default?", "Reset Remote Main to Default?", "Reset Custom Fader to Default?");
        break;
    default:
        break;
    }
    setMessage(message);
    return result;
}

int32_t View_ConfirmCustomFaderBank::executeOk()
{
    if (m_mode == kRollout)
        assignRollout();
    else if (m_mode == kClear || m_mode == kDefault)
        resetBank(m_mode == kDefault);
    return closeView();
}

void View_ConfirmCustomFaderBank::assignRollout()
{
    // The opener counts the custom banks from 1, as clear and default do.
    const MMSFUNC::FieldCollectionForPZ fields;
    const QByteArray path = bankStripPath();
    MMSFUNC::MMSAddress strips(&fields, kField, nullptr, path.constData());
    // The range test has to come before the subtraction, because bank 0 minus 1 would wrap around
    // in unsigned arithmetic. Bank 2 selects element 1.
    if (m_bank < kFirstCustomBank || m_bank > kLastCustomBank
        || !selectElement(strips, kBankLevel, m_bank - kFirstCustomBank)) {
        showWarning("WMID_OPERATION_FAILED");
        return;
    }
    const KVariant rollout(ZephraChInfo(ZephraChInfo::kRollOut, -1).toId());
    bool failed = false;
    // The bank index set above stays in place while only the strip index moves. The break also
    // bounds the loop: for an end of 0xFFFFFFFF the condition alone would never become false.
    for (uint32_t strip = m_firstFader; strip <= m_lastFader; ++strip) {
        if (!selectElement(strips, kStripLevel, strip))
            break;
        // The write stands left of the "or" so that it still runs after an earlier strip has
        // failed.
        failed = writeFailed(strips.setValue(rollout, 0)) || failed;
    }
    showWarning(failed ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_DONE");
}

// Bank numbers are used in two ways here: bank 2 means element 1 among the custom bank strips but
// element 2 among the master strips. The strips are written first, then the master, and one
// failure flag covers both.
void View_ConfirmCustomFaderBank::resetBank(bool toDefault)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    const KVariant empty(ZephraChInfo(ZephraChInfo::kNone, -1).toId());
    bool failed = false;
    // The default is asked of the address as it currently points, so the element must be selected
    // before this is called.
    const auto write = [&](MMSFUNC::MMSAddress& address) {
        failed = writeFailed(address.setValue(toDefault ? address.defaultValue() : empty, 0)) || failed;
    };
    // Banks 0 and 3 skip this block and go straight to their master strip.
    if (m_bank >= kFirstCustomBank && m_bank <= kLastCustomBank) {
        const QByteArray path = bankStripPath();
        MMSFUNC::MMSAddress strips(&fields, kField, nullptr, path.constData());
        if (selectElement(strips, kBankLevel, m_bank - kFirstCustomBank)) {
            for (uint32_t strip = 0; strip < m_stripCount; ++strip) {
                if (!selectElement(strips, kStripLevel, strip))
                    break;
                write(strips);
            }
        }
    }
    const char* const done = toDefault ? "WMID_MENU_GENERIC_DONE" : "WMID_MENU_GENERIC_CLEAR";
    MMSFUNC::MMSAddress master(&fields, kField, "ConsoleSetup", "FaderBank/MasterStrip/Source");
    // Where the master strip path does not resolve, the strips' own outcome is what gets reported.
    if (master.field() == nullptr || master.depth() == 0) {
        showWarning(failed ? "WMID_OPERATION_FAILED" : done);
        return;
    }
    // A bank without a master strip writes nothing more and says so.
    if (!selectElement(master, kBankLevel, m_bank)) {
        showWarning("WMID_OPERATION_FAILED");
        return;
    }
    write(master);
    showWarning(failed ? "WMID_OPERATION_FAILED" : done);
}

} // namespace ZEPHRA
