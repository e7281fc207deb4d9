/*
 * Shows a dimmed layer with a panel built from a static widget table, and turns a button or key
 * press into one virtual call, executeCancel or executeOk, which by default closes the view. A
 * single animation, m_slide, serves both opening and closing: it runs forward or backward, and its
 * finished signal completes a deferred request through opened or closed, so a new request first
 * drops the previous connection. Opening resets the button mode and relies on the refresh to show
 * the matching buttons. A press disables the buttons until a timer or the next opening enables
 * them. The widgets are found by name and may be null, hence the checks throughout.
 */
#include "ZephraGUI/Common/view_AbstractConfirmation.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace ZEPHRA {

namespace {
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;
    using UIWidgets::PAWidgetFactory;

    // Used as the slide's duration and, in eventOpen, as the time at which the panel counts as
    // fully in place, so both uses must keep the same number.
    constexpr int kSlideMs = 200;
    constexpr int kOutOfSightY = 480;
    constexpr qreal kOvershoot = 0.8;
    constexpr int kButtonLockMs = 1000;
    constexpr int32_t kPushButton = 2;
    constexpr int32_t kCentred = 0x84;
    // Centred below the icon, so a message of any height stays clear of a progress bar; a line
    // wider than the box wraps at a word instead of losing its ends.
    constexpr int32_t kMessageAlignment = 0x24 | 0x1000;
    constexpr int32_t kButtonFont = 6;
    // The buttons' 14 pixels: a patch question naming a port and a source keeps to its lines in
    // the box, and three lines still fit its height.
    constexpr int32_t kMessageFont = kButtonFont;
    // Alpha 153 of 255 is 60 percent black, so what lies below still shows through.
    const QColor kDimming(0, 0, 0, 153);
    const char* const kLayerConfirmation = "LayerConfirmation";
    // Indexed directly by icon type, so the order has to follow kIconInfo, kIconWarning and
    // kIconError: type 1 picks cfm_icon_warn.
    const char* const kIcons[] = { ":/Common/Confirmation/cfm_icon_info", ":/Common/Confirmation/cfm_icon_warn",
        ":/Common/Confirmation/cfm_icon_error" };

    // Value 0 with its own faces, value 1 lit.
    PAButtonProperty panelButton(const char* text, const char* face, const char* faceHandled)
    {
        return PAButtonProperty { kPushButton, false, text, kCentred, 2,
            { { KVariant(static_cast<int32_t>(0)), kButtonFont, "#dadada", nullptr, nullptr, UIWidgets::BackgroundImage,
                  face, faceHandled },
                { KVariant(static_cast<int32_t>(1)), kButtonFont, "#dadada", nullptr, nullptr,
                    UIWidgets::BackgroundImage, ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" } },
            0 };
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        bool clickable, const void* block, const ZephraWidgetRecord* children = nullptr)
    {
        return ZephraWidgetRecord { type, name, 0, x, y, width, height, nullptr, nullptr, nullptr,
            static_cast<uint8_t>(clickable ? 1 : 0), 0, 0, nullptr, nullptr, block, children };
    }

    // The records hold raw pointers to the property blocks and to the child array, so all of these
    // are function-local statics: built on the first call, then fixed in place. No count goes with
    // the arrays; each ends in an empty record.
    const ZephraWidgetRecord* layoutTable()
    {
        static const PABaseProperty base { KVariant(), UIWidgets::BackgroundImage, ":/Common/Confirmation/cfm_bg" };
        static const PAButtonProperty cancel
            = panelButton("Cancel", ":/Common/Confirmation/cfm_bt", ":/Common/Confirmation/cfm_bt_handled");
        static const PAButtonProperty ok
            = panelButton("OK", ":/Common/Confirmation/cfm_bt_frame", ":/Common/Confirmation/cfm_bt_frame_handled");
        static const PAButtonProperty close
            = panelButton("Close", ":/Common/Confirmation/cfm_bt", ":/Common/Confirmation/cfm_bt_handled");
        static const PALabelProperty icon { false, 0, "#dadada", kCentred, "", KVariant(), UIWidgets::BackgroundColour,
            "transparent" };
        static const PALabelProperty message { false, kMessageFont, "#dadada", kMessageAlignment, "Message.....",
            KVariant(), UIWidgets::BackgroundColour, "transparent" };
        // Cancel covers x 81 to 201 and OK 231 to 351, leaving 81 on both sides of the 432 wide
        // panel. Close, centred at 156 to 276, overlaps both, so it must not be shown together
        // with them. The message ends at 69 + 68 = 137, exactly where the buttons begin.
        static const ZephraWidgetRecord panel[] = {
            record(PAWidgetFactory::TypeButton, "CancelButton", 81, 137, 120, 50, true, &cancel),
            record(PAWidgetFactory::TypeButton, "OKButton", 231, 137, 120, 50, true, &ok),
            record(PAWidgetFactory::TypeLabel, "TitleLabel", 195, 23, 39, 39, false, &icon),
            record(PAWidgetFactory::TypeButton, "CloseButton", 156, 137, 120, 50, true, &close),
            record(PAWidgetFactory::TypeLabel, "MessageLabel", 56, 69, 320, 68, false, &message),
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            record(PAWidgetFactory::TypeBase, "Base", 0, 0, 432, 211, false, &base, panel),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // A button that is shown also goes to the top of its siblings, because the button areas
    // overlap.
    void setShown(UIWidgets::PAButton* button, bool shown)
    {
        if (button == nullptr)
            return;
        button->setVisible(shown);
        if (shown)
            button->raise();
    }
} // namespace

View_AbstractConfirmation::View_AbstractConfirmation(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    // The view fills its layer, not just the panel, so that the dimming reaches the layer's edges.
    if (viewInfo != nullptr)
        setFixedSize(guiSystem().layer(viewInfo->layerName()).rect().size());
    setObjectName(QStringLiteral("View_AbstractConfirmation"));
    // The dimming is translucent, so Qt has to draw what is underneath before paintEvent runs.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // These names must match the ones in layoutTable; a name that isn't found leaves its pointer
    // null.
    m_panel = findChild<UIWidgets::PAWidget*>(QStringLiteral("Base"));
    m_messageLabel = findChild<UIWidgets::PALabel*>(QStringLiteral("MessageLabel"));
    m_iconLabel = findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"));
    m_cancelButton = findChild<UIWidgets::PAButton*>(QStringLiteral("CancelButton"));
    m_okButton = findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"));
    m_closeButton = findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"));
    // The slots are overloaded, so the cast picks the version that takes the button. OK and Close
    // share one path and both end in executeOk.
    if (m_cancelButton != nullptr)
        connect(m_cancelButton, &UIWidgets::PAButton::released, this,
            static_cast<void (View_AbstractConfirmation::*)(UIWidgets::PAButton*)>(&View_AbstractConfirmation::cancel));
    for (UIWidgets::PAButton* button : { m_okButton, m_closeButton }) {
        if (button != nullptr)
            connect(button, &UIWidgets::PAButton::released, this,
                static_cast<void (View_AbstractConfirmation::*)(UIWidgets::PAButton*)>(
                    &View_AbstractConfirmation::done));
    }
    // Only the panel moves; the dimmed view around it stays still.
    m_slide.setTargetObject(m_panel);
    m_slide.setPropertyName("pos");
    m_slide.setDuration(kSlideMs);
    // OutBack carries the panel slightly past its end position and then lets it settle back.
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(kOvershoot);
    m_slide.setEasingCurve(curve);
    setIconType(kIconWarning);
}

// Returns kResultDeferred when a slide was started or turned round, with opened following at its
// end, and kResultOk when the panel is already in place or on its way there. A negative result
// from the base class leaves the slide untouched.
int32_t View_AbstractConfirmation::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    if (m_panel == nullptr)
        return UIWidgets::kResultNothingDone;
    setGeometry(rect);
    // The refresh that follows every opening shows the buttons of the mode.
    m_buttonMode = kCloseOnly;
    // A missing "_Message" keeps the text set before, while one that is present but empty clears
    // it.
    const QVariant text = properties.value(QStringLiteral("_Message"));
    if (text.isValid())
        setMessage(text.toString());
    // Lifts a lock left by the previous answer, so a box reopened within the second can be used at
    // once.
    setButtonsEnabled(true);
    // In an 800 by 480 rect, the 432 by 211 panel lands at (184, 134).
    const QPoint inPlace((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
    m_panel->move(inPlace);
    m_slide.setStartValue(QPoint(inPlace.x(), kOutOfSightY));
    m_slide.setEndValue(inPlace);
    // Drops the completion of an earlier open or close; otherwise a turned slide would also report
    // closed when it ends.
    m_slide.disconnect();
    bool running = true;
    // A close is reversed where it stands: caught at 120 ms, the slide is paused and resumed
    // forward from there, with 80 ms left to go.
    if (m_slide.direction() == QAbstractAnimation::Backward) {
        m_slide.setDirection(QAbstractAnimation::Forward);
        if (m_slide.state() == QAbstractAnimation::Running)
            m_slide.pause();
    } else {
        running = m_slide.state() != QAbstractAnimation::Running && m_slide.currentTime() != kSlideMs;
    }
    if (!running)
        return UIWidgets::kResultOk;
    connect(&m_slide, &QAbstractAnimation::finished, this, &UIWidgets::View::opened);
    if (m_slide.state() == QAbstractAnimation::Paused)
        m_slide.resume();
    else
        m_slide.start();
    return UIWidgets::kResultDeferred;
}

int32_t View_AbstractConfirmation::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    if (result < 0)
        return result;
    updateButtons();
    return UIWidgets::kResultOk;
}

// The mirror of eventOpen: runs the same slide backward and defers to closed. A panel already at
// the bottom, or already on its way down, gives kResultOk without a new completion.
int32_t View_AbstractConfirmation::eventClose()
{
    const int32_t result = ZephraView::eventClose();
    if (result < 0 || m_panel == nullptr)
        return result;
    m_slide.disconnect();
    if (m_slide.direction() == QAbstractAnimation::Backward) {
        if (m_slide.state() == QAbstractAnimation::Running || m_slide.currentTime() == 0)
            return UIWidgets::kResultOk;
    } else {
        m_slide.setDirection(QAbstractAnimation::Backward);
        if (m_slide.state() == QAbstractAnimation::Running)
            m_slide.pause();
    }
    // Connected first: a slide with no way to go ends within start().
    connect(&m_slide, &QAbstractAnimation::finished, this, &UIWidgets::View::closed);
    if (m_slide.state() == QAbstractAnimation::Paused)
        m_slide.resume();
    else
        m_slide.start();
    return UIWidgets::kResultDeferred;
}

// Ignores notifications; a derived dialog that must react to them overrides this.
int32_t View_AbstractConfirmation::eventNotify(const QVariantMap& properties)
{
    (void)properties;
    return UIWidgets::kResultOk;
}

bool View_AbstractConfirmation::isBookmarkable() const
{
    return false;
}

bool View_AbstractConfirmation::answerKey(const QKeyEvent& key)
{
    // Releases and auto-repeats are swallowed too, so holding a key down answers only once.
    if (key.type() != QEvent::KeyPress || key.isAutoRepeat())
        return true;
    const bool question = m_buttonMode == kCancelAndOk;
    UIWidgets::PAButton* button = nullptr;
    switch (key.key()) {
    case Qt::Key_Escape:
        button = question ? m_cancelButton : m_closeButton;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button = question ? m_okButton : m_closeButton;
        break;
    default:
        return true;
    }
    // As a click would: a hidden or locked button does nothing.
    if (button == nullptr || !button->isVisible() || !button->isEnabled())
        return true;
    if (button == m_cancelButton)
        cancel();
    else
        done();
    return true;
}

// An override replaces the closing as well, so it has to close the view itself if the box is to go
// away.
int32_t View_AbstractConfirmation::executeCancel()
{
    return closeView();
}

int32_t View_AbstractConfirmation::executeOk()
{
    return closeView();
}

void View_AbstractConfirmation::setButtonsEnabled(bool enable)
{
    for (UIWidgets::PAButton* button : { m_closeButton, m_cancelButton, m_okButton }) {
        if (button != nullptr)
            button->setEnabled(enable);
    }
    // With this object as context, the timer call is dropped if the dialog is destroyed first.
    if (!enable)
        QTimer::singleShot(kButtonLockMs, this, &View_AbstractConfirmation::timeoutButtonDisable);
}

int32_t View_AbstractConfirmation::setMessage(const QString& text)
{
    if (m_messageLabel != nullptr)
        m_messageLabel->setText(text);
    return UIWidgets::kResultOk;
}

QString View_AbstractConfirmation::message() const
{
    return m_messageLabel != nullptr ? m_messageLabel->text() : QString();
}

int32_t View_AbstractConfirmation::setButtonMode(int mode)
{
    if (mode != m_buttonMode) {
        m_buttonMode = mode;
        updateButtons();
    }
    return UIWidgets::kResultOk;
}

// An unknown mode leaves the buttons as they are. Called on a mode change and on refresh, since
// eventOpen sets m_buttonMode without touching the buttons.
void View_AbstractConfirmation::updateButtons()
{
    if (m_buttonMode != kCloseOnly && m_buttonMode != kCancelAndOk)
        return;
    const bool question = m_buttonMode == kCancelAndOk;
    setShown(m_cancelButton, question);
    setShown(m_okButton, question);
    setShown(m_closeButton, !question);
}

int32_t View_AbstractConfirmation::setIconType(int type)
{
    if (m_iconLabel == nullptr)
        return UIWidgets::kResultOk;
    // The range check guards the kIcons index; the image path is handed over as the label's text.
    const bool known = type >= kIconInfo && type <= kIconError;
    m_iconLabel->setText(known ? QString::fromLatin1(kIcons[type]) : QString());
    m_iconLabel->setVisible(known);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractConfirmation::closeView()
{
    return closeViewIn(QString::fromLatin1(kLayerConfirmation));
}

int32_t View_AbstractConfirmation::closeViewIn(const QString& layerName)
{
    const QString viewName = viewInfo() != nullptr ? viewInfo()->viewName() : QString();
    guiSystem().closeView(layerName, viewName, false);
    return UIWidgets::kResultOk;
}

// Keeps both names or neither, which lets closeRequestedView test the view name alone. A view
// given without a layer ends with both empty.
void View_AbstractConfirmation::readRequestClose(const QVariantMap& properties)
{
    m_requestCloseView = properties.value(QStringLiteral("_RequestCloseView")).toString();
    m_requestCloseLayer
        = m_requestCloseView.isEmpty() ? QString() : properties.value(QStringLiteral("_RequestCloseLayer")).toString();
    if (m_requestCloseLayer.isEmpty())
        m_requestCloseView.clear();
}

void View_AbstractConfirmation::closeRequestedView()
{
    if (!m_requestCloseView.isEmpty())
        guiSystem().closeView(m_requestCloseLayer, m_requestCloseView, true);
}

void View_AbstractConfirmation::cancel(UIWidgets::PAButton*)
{
    cancel();
}

// Locks before the virtual call, so the buttons are already disabled while executeCancel runs;
// done does the same for executeOk.
void View_AbstractConfirmation::cancel()
{
    setButtonsEnabled(false);
    executeCancel();
}

void View_AbstractConfirmation::done(UIWidgets::PAButton*)
{
    done();
}

void View_AbstractConfirmation::done()
{
    setButtonsEnabled(false);
    executeOk();
}

void View_AbstractConfirmation::timeoutButtonDisable()
{
    setButtonsEnabled(true);
}

void View_AbstractConfirmation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDimming);
}

} // namespace ZEPHRA
