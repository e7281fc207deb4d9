#pragma once

#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QRect>
#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The pieces the list screens (scenes, library presets) build their layout tables from, and the
// look of their sortable column headers.
namespace ServiceListLayout {

    // A bank button: off and on images, each with its pressed look.
    UIWidgets::PAButtonProperty bankButton(
        const char* off, const char* offHandled, const char* on, const char* onHandled);
    // A framed command button with its caption and an optional icon.
    UIWidgets::PAButtonProperty commandButton(const char* caption, const char* icon);
    // A column header with its caption in the header colour; the view paints it.
    UIWidgets::PAButtonProperty headerButton(const char* caption);
    // The list's vertical scroll bar; the view attaches the list as its buddy.
    const Widget_ScrollBarProperty& scrollBar();
    ZephraWidgetRecord record(
        uint32_t type, const char* name, int32_t tag, const QRect& geometry, bool clickable, const void* properties);

    // How a header draws: where its text stands, its image and where the sort mark goes.
    struct HeaderLook {
        int textAlignment;
        int32_t textInset;
        const char* image;
        const char* imageHandled;
        int32_t imageY;
        int32_t markX;
    };
    // Copy, Cut, Paste, a gap and Delete (to its own slot); all but Copy off at first.
    using EditMenu = std::array<ZephraContextMenuRecord, 6>;
    EditMenu editMenu(const char* deleteSlot);

    // The "_Copy", "_Cut" or "_Paste" of a "_MenuCommand" notification runs the list view's
    // menuCopy(), menuCut() or menuPaste(); other notifications do nothing.
    template <class ListView>
    void runEditCommand(ListView& view, const QVariantMap& notification)
    {
        if (notification.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_MenuCommand"))
            return;
        const QString command = notification.value(QStringLiteral("_CommandType")).toString();
        if (command == QLatin1String("_Copy"))
            view.menuCopy();
        else if (command == QLatin1String("_Paste"))
            view.menuPaste();
        else if (command == QLatin1String("_Cut"))
            view.menuCut();
    }

    // Dark face, darker while pressed, dimmed while disabled; the sort mark on the sorted column.
    void paintHeader(UIWidgets::PAButton& header, const HeaderLook& look, bool sorted, bool descending);

} // namespace ServiceListLayout

} // namespace ZEPHRA
