/*
 * Steps a background picture through a fixed list by a Qt timer. start shows the widget and starts
 * the timer, each of its ticks sets the picture of the current step and then advances the step,
 * and stop kills the timer and hides the widget. The timer id is also the running flag, with 0 for
 * stopped.
 */
#include "editor/Widget_EditorProgressIndicator.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "klib/KVariant.h"

#include <QTimerEvent>

namespace ZEPHRA {

namespace {

    const char* const kImages[Widget_EditorProgressIndicator::kSteps]
        = { ":/Common/Confirmation/cfm_progress_circle01", ":/Common/Confirmation/cfm_progress_circle02",
              ":/Common/Confirmation/cfm_progress_circle03", ":/Common/Confirmation/cfm_progress_circle04",
              ":/Common/Confirmation/cfm_progress_circle05", ":/Common/Confirmation/cfm_progress_circle06",
              ":/Common/Confirmation/cfm_progress_circle07", ":/Common/Confirmation/cfm_progress_circle08",
              ":/Common/Confirmation/cfm_progress_circle09", ":/Common/Confirmation/cfm_progress_circle10",
              ":/Common/Confirmation/cfm_progress_circle11", ":/Common/Confirmation/cfm_progress_circle12" };

    // The panel keeps the path's pointer: the paths are static.
    void setImage(UIWidgets::PABase& base, uint32_t step)
    {
        // The modulo keeps the index inside the table: step 13 takes entry 1, the second picture.
        base.setBackground(
            KVariant(), UIWidgets::BackgroundImage, kImages[step % Widget_EditorProgressIndicator::kSteps]);
    }

} // namespace

Widget_EditorProgressIndicator::Widget_EditorProgressIndicator(QWidget* parent)
    : UIWidgets::PABase(parent)
{
    setObjectName(QStringLiteral("Widget_EditorProgressIndicator"));
    resize(44, 48);
    setImage(*this, 0);
    setClickable(false);
    setOpaquePaintEvent(true);
    hide();
}

Widget_EditorProgressIndicator::~Widget_EditorProgressIndicator()
{
    stop();
}

QString Widget_EditorProgressIndicator::imageOf(uint32_t step)
{
    return QLatin1String(kImages[step % kSteps]);
}

int32_t Widget_EditorProgressIndicator::start()
{
    // Refused while running, because a second timer would overwrite the id and the first could no
    // longer be killed.
    if (m_timerId != 0)
        return UIWidgets::kResultFailed;
    m_step = 0;
    m_timerId = startTimer(kStepMs, Qt::CoarseTimer);
    show();
    return UIWidgets::kResultOk;
}

int32_t Widget_EditorProgressIndicator::stop()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    hide();
    return UIWidgets::kResultOk;
}

void Widget_EditorProgressIndicator::timerEvent(QTimerEvent* event)
{
    // Also turns away a tick that arrives after stop, when the id is 0.
    if (event == nullptr || m_timerId == 0 || event->timerId() != m_timerId) {
        UIWidgets::PABase::timerEvent(event);
        return;
    }
    // Shown first and advanced after, so the first tick of a run sets picture 0, and 11 is
    // followed by 0.
    setImage(*this, m_step);
    m_step = (m_step + 1) % kSteps;
    update();
}

} // namespace ZEPHRA
