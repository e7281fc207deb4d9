/*
 * Gives the setup screens their common frame on top of the service view. The constructor builds
 * the title strip and sets a placeholder title and the tool bar tab; a derived screen's
 * constructor runs afterwards and can replace them. The open, refresh and close events pass
 * through to the service view.
 */
#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kCentred = 0x84;

    const ZephraWidgetRecord* titleLayout()
    {
        static const UIWidgets::PALabelProperty title { false, 0, "white", kCentred, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, "black" };
        // The factory gets no count, so the empty record has to stay last to end the table.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "TitleLabel", 0, 0, 12, 800, 38, nullptr, nullptr, nullptr, 1, 0, 1,
                nullptr, nullptr, &title, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_AbstractSetting::View_AbstractSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_AbstractSetting"));
    ZephraWidgetFactory factory;
    // A failed build only stops in the debugger; construction goes on, so the view exists even
    // without its strip.
    if (factory.build(this, titleLayout()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The strip has to be built before it can take a title, so this follows the build.
    setTitle(QStringLiteral("Untitled"));
    setServiceTab(kSystemTab);
}

int32_t View_AbstractSetting::setTitle(const QString& text)
{
    return View_AbstractIncoming::setTitle(*this, text);
}

int32_t View_AbstractSetting::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // The result of the service view is dropped here and in the two events below, so callers see
    // success whatever it returned.
    View_AbstractService::eventOpen(rect, properties);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractSetting::eventRefresh()
{
    View_AbstractService::eventRefresh();
    return UIWidgets::kResultOk;
}

int32_t View_AbstractSetting::eventClose()
{
    View_AbstractService::eventClose();
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
