/*
 * Asks before the word-clock source changes: opening keeps the requested source text, and OK
 * writes it to the setup field and closes the box.
 */
#include "ZephraGUI/Common/view_ConfirmWordClock.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"

namespace ZEPHRA {

View_ConfirmWordClock::View_ConfirmWordClock(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
}

int32_t View_ConfirmWordClock::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    m_source = properties.value(QStringLiteral("_WordClock")).toString();
    return result;
}

int32_t View_ConfirmWordClock::executeOk()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, "Setup", "WordClock/Source");
    // A named local, because the KVariant is built from a bare pointer and length, and the bytes
    // must outlive that.
    const QByteArray source = m_source.toUtf8();
    address.setValue(KVariant(source.constData(), static_cast<uint32_t>(source.size())), 0);
    return closeView();
}

} // namespace ZEPHRA
