#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

class ZephraContextMenu;

// The small panels around the console screen. Each has its layer's size and moves to its own
// place on open; the keys act through the console's own panel-key events on "GUISystem".
class View_EditorSidePanel : public ZephraView {
    Q_OBJECT
public:
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;

protected:
    View_EditorSidePanel(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* objectName, const QPoint& place);

private:
    QPoint m_place;
};

// Ten keys that mirror the context menu of the console view on top: icon, one or two lines of
// text, the entry's enabled flag. The menu is read through its view each time, so a view that
// goes leaves no dangling entry behind.
class View_EditorMenu : public View_EditorSidePanel {
    Q_OBJECT
public:
    static constexpr int kKeys = 10;

    View_EditorMenu(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    // 0; 0x80000000 for a name without a console view or a view without a menu.
    int32_t bindMenu(const QString& viewName);
    // 0; 8 without a menu.
    int32_t refreshItems();

    UIWidgets::PAButton* key(int index) const { return m_keys[static_cast<size_t>(index)]; }

public slots:
    void paintButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bound view's menu; null when none.
    ZephraContextMenu* menu() const;
    void unbindKeys();

    std::array<UIWidgets::PAButton*, kKeys> m_keys {};
    QPointer<ZephraView> m_menuView;
};

// Six mute-group master keys.
class View_EditorMute : public View_EditorSidePanel {
    Q_OBJECT
public:
    View_EditorMute(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The two FX-edit keys: a press and a release send the keys' panel events at once.
class View_EditorFxEdit : public View_EditorSidePanel {
    Q_OBJECT
public:
    View_EditorFxEdit(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // The key's result; 0x80000000 without a key for `fxNumber`.
    int32_t setFxButtonState(int32_t fxNumber, bool on);

public slots:
    void pressedFxButtonEvent(UIWidgets::PAButton* button);
    void releasedFxButtonEvent(UIWidgets::PAButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// HOME and LIBRARY: a release posts the key's press event. "_LibraryLED" enables LIBRARY.
class View_EditorLibraryHome : public View_EditorSidePanel {
    Q_OBJECT
public:
    View_EditorLibraryHome(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventNotify(const QVariantMap& properties) override;

public slots:
    void releaseHomeButtonEvent(UIWidgets::PAButton* button);
    void releaseLibraryButtonEvent(UIWidgets::PAButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_libraryButton = nullptr;
    QWidget* m_libraryLabel = nullptr;
};

// The key that opens the "Ch Names" window.
class View_EditorChNames : public View_EditorSidePanel {
    Q_OBJECT
public:
    View_EditorChNames(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

public slots:
    void releasedChNamesButton(UIWidgets::PAButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ZEPHRA
