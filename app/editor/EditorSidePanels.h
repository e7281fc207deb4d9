#pragma once

#include "ZephraGUI/ZephraView.h"

#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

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
