#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUIWidget/gui_PALabel.h"

#include <cstdint>

namespace Expression {
class IExpression;
}
namespace UIWidgets {
class PALineEdit;
}

namespace ZEPHRA {

// The look and binding of a value box; a static record, copied whole into the box.
struct EditorValueBoxStyle {
    uint32_t showValue;
    int32_t fontId;
    const char* textColour;
    int32_t alignment;
    const char* parameterName;
    int32_t backgroundType;
    const char* background;
    const char* backgroundWhenHandled;
    const char* backgroundWhileTyping;
    // The strip draws its focus frame itself.
    const char* focusFrame;
};

// The value box of an editor channel strip.
extern const EditorValueBoxStyle kChStripValueBoxStyle;

// The level expression the value boxes type with; built once.
const Expression::IExpression& editorLevelExpression();

// The entry a value box types in: the console's line edit, with the editor's edit menu.
UIWidgets::PALineEdit* createValueBoxLineEdit(QWidget* parent);

// The fader-level value box of an editor strip: shows the bound level as text; a second click or
// Return opens an embedded entry, filled with the level's text and all selected, which writes
// only on Return. A change of the level, or the entry losing the focus, closes it. GUI thread
// only.
class Widget_EditorLabelTextBox : public UIWidgets::PALabel {
    Q_OBJECT
public:
    explicit Widget_EditorLabelTextBox(QWidget* parent);

    void applyStyle(const EditorValueBoxStyle& style);
    // 0.
    int32_t setEditExpression(const Expression::IExpression* expression);
    // 0; 0x80000000 when no entry can be built.
    int32_t startEdit();
    int32_t closeEdit();

    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // Null until first needed.
    UIWidgets::PALineEdit* lineEdit() const { return m_lineEdit; }
    bool isEditing() const;
    // The text the box paints, and whether it paints it faded.
    QString shownText(bool& faded) const;

public slots:
    void focusOutLineEdit(UIWidgets::PALineEdit* lineEdit);
    void paintLineEditEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasValidValue() const;
    UIWidgets::PALineEdit* ensureLineEdit();

    UIWidgets::PALineEdit* m_lineEdit = nullptr;
    EditorValueBoxStyle m_style {};
    const Expression::IExpression* m_editExpression = nullptr;
    UIWidgets::LocalValue m_localValue;
};

} // namespace ZEPHRA
