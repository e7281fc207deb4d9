#include "ZephraGUI/Common/view_ConfirmWarning.h"

#include "wmsg/WarningManager.h"

namespace ZEPHRA {

namespace {
    int iconOfLevel(uint32_t level)
    {
        switch (level) {
        case 0:
            return View_AbstractConfirmation::kIconInfo;
        case 2:
            return View_AbstractConfirmation::kIconError;
        default:
            return View_AbstractConfirmation::kIconWarning;
        }
    }
} // namespace

View_ConfirmWarning::View_ConfirmWarning(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
}

int32_t View_ConfirmWarning::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    if (result < 0)
        return result;
    m_showsWarning = true;
    const QVariant level = properties.value(QStringLiteral("_Level"));
    if (level.isValid())
        setIconType(iconOfLevel(level.toUInt()));
    return result;
}

// The warning goes as the close starts: a next warning posted while the box still slides away is
// then not the one removed.
int32_t View_ConfirmWarning::eventClose()
{
    const int32_t result = View_AbstractConfirmation::eventClose();
    if (result >= 0 && m_showsWarning) {
        m_showsWarning = false;
        WMSG::WarningManager::getInstance()->closeCurrentHigh();
    }
    return result;
}

} // namespace ZEPHRA
