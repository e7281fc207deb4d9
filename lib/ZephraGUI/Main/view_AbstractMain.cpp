/*
 * Keeps a view's own copy of the console's selected channel in step with the model. The
 * constructor binds the selected-channel parameter to a slot; a change on that slot or a refresh
 * reads the id again into m_channel, from which channel addresses are built. Opening runs the base
 * class first, then either takes the opener's channel and writes it to the model, or reads the
 * model's. Closing the layers a bookmark leaves behind comes last.
 */
#include "ZephraGUI/Main/view_AbstractMain.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {
    const char* const kSelectedChannelPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kServicesTabPath = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
    const char* const kChViewLayer = "LayerChView";
    // Closed, in this order, when a bookmark opens a main view.
    const char* const kBookmarkClosedLayers[] = { "LayerLibrary", "LayerIncoming", "LayerHelp" };

    uint32_t packedId(const KVariant& value)
    {
        return static_cast<uint32_t>(value.getInteger());
    }
} // namespace

View_AbstractMain::View_AbstractMain(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    fitToLayer();
    setObjectName(QStringLiteral("View_AbstractMain"));
    setParameterName(QString::fromLatin1(kSelectedChannelPath), kSelectedChannelSlot, false);
}

void View_AbstractMain::fitToLayer()
{
    // Without a view info there is no layer name to look up, so the size is left alone.
    if (viewInfo() != nullptr)
        setFixedSize(guiSystem().layer(viewInfo()->layerName()).rect().size());
}

int32_t View_AbstractMain::refreshChannel()
{
    ModelFramework::IModelData* selected = modelData(kSelectedChannelSlot);
    // With no model data on the slot the previous channel stays, and the result is still
    // kResultOk.
    if (selected != nullptr) {
        int32_t error = 0;
        m_channel = ZephraChInfo(packedId(selected->getValue(0, nullptr, &error)));
    }
    return UIWidgets::kResultOk;
}

void View_AbstractMain::replaceChannelAddress(QString& parameter) const
{
    if (parameter.contains(QLatin1String("#SEL_CH")))
        parameter.replace(
            QLatin1String("#SEL_CH"), QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
}

int32_t View_AbstractMain::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (slot == kSelectedChannelSlot) {
        // Done before the base class gets the change, so whatever runs there already finds the new
        // channel in channel().
        refreshChannel();
        // Pull-down menus of the previous channel close.
        for (Widget_PopupMenu* menu : findChildren<Widget_PopupMenu*>())
            menu->hide();
    }
    return ZephraView::modelValueChanged(slot, modelData);
}

int32_t View_AbstractMain::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    // A refused open ends here, before geometry, channel or model are touched.
    if (result < 0)
        return result;
    setGeometry(rect);

    ModelFramework::TempModelData selected;
    // Without the bound parameter the open stops too: m_channel keeps its value and no bookmark
    // layers are closed.
    if (bindTempModelData(selected, QString::fromLatin1(kSelectedChannelPath)) != UIWidgets::kResultOk
        || selected.get() == nullptr)
        return UIWidgets::kResultNothingDone;

    const QVariant handedOver = properties.value(QStringLiteral("_SelectedChannel"));
    if (handedOver.isValid()) {
        const ZephraChInfo channel(handedOver.toUInt());
        // An invalid handed-over id changes neither m_channel nor the model; the model's selection
        // is read just when no channel was handed over.
        if (channel.isValid()) {
            m_channel = channel;
            // The focus id of the strip that chose the channel; the views compare it later.
            const uint32_t origin = properties.value(QStringLiteral("_Factor")).toUInt() & 0xffu;
            // The origin is the low byte of "_Factor": 0x105 gives 5, and an absent entry gives 0.
            selected.setValue(KVariant(channel.toId()), origin);
        }
    } else {
        int32_t error = 0;
        m_channel = ZephraChInfo(packedId(selected.getValue(0, nullptr, &error)));
    }

    if (properties.value(QStringLiteral("_Reason")).toString() == QLatin1String("Bookmark"))
        closeBookmarkedLayers();
    return UIWidgets::kResultOk;
}

void View_AbstractMain::closeBookmarkedLayers()
{
    ModelFramework::TempModelData services;
    if (bindTempModelData(services, QString::fromLatin1(kServicesTabPath)) == UIWidgets::kResultOk
        && services.get() != nullptr)
        services.setValue(KVariant(static_cast<int32_t>(0)), 0);

    UIWidgets::IGUISystem& gui = guiSystem();
    for (const char* layer : kBookmarkClosedLayers)
        gui.closeView(QString::fromLatin1(layer), QString(), true);
    // A view that lives in this layer must not close it, as it would close itself while opening.
    if (viewInfo() == nullptr || viewInfo()->layerName() != QLatin1String(kChViewLayer))
        gui.closeView(QString::fromLatin1(kChViewLayer), QString(), true);
}

int32_t View_AbstractMain::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    refreshChannel();
    return result;
}

bool View_AbstractMain::isBookmarkOpening(const QVariantMap& properties)
{
    return properties.value(QStringLiteral("_Reason")).toString() == QLatin1String("Bookmark");
}

bool View_AbstractMain::readStoredHomeKeyMode(const UIWidgets::IGUISystem& gui, int32_t& mode)
{
    const auto* reader = dynamic_cast<const UIWidgets::GUISystem*>(&gui);
    // The stored value is read through the concrete GUISystem; with another implementation `mode`
    // stays untouched.
    if (reader == nullptr)
        return false;
    const KVariant value = reader->getParameterValue(QStringLiteral("/StaticSetup/Preference:0/HomeKey:0/Mode:0"));
    bool ok = false;
    // `mode` is assigned before the outcome is known, so callers may use it only when the result
    // is true.
    mode = value.toInt(&ok);
    return value.isValid() && ok;
}

} // namespace ZEPHRA
