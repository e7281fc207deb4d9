/*
 * Shows the title last recalled on the channel and turns opening the tile into a key press for the
 * GUI system. The constructor binds the title path to kTitleSlot, and paintContent reads that same
 * slot afresh on each paint, so no copy of the title is kept here. openModule opens nothing
 * itself: it queues an event and returns before the event is handled.
 */
#include "ZephraGUI/Common/widget_ModuleThumbLibrary.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace ZEPHRA {

namespace {
    const char* const kTitlePath = "#SEL_CH/Library:0/LastRecallPreset:0/Title:0";
    const QString kBackground = QStringLiteral(":/SelChView/Library/selch_lib_bg");
    const QString kPresetIcon = QStringLiteral(":/SelChView/Library/preset_icon_text");
    const QPoint kPresetIconAt(8, 34);
    const QString kNoTitle = QStringLiteral("- - - - - - - -");
    const QRect kTitleBox(6, 48, 80, 14);
    constexpr uint32_t kTitleFont = 3;
    const QColor kTitleColour(QStringLiteral("#d8d8d8"));
    // Left, vertically centred, wrapping anywhere.
    constexpr int kTitleFlags = 8321;
    // Kind 0, group 0, first index 5: the LIBRARY key.
    constexpr int32_t kLibraryKeyPanelId = 0x50000;
} // namespace

Widget_ModuleThumbLibrary::Widget_ModuleThumbLibrary(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, kLibraryModule)
{
    setObjectName(QStringLiteral("Widget_ModuleThumbLibrary"));
    setParameterName(QString::fromLatin1(kTitlePath), kTitleSlot, false);
}

int32_t Widget_ModuleThumbLibrary::openModule()
{
    // QCoreApplication::postEvent needs a QObject, hence the cast; a null lookup result also casts
    // to null and ends in the failure below. The event must come from new, because the Qt event
    // queue takes ownership and deletes it after delivery.
    auto* guiSystem = dynamic_cast<QObject*>(findGUISystem());
    if (guiSystem == nullptr)
        return UIWidgets::kResultFailed;
    // A press only: the GUI system acts on the press and tracks no held keys.
    QCoreApplication::postEvent(guiSystem,
        new UIWidgets::HUIButtonEvent(
            UIWidgets::PanelId(kLibraryKeyPanelId), UIWidgets::GUIEventTypes::instance().buttonPress));
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbLibrary::paintContent(QPainter& painter)
{
    UIWidgets::paintImage(painter, QPoint(0, 0), kBackground);
    UIWidgets::paintImage(painter, kPresetIconAt, kPresetIcon);
    QString title = ZephraGUIUtil::textOfValue(parameterValue(kTitleSlot));
    // An unbound slot or an empty title both arrive here as empty text and show the dashes.
    if (title.isEmpty())
        title = kNoTitle;
    painter.setPen(QPen(kTitleColour, 1));
    const QFontMetrics metrics(UIWidgets::ResourceCache::instance().font(kTitleFont));
    // The metrics must come from the font that paintText is given, or the text would be cut at the
    // wrong place. A title wider than the 80 pixels of kTitleBox ends in an ellipsis.
    const QString shown = metrics.elidedText(title, Qt::ElideRight, kTitleBox.width());
    UIWidgets::paintText(painter, kTitleBox, shown, kTitleFont, kTitleColour, kTitleFlags, -1, nullptr, false);
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
