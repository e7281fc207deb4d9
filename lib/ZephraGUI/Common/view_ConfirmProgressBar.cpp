/*
 * Puts a horizontal bar on the confirmation panel and moves it by percent. The constructor builds
 * the bar from a widget table and finds it again by its object name; eventOpen sets it back to 0,
 * and setProgress turns a percentage into a position along the bar's travel. If there is no panel
 * or no bar, the view can still open as a plain message.
 */
#include "ZephraGUI/Common/view_ConfirmProgressBar.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kFullPercent = 100;

    // Type 7 of a console table is the console slider: its block is the console's, a plain
    // slider (style 0, no nominal mark) around the library block.
    Widget_SliderProperty barBlock()
    {
        Widget_SliderProperty block {};
        block.orientation = UIWidgets::PASlider2::kHorizontal;
        block.valueBarType = UIWidgets::BackgroundImage;
        block.valueBarImage = ":/Common/Confirmation/cfm_progressbar_fg";
        block.grooveType = UIWidgets::BackgroundImage;
        block.grooveImage = ":/Common/Confirmation/cfm_progressbar_bg";
        block.stepScale = 1;
        block.knobBackgroundType = UIWidgets::BackgroundNone;
        return block;
    }

    const ZephraWidgetRecord* barTable()
    {
        // Static because the table row points to this block and the table is used after the
        // function has returned.
        static const Widget_SliderProperty bar = barBlock();
        static const ZephraWidgetRecord table[] = {
            ZephraWidgetRecord { ZephraWidgetFactory::ConsoleSlider, "ProgressBar", 0, 59, 110, 320, 16, nullptr,
                nullptr, nullptr, 0, 0, 0, nullptr, nullptr, &bar, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_ConfirmProgressBar::View_ConfirmProgressBar(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    if (panel() == nullptr)
        return;
    ZephraWidgetFactory factory;
    if (factory.build(panel(), barTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The name must stay the same as in the table row; otherwise the lookup gives null and
    // setProgress returns failure.
    m_bar = panel()->findChild<UIWidgets::PASlider2*>(QStringLiteral("ProgressBar"));
}

int32_t View_ConfirmProgressBar::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setButtonMode(kCloseOnly);
    setIconType(kIconInfo);
    // A "_Message" from the opener keeps the default text from being set.
    if (!properties.value(QStringLiteral("_Message")).isValid())
        setMessage(QStringLiteral("Progressing..."));
    setProgress(0);
    return result;
}

int32_t View_ConfirmProgressBar::executeOk()
{
    return closeView();
}

int32_t View_ConfirmProgressBar::setProgress(uint32_t percent)
{
    if (m_bar == nullptr)
        return UIWidgets::kResultFailed;
    // A negative travel counts as 0 before the unsigned conversion. Multiplying first keeps the
    // integer division exact enough: travel 304 at 50 percent gives 15200 / 100 = 152, whereas 50
    // / 100 on its own would be 0.
    const auto travel = static_cast<uint32_t>(std::max(0, m_bar->travelLength()));
    m_bar->setPosition(static_cast<int>(travel * std::min(percent, kFullPercent) / kFullPercent));
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
