/*
 * Slides a whole view with a title and corner buttons up into place, and hands presses to
 * executeCancel or executeOk, which by default close the layer. eventOpen and eventClose set the
 * direction of the shared m_slide, drop its old connections and then let runSlide start or turn
 * it; its end reports opened or closed. The button mode decides which corner buttons show and is
 * applied again on refresh. OK locks the buttons for a second, and opening unlocks them.
 */
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    constexpr int kSlideMs = 200;
    // The view travels 434 pixels in 200 ms without an easing curve, so halfway, at 100 ms, it
    // stands at y 263.
    const QPoint kOutOfSight(0, 480);
    const QPoint kInPlace(0, 46);
    constexpr int kButtonLockMs = 1000;
    constexpr int32_t kPushButton = 2;
    constexpr int32_t kCentred = 0x84;
    const char* const kBackground = ":/Service/svc_bg";

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    PAButtonProperty cornerButton(const char* image, const char* imageHandled)
    {
        return PAButtonProperty { kPushButton, false, nullptr, kCentred, 1,
            { { zero(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, image, imageHandled }, {} }, 0 };
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        bool opaque, const void* block)
    {
        return ZephraWidgetRecord { type, name, 0, x, y, width, height, nullptr, nullptr, nullptr, 1, 0,
            static_cast<uint8_t>(opaque ? 1 : 0), nullptr, nullptr, block, nullptr };
    }

    // Function-local statics, because the records keep raw pointers to the property blocks. The
    // array ends in an empty record, as no count goes with it.
    const ZephraWidgetRecord* layoutTable()
    {
        static const PAButtonProperty cancel
            = cornerButton(":/Setting/Background/stt_btn_cancel", ":/Setting/Background/stt_btn_cancel_handled");
        static const PAButtonProperty ok
            = cornerButton(":/Setting/Background/stt_btn_ok", ":/Setting/Background/stt_btn_ok_handled");
        static const PAButtonProperty close
            = cornerButton(":/Setting/Background/stt_btn_close", ":/Setting/Background/stt_btn_close_handled");
        static const PALabelProperty title { false, 0, "white", kCentred, "", zero(), UIWidgets::BackgroundColour,
            "black" };
        // OK spans x 709 to 789 and Close 739 to 789, so they share the right corner and only one
        // may show. The title runs the full 800 width behind the buttons and comes after Cancel
        // and OK in the table, which is why showing a button also raises it.
        static const ZephraWidgetRecord table[] = {
            record(ZephraWidgetFactory::TypeButton, "CancelButton", 11, 11, 80, 54, true, &cancel),
            record(ZephraWidgetFactory::TypeButton, "OKButton", 709, 11, 80, 54, true, &ok),
            record(ZephraWidgetFactory::TypeLabel, "TitleLabel", 0, 12, 800, 38, true, &title),
            record(ZephraWidgetFactory::TypeButton, "CloseButton", 739, 11, 50, 54, false, &close),
            ZephraWidgetRecord {},
        };
        return table;
    }

    void showAndRaise(UIWidgets::PAButton* button)
    {
        if (button != nullptr) {
            button->show();
            button->raise();
        }
    }

    void hideButton(UIWidgets::PAButton* button)
    {
        if (button != nullptr)
            button->hide();
    }
} // namespace

View_AbstractIncoming::View_AbstractIncoming(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    if (viewInfo != nullptr)
        setFixedSize(guiSystem().layer(viewInfo->layerName()).rect().size());
    setObjectName(QStringLiteral("View_AbstractIncoming"));
    ZephraWidgetFactory factory;
    // If the build fails, the lookups below may give null, so later code checks each button before
    // using it.
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_cancelButton = findChild<UIWidgets::PAButton*>(QStringLiteral("CancelButton"));
    m_okButton = findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"));
    m_closeButton = findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"));
    if (m_cancelButton != nullptr)
        connect(m_cancelButton, &UIWidgets::PAButton::released, this, &View_AbstractIncoming::cancel);
    if (m_okButton != nullptr)
        connect(m_okButton, &UIWidgets::PAButton::released, this, &View_AbstractIncoming::done);
    // Close takes the same slot as Cancel, so a derived view sees both as executeCancel.
    if (m_closeButton != nullptr)
        connect(m_closeButton, &UIWidgets::PAButton::released, this, &View_AbstractIncoming::cancel);
    // The view itself is the target, so its background and buttons move together.
    m_slide.setTargetObject(this);
    m_slide.setPropertyName("pos");
    m_slide.setDuration(kSlideMs);
    m_slide.setStartValue(kOutOfSight);
    m_slide.setEndValue(kInPlace);
    setTitle(QStringLiteral("Untitled"));
}

// Starts, resumes or turns the slide and arranges for completion to be called at its end. The
// caller must first set the direction and disconnect the slide; an older connection would
// otherwise fire as well. The connection is made before starting, so that even a slide that ends
// at once is reported.
int32_t View_AbstractIncoming::runSlide(int32_t (UIWidgets::View::*completion)())
{
    connect(&m_slide, &QAbstractAnimation::finished, this, completion);
    switch (m_slide.state()) {
    case QAbstractAnimation::Stopped:
        m_slide.start();
        break;
    case QAbstractAnimation::Paused:
        m_slide.resume();
        break;
    case QAbstractAnimation::Running:
        // Goes on from where it stands, now in the new direction.
        m_slide.pause();
        m_slide.resume();
        break;
    default:
        return UIWidgets::kResultOk;
    }
    return UIWidgets::kResultDeferred;
}

// Returns kResultOk when the slide already stands at its end value, otherwise kResultDeferred with
// opened to follow. A view caught at y 263 while closing turns round and rises from there.
int32_t View_AbstractIncoming::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setGeometry(rect);
    // Clears a lock left by an earlier OK, so the reopened view answers at once.
    setButtonsClickable(true);
    m_slide.setDirection(QAbstractAnimation::Forward);
    // Only the last request completes.
    m_slide.disconnect();
    if (m_slide.currentValue() == m_slide.endValue())
        return UIWidgets::kResultOk;
    return runSlide(&UIWidgets::View::opened);
}

int32_t View_AbstractIncoming::eventClose()
{
    const int32_t result = ZephraView::eventClose();
    if (result < 0)
        return result;
    m_slide.setDirection(QAbstractAnimation::Backward);
    m_slide.disconnect();
    // Already out of sight: nothing would move, so the close is complete without waiting for a
    // signal.
    if (m_slide.currentValue() == m_slide.startValue())
        return UIWidgets::kResultOk;
    return runSlide(&UIWidgets::View::closed);
}

int32_t View_AbstractIncoming::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    // The buttons are set even if the base refresh failed; its result is still what the caller
    // gets.
    showButtons();
    return result;
}

bool View_AbstractIncoming::isBookmarkable() const
{
    return false;
}

// Takes only Escape without Ctrl and returns false for other keys, leaving them to the caller.
// Releases and repeats of Escape are consumed without effect, so holding it cancels once.
bool View_AbstractIncoming::answerKey(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape || (key.modifiers() & Qt::ControlModifier) != 0)
        return false;
    if (key.type() != QEvent::KeyPress || key.isAutoRepeat())
        return true;
    // As a click would: a hidden or locked button does nothing.
    for (UIWidgets::PAButton* button : { m_cancelButton, m_closeButton }) {
        // Cancel is tried before Close and the loop stops at the first usable one, so one key
        // press leads to at most one cancel.
        if (button != nullptr && button->isVisible() && button->isClickable()) {
            cancel(button);
            break;
        }
    }
    return true;
}

int32_t View_AbstractIncoming::executeCancel()
{
    return closeView();
}

int32_t View_AbstractIncoming::executeOk()
{
    return closeView();
}

// Works on any widget with a child named "TitleLabel" and does nothing when there is none. An
// empty text hides the label instead of leaving an empty bar.
int32_t View_AbstractIncoming::setTitle(QWidget& widget, const QString& text)
{
    auto* label = widget.findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"));
    if (label == nullptr)
        return UIWidgets::kResultOk;
    if (text.isEmpty())
        label->hide();
    else
        label->setText(text);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractIncoming::setTitle(const QString& text)
{
    return setTitle(*this, text);
}

int32_t View_AbstractIncoming::setButtonMode(int32_t mode)
{
    // An unchanged mode skips the work; eventRefresh calls showButtons directly and so applies the
    // mode regardless.
    if (mode != m_buttonMode) {
        m_buttonMode = mode;
        showButtons();
    }
    return UIWidgets::kResultOk;
}

// An unknown mode leaves the buttons as they were.
int32_t View_AbstractIncoming::showButtons()
{
    switch (m_buttonMode) {
    case kCancelAndOk:
        showAndRaise(m_cancelButton);
        showAndRaise(m_okButton);
        hideButton(m_closeButton);
        break;
    case kCancelOnly:
        showAndRaise(m_cancelButton);
        hideButton(m_okButton);
        hideButton(m_closeButton);
        break;
    case kCloseOnly:
        hideButton(m_cancelButton);
        hideButton(m_okButton);
        showAndRaise(m_closeButton);
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

// Closes whatever the view's own layer shows, as the view name is empty. The close is posted, not
// carried out within this call.
int32_t View_AbstractIncoming::closeView()
{
    const QString layerName = viewInfo() != nullptr ? viewInfo()->layerName() : QString();
    guiSystem().closeView(layerName, QString(), true);
    return UIWidgets::kResultOk;
}

void View_AbstractIncoming::cancel(UIWidgets::PAButton*)
{
    executeCancel();
}

// The lock and its timer are set before executeOk, so a second press while it works, or within the
// 1000 ms, can't apply the change again. cancel takes no lock.
void View_AbstractIncoming::done(UIWidgets::PAButton*)
{
    setButtonsClickable(false);
    QTimer::singleShot(kButtonLockMs, this, &View_AbstractIncoming::timeoutButtonDisable);
    executeOk();
}

void View_AbstractIncoming::timeoutButtonDisable()
{
    setButtonsClickable(true);
}

// Changes clickability, not the enabled state; answerKey checks the same flag, so the lock holds
// for Escape too.
void View_AbstractIncoming::setButtonsClickable(bool clickable)
{
    for (UIWidgets::PAButton* button : { m_closeButton, m_cancelButton, m_okButton }) {
        if (button != nullptr)
            button->setClickable(clickable);
    }
}

void View_AbstractIncoming::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kBackground));
}

} // namespace ZEPHRA
