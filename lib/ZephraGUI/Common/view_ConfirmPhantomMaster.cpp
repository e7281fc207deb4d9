/*
 * Asks before the +48V master switch is changed; eventOpen sets the question, and executeOk reads
 * the switch and writes back its opposite.
 */
#include "ZephraGUI/Common/view_ConfirmPhantomMaster.h"

#include "ZephraGUI/Common/util_TempModelValue.h"

namespace ZEPHRA {

namespace {
    const char* const kPhantomMasterPath = "/Setup/PhantomMaster:0/On:0";
}

View_ConfirmPhantomMaster::View_ConfirmPhantomMaster(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
}

int32_t View_ConfirmPhantomMaster::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    setButtonMode(kCancelAndOk);
    setIconType(kIconWarning);
    setMessage(QStringLiteral("Are you sure you want to change +48V Phantom Active?"));
    return result;
}

int32_t View_ConfirmPhantomMaster::executeOk()
{
    const QString path = QString::fromLatin1(kPhantomMasterPath);
    int32_t on = 0;
    // The state is read at OK and not at open, so a change made meanwhile is toggled from its
    // current value. If the read fails, nothing is written and the view closes.
    if (readTempModelInteger(*this, path, on) >= 0)
        writeTempModelValue(*this, path, KVariant(static_cast<int32_t>(on == 0 ? 1 : 0)));
    return closeView();
}

} // namespace ZEPHRA
