#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"

#include <QString>

#include <cstdint>

class QKeyEvent;
class QRegExpValidator;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_SoftKeyboard;

// The fade-time label of the scene page: its keys go to the page instead of stepping the value.
class viewKeyBordWidget_FocusableLabel : public Widget_FocusableLabel {
    Q_OBJECT
public:
    using Widget_FocusableLabel::Widget_FocusableLabel;

signals:
    void keyPress(const Widget_FocusableLabel* pLabel, QKeyEvent* pKeyEvent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// "View_KeyboardScene": names a scene memory (title up to 16 characters, comment up to 32) and
// sets its fading; OK stores the current settings as a new scene, directly or through the store
// question, or rewrites the texts and fading of a stored one. One instance serves every opening.
class View_KeyboardScene : public View_AbstractIncoming {
    Q_OBJECT
public:
    static constexpr int kTitleLength = 16;
    static constexpr int kCommentLength = 32;

    View_KeyboardScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t executeOk() override;
    int32_t setDefaultFocus() override;

    // Load: the fade-time edit shows the parameter's seconds; otherwise a visible edit's seconds
    // are written as milliseconds. 0x80000000 without the edit, the label or its parameter.
    int32_t syncFadeTime(bool load);
    // True when the page may close.
    bool storeNewScene();
    bool updateSceneText();

    Widget_LineEdit* titleEdit() const { return m_title; }
    Widget_LineEdit* commentEdit() const { return m_comment; }
    Widget_LineEdit* fadeTimeEdit() const { return m_fadeTimeEdit; }
    viewKeyBordWidget_FocusableLabel* fadeTimeLabel() const { return m_fadeTimeLabel; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }
    Widget_SoftKeyboard* numericPad() const { return m_numericPad; }
    bool storeMode() const { return m_storeMode; }
    int32_t bank() const { return m_bank; }

public slots:
    void releasedOnFocusLabel(Widget_FocusableLabel* pLabel);
    void keyPressLineEditChar(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void keyPressFocusableLabel(const Widget_FocusableLabel* pLabel, QKeyEvent* pKeyEvent);
    void releaseButton(UIWidgets::PAButton* pButton);
    void focusInLineEdit(Widget_LineEdit* pLineEdit);
    void changedFocusLabel(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    Widget_LineEdit* addLineEdit(const char* name, const QRect& geometry, int32_t tag);
    // Shows the label in place of the fade-time edit; the label takes a focus the edit had.
    void showFadeTimeLabel();
    // Shows the fade-time edit in place of the label; the edit takes a focus the label had.
    void showFadeTimeEdit();
    void showNumericPad(bool numeric);
    void loadFading(const QVariantMap& properties);
    static void replaceValidator(Widget_LineEdit* box, QRegExpValidator*& validator, int length);

    Widget_LineEdit* m_title = nullptr;
    Widget_LineEdit* m_comment = nullptr;
    Widget_LineEdit* m_fadeTimeEdit = nullptr;
    UIWidgets::PAButton* m_fadingButton = nullptr;
    viewKeyBordWidget_FocusableLabel* m_fadeTimeLabel = nullptr;
    UIWidgets::PAButton* m_jumpButton = nullptr;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    Widget_SoftKeyboard* m_numericPad = nullptr;
    QRegExpValidator* m_titleValidator = nullptr;
    QRegExpValidator* m_commentValidator = nullptr;
    KeyboardPageWiring m_wiring { *this };
    int32_t m_bank = 0;
    QString m_number;
    bool m_storeMode = true;
    MMSFUNC::ListItemHandle m_item;
};

} // namespace ZEPHRA
