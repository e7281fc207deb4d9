#pragma once

#include "UI/GUISystem/gui_View.h"
#include "ZephraGUI/ZephraContextMenu.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>

class QKeyEvent;

namespace ZEPHRA {

class ZephraGUISystem;

// The base of every console view: its own context menu, the context-menu layer closed whenever
// the view opens or closes, pop-up menus hidden after a recall or a project change, the queries
// the console GUI system asks of the top view, and focus helpers that act only while the view is
// the current one.
class ZephraView : public UIWidgets::View {
    Q_OBJECT
public:
    ZephraView(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~ZephraView() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;

    virtual bool hasContextMenu() const;
    virtual ZephraContextMenu& contextMenu();
    // 0x80000000 when the view's GUI system is not the console's.
    virtual int32_t notifyMenuConditionChanged();
    virtual bool isBookmarkable() const;
    virtual int32_t title(QString& text) const;
    virtual int32_t bookmarkProperties(QVariantMap& properties) const;
    virtual bool isClosable() const;
    virtual bool isTopView() const;
    // The visible, enabled slider furthest up and left gets the focus; 0x80000000 when the view
    // is not on top or has none.
    virtual int32_t setDefaultFocus();
    virtual int32_t setFocusIfTop(QWidget* widget);
    virtual int32_t moduleNumber() const;
    // A box in front of the screens answers the keyboard itself: true takes the key from every
    // view behind it. False by default: keys keep their console meaning.
    virtual bool answerKey(const QKeyEvent& key);

    // Null outside the console GUI system.
    QWidget* focusWidget() const;
    ZephraGUISystem* zephraGUISystem() const;

protected:
    ZephraContextMenu m_menu;

private:
    void closeContextMenuLayer();
};

} // namespace ZEPHRA
