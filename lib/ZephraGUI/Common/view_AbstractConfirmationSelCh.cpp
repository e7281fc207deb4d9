/*
 * Ties a confirmation to the selected channel by watching one model value and listening to
 * notifications. Both routes end in closeLayer, which closes the dialog without calling
 * executeCancel or executeOk, so no answer is given.
 */
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSelectedChannelSlot = 0;
    const char* const kSelectedChannelPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    // Layers whose page change takes the dialog's subject away.
    const char* const kPageLayers[]
        = { "LayerIncoming", "LayerChView", "LayerLibrarySub", "LayerLibrary", "LayerService", "LayerMain" };

    // The names are compared exactly. The confirmation's own layer is not in the list, so a page
    // change there doesn't close the dialog.
    bool isPageLayer(const QString& layerName)
    {
        for (const char* name : kPageLayers) {
            if (layerName == QLatin1String(name))
                return true;
        }
        return false;
    }
} // namespace

View_AbstractConfirmationSelCh::View_AbstractConfirmationSelCh(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    setParameterName(QString::fromLatin1(kSelectedChannelPath), kSelectedChannelSlot, false);
}

// The new value isn't read: a change reported for this slot is enough to close, whichever channel
// it names.
int32_t View_AbstractConfirmationSelCh::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    if (slot == kSelectedChannelSlot)
        closeLayer();
    return UIWidgets::kResultOk;
}

int32_t View_AbstractConfirmationSelCh::eventNotify(const QVariantMap& properties)
{
    // A hidden dialog has nothing to withdraw, and closing by layer could hit another view shown
    // there.
    if (!isVisible())
        return UIWidgets::kResultNothingDone;
    const QString type = properties.value(QStringLiteral("_NotificationType")).toString();
    if (type == QLatin1String("_Recalled") || type == QLatin1String("_ProjectChanged")
        || (type == QLatin1String("_PageChanged")
            && isPageLayer(properties.value(QStringLiteral("_LayerName")).toString())))
        closeLayer();
    return UIWidgets::kResultOk;
}

void View_AbstractConfirmationSelCh::closeLayer()
{
    // The layer comes from the view's own info, so dialogs registered in other layers work too;
    // the empty view name stands for whatever that layer shows.
    const QString layerName = viewInfo() != nullptr ? viewInfo()->layerName() : QString();
    guiSystem().closeView(layerName, QString(), true);
}

} // namespace ZEPHRA
