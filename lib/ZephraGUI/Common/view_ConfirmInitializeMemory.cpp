/*
 * Confirms and then supervises a memory initialization that finishes asynchronously. Opening picks
 * a target, OK sends its request, locks the buttons and starts a timer, and the view then waits
 * for a matching notification. Either that reply or the timer running out ends the wait, and both
 * go through finishWaiting. The target number links the table of texts, the request and the
 * expected event name.
 */
#include "ZephraGUI/Common/view_ConfirmInitializeMemory.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraCoreRequests.h"

namespace ZEPHRA {

namespace {
    const char* const kLayerDiagUpper = "LayerDiagUpper";
    constexpr int kTickMs = 500;
    // About two minutes.
    constexpr uint32_t kMaxTicks = 240;
    const char* const kWaiting = "Initializing.";

    // One row serves both ends of the exchange: the type text selects it at opening, and the event
    // text recognises its reply.
    struct Target {
        const char* type;
        const char* message;
        // The reply's "_View_Event".
        const char* event;
    };
    // In the order of the targets 1 to 3.
    const Target kTargets[] = {
        { "AllMemory", "Initialize All Memories?", "InitializeAllMemories" },
        { "CurrentMemory", "Initialize Current Memories?", "InitializeCurrentMemories" },
        { "Dante", "Initialize Dante Module?\nIt may take up to 1 minute.", "InitializeDante" },
    };

    int32_t sendRequest(int32_t target)
    {
        switch (target) {
        case View_ConfirmInitializeMemory::kAllMemories:
            return requestInitializeAll();
        case View_ConfirmInitializeMemory::kCurrentMemory:
            return requestInitializeCurrent();
        case View_ConfirmInitializeMemory::kDante:
            return requestInitializeDante();
        default:
            return UIWidgets::kResultFailed;
        }
    }
} // namespace

View_ConfirmInitializeMemory::View_ConfirmInitializeMemory(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    m_waitTimer.setInterval(kTickMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &View_ConfirmInitializeMemory::waitingInitialize);
}

int32_t View_ConfirmInitializeMemory::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    // State from an earlier run is cleared first; a leftover done flag would make OK close without
    // sending anything.
    m_done = false;
    m_target = kNone;
    const QString type = properties.value(QStringLiteral("_InitMemoryType")).toString();
    for (int32_t i = 0; i < 3; ++i) {
        if (type == QLatin1String(kTargets[i].type))
            m_target = i + 1;
    }
    // With no target chosen, OK behaves like Cancel.
    if (m_target == kNone)
        return result;
    setButtonMode(kCancelAndOk);
    setIconType(kIconWarning);
    setMessage(QString::fromLatin1(kTargets[m_target - 1].message));
    m_waitTimer.stop();
    return result;
}

int32_t View_ConfirmInitializeMemory::executeCancel()
{
    return closeViewIn(QString::fromLatin1(kLayerDiagUpper));
}

int32_t View_ConfirmInitializeMemory::executeOk()
{
    // After the wait has ended this handler only closes, so the request is not sent a second time.
    if (m_done)
        return executeCancel();
    if (m_target == kNone || sendRequest(m_target) < 0)
        return executeCancel();
    // The buttons stay disabled during the wait, so they can neither send another request nor
    // close the view before an outcome.
    setButtonsEnabled(false);
    setMessage(QString::fromLatin1(kWaiting));
    m_ticks = 0;
    m_waitTimer.start();
    update();
    return UIWidgets::kResultOk;
}

void View_ConfirmInitializeMemory::setButtonsEnabled(bool enable)
{
    // Buttons are found by object name, and any others in the view keep their state.
    for (UIWidgets::PAButton* button : findChildren<UIWidgets::PAButton*>()) {
        const QString name = button->objectName();
        if (name == QLatin1String("CancelButton") || name == QLatin1String("OKButton")
            || name == QLatin1String("CloseButton"))
            button->setEnabled(enable);
    }
}

void View_ConfirmInitializeMemory::waitingInitialize()
{
    ++m_ticks;
    if (m_ticks <= kMaxTicks) {
        // The base text already ends in one dot and the remainder adds 0 to 2 more: tick 1 shows
        // two dots, tick 2 three, and tick 3 one again.
        setMessage(QString::fromLatin1(kWaiting) + QString(static_cast<int>(m_ticks % 3), QLatin1Char('.')));
        return;
    }
    // Tick 241 is the first past the limit and ends the wait. The buttons are then disabled, so
    // the restart message stays without a button to dismiss it.
    finishWaiting();
    setIconType(kIconError);
    setButtonsEnabled(false);
    setMessage(QStringLiteral("Failed to finish the process!\nPlease restart the Console and try again."));
}

int32_t View_ConfirmInitializeMemory::eventNotify(const QVariantMap& properties)
{
    // The target test must precede the table access, as kNone would index row -1. The timer is not
    // checked, so a matching reply after the time-out still counts and enables the buttons again.
    if (!isVisible() || m_target == kNone
        || properties.value(QStringLiteral("_View_Event")).toString() != QLatin1String(kTargets[m_target - 1].event))
        return UIWidgets::kResultNothingDone;
    finishWaiting();
    setButtonsEnabled(true);
    setMessage(QStringLiteral("Initializing Done."));
    update();
    return UIWidgets::kResultOk;
}

void View_ConfirmInitializeMemory::finishWaiting()
{
    m_waitTimer.stop();
    m_ticks = 0;
    // Makes the next executeOk close the view.
    m_done = true;
    setButtonMode(kCloseOnly);
}

} // namespace ZEPHRA
