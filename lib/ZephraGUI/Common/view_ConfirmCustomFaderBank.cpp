#include "ZephraGUI/Common/view_ConfirmCustomFaderBank.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kField = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;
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
        const char* collection = mixerType >= 1 && mixerType <= 4 ? collections[mixerType - 1] : "CustomBank";
        return QByteArray("FaderBank/") + collection + "/ChStrip/Source";
    }

    bool readNumber(const QVariantMap& properties, const char* key, uint32_t& value)
    {
        const QVariant found = properties.value(QString::fromLatin1(key));
        bool converted = false;
        value = found.toUInt(&converted);
        return found.isValid() && converted;
    }

    QString bankMessage(uint32_t bank, const char* mixerMain, const char* remoteMain, const char* custom)
    {
        return QString::fromLatin1(bank == 0 ? mixerMain : bank == 3 ? remoteMain : custom);
    }
} // namespace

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
    if (!readNumber(properties, "_ConfirmMode", m_mode))
        return UIWidgets::kResultFailed;
    QString message;
    switch (m_mode) {
    case kRollout:
        if (!readNumber(properties, "_FaderTop", m_firstFader) || !readNumber(properties, "_FaderEnd", m_lastFader)
            || m_lastFader < m_firstFader || !readNumber(properties, "_BankNo", m_bank))
            return UIWidgets::kResultFailed;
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
    const MMSFUNC::FieldCollectionForPZ fields;
    const QByteArray path = bankStripPath();
    MMSFUNC::MMSAddress strips(&fields, kField, nullptr, path.constData());
    // The opener counts the custom banks from 1.
    if (strips.setIndex(kBankLevel, static_cast<int32_t>(m_bank) - 1) < 0)
        return;
    const KVariant rollout(ZephraChInfo(ZephraChInfo::kRollOut, -1).toId());
    for (uint32_t strip = m_firstFader; strip <= m_lastFader; ++strip) {
        if (strips.setIndex(kStripLevel, static_cast<int32_t>(strip)) < 0)
            break;
        strips.setValue(rollout, 0);
    }
    showWarning("WMID_MENU_GENERIC_DONE");
}

void View_ConfirmCustomFaderBank::resetBank(bool toDefault)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    const KVariant empty(ZephraChInfo(ZephraChInfo::kNone, -1).toId());
    const auto write
        = [&](MMSFUNC::MMSAddress& address) { address.setValue(toDefault ? address.defaultValue() : empty, 0); };
    if (m_bank >= kFirstCustomBank && m_bank <= kLastCustomBank) {
        const QByteArray path = bankStripPath();
        MMSFUNC::MMSAddress strips(&fields, kField, nullptr, path.constData());
        if (strips.setIndex(kBankLevel, static_cast<int32_t>(m_bank - kFirstCustomBank)) >= 0) {
            for (uint32_t strip = 0; strip < m_stripCount; ++strip) {
                if (strips.setIndex(kStripLevel, static_cast<int32_t>(strip)) < 0)
                    break;
                write(strips);
            }
        }
    }
    const char* const done = toDefault ? "WMID_MENU_GENERIC_DONE" : "WMID_MENU_GENERIC_CLEAR";
    MMSFUNC::MMSAddress master(&fields, kField, "ConsoleSetup", "FaderBank/MasterStrip/Source");
    if (master.field() == nullptr || master.depth() == 0) {
        showWarning(done);
        return;
    }
    if (master.setIndex(kBankLevel, static_cast<int32_t>(m_bank)) < 0)
        return;
    write(master);
    showWarning(done);
}

} // namespace ZEPHRA
