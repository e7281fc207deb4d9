#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// A key of an editor panel that shows a name, or a numbered default while the name is empty,
// cut to its face with "..". A state outside the faces draws nothing.
class Widget_EditorNamedKey : public UIWidgets::PAButton {
    Q_OBJECT
public:
    int32_t index() const { return m_index; }
    // The name as the key shows it, before cutting.
    QString caption() const;

protected:
    // `nameSlot` holds the name; `defaultText` takes index + 1 for its "%1".
    Widget_EditorNamedKey(QWidget* parent, int32_t mode, int32_t index, uint32_t nameSlot, const char* defaultText);
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_index;
    uint32_t m_nameSlot;
    const char* m_defaultText;
};

// One FX bus key of the FX-edit panel; the panel sets its state.
class Widget_EditorFxButton : public Widget_EditorNamedKey {
    Q_OBJECT
public:
    Widget_EditorFxButton(QWidget* parent, int32_t fxBus);
};

// One mute-group master key of the mute panel: toggles the group's On parameter.
class Widget_EditorMuteButton : public Widget_EditorNamedKey {
    Q_OBJECT
public:
    Widget_EditorMuteButton(QWidget* parent, int32_t muteGroup);
};

} // namespace ZEPHRA
