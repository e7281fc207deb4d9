/*
 * Shows how far a running save or load has come and goes away when it ends. Reports arrive through
 * eventNotify, which hands them to handleProgress or handleLoadPreCheck by their type and leaves
 * other types unhandled. The button sends an abort request instead of closing the view; the
 * closing comes later, from a report that the operation has stopped or from a load pre-check. A
 * completed operation keeps its message up for another second.
 */
#include "ZephraGUI/Common/view_ConfirmProgressBarSaveLoad.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"

#include <QTimer>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int kDoneMs = 1000;
    constexpr uint64_t kFullPercent = 100;
    constexpr uint32_t kFailureBit = 0x80000000u;

    bool hasAll(const QVariantMap& properties, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            if (!properties.contains(QString::fromLatin1(key)))
                return false;
        }
        return true;
    }
} // namespace

View_ConfirmProgressBarSaveLoad::View_ConfirmProgressBarSaveLoad(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_ConfirmProgressBar(viewInfo, parent)
{
}

int32_t View_ConfirmProgressBarSaveLoad::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_ConfirmProgressBar::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // The Close button set up by the base open becomes the abort button, so this has to follow
    // that call. Without "_Abortable" it is enabled.
    if (UIWidgets::PAButton* abort = closeButton()) {
        abort->setEnabled(properties.value(QStringLiteral("_Abortable"), true).toBool());
        abort->setText(QStringLiteral("Abort"));
    }
    return result;
}

int32_t View_ConfirmProgressBarSaveLoad::eventNotify(const QVariantMap& properties)
{
    // While the view is hidden a late report is left unhandled, so it can neither move the bar nor
    // open the overflow dialog.
    if (!isVisible())
        return UIWidgets::kResultNothingDone;
    const QString type = properties.value(QStringLiteral("_NotificationType")).toString();
    if (type == QLatin1String("_ProgressSaveLoad"))
        return handleProgress(properties);
    if (type == QLatin1String("_NotifyLoadPreCheck"))
        return handleLoadPreCheck(properties);
    return UIWidgets::kResultNothingDone;
}

int32_t View_ConfirmProgressBarSaveLoad::executeOk()
{
    ZephraFileListFacade().requestAbort();
    // Switched off after the press so that the request is not repeated while the operation winds
    // down.
    if (UIWidgets::PAButton* abort = closeButton())
        abort->setEnabled(false);
    return UIWidgets::kResultOk;
}

bool View_ConfirmProgressBarSaveLoad::isClosable() const
{
    return false;
}

int32_t View_ConfirmProgressBarSaveLoad::handleProgress(const QVariantMap& properties)
{
    if (!hasAll(properties, { "_Type", "_FileName", "_Result", "_IsStopped" }))
        return UIWidgets::kResultNothingDone;
    const uint32_t result = properties.value(QStringLiteral("_Result")).toUInt();
    const bool stopped = properties.value(QStringLiteral("_IsStopped")).toBool();
    // The top bit is the sign of the result code, so a set bit means failure. This is tested
    // before "_Current" and "_Max" are required, so a failure report can do without them. Until
    // the operation has stopped, a failure leaves the view open.
    if ((result & kFailureBit) != 0) {
        if (stopped)
            executeCancel();
        return UIWidgets::kResultOk;
    }
    if (!hasAll(properties, { "_Current", "_Max" }))
        return UIWidgets::kResultNothingDone;
    // 64 bits: a current value above 42 949 672 would overflow the product in 32. With no
    // maximum the bar stays as it is, and an operation that stops then has ended, not failed.
    const uint64_t current = properties.value(QStringLiteral("_Current")).toUInt();
    const uint64_t maximum = properties.value(QStringLiteral("_Max")).toUInt();
    uint64_t percent = kFullPercent;
    if (maximum != 0) {
        // Current 3 of 8 gives 300 / 8 = 37. Current 9 of 8 gives 112: the bar is held at 100, and
        // the operation counts as complete below.
        percent = current * kFullPercent / maximum;
        setProgress(static_cast<uint32_t>(std::min<uint64_t>(percent, kFullPercent)));
    }
    if (!stopped)
        return UIWidgets::kResultOk;
    if (UIWidgets::PAButton* abort = closeButton())
        abort->setEnabled(false);
    // Stopping short of the maximum, say at 37, closes the view at once without "Done.".
    if (percent < kFullPercent) {
        executeCancel();
        return UIWidgets::kResultOk;
    }
    setMessage(message() + QStringLiteral(" Done."));
    // The cast selects the cancel() that takes no arguments. With this as the context object, the
    // delayed call is dropped if the view is destroyed first.
    QTimer::singleShot(
        kDoneMs, this, static_cast<void (View_AbstractConfirmation::*)()>(&View_AbstractConfirmation::cancel));
    return UIWidgets::kResultOk;
}

int32_t View_ConfirmProgressBarSaveLoad::handleLoadPreCheck(const QVariantMap& properties)
{
    const QVariant estimate = properties.value(QStringLiteral("_EstimatedLoadResult"));
    int32_t answer = UIWidgets::kResultNothingDone;
    // The estimate decides whether the overflow dialog opens and whether the report counts as
    // handled; the progress view closes in both cases.
    if (estimate.isValid()) {
        const QVariantMap overflow { { QStringLiteral("_Mode"), QStringLiteral("loadOverflow") },
            { QStringLiteral("_EstimatedLoadResult"), estimate } };
        guiSystem().openView(QStringLiteral("View_ConfirmSaveLoad"), overflow, true);
        answer = UIWidgets::kResultOk;
    }
    closeView();
    return answer;
}

} // namespace ZEPHRA
