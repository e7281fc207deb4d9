#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QPointer>
#include <QRegExpValidator>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_PopupMenu;
class Widget_SoftKeyboard;

// "View_KeyboardLibrary": asks for the title, comment and category of a library preset, then
// stores a new preset ("storeAs"), replaces one ("store") or renames one ("edit"). A failed OK
// keeps the page open with what was typed. One instance serves every opening.
class View_KeyboardLibrary : public View_AbstractIncoming {
    Q_OBJECT
public:
    enum PageMode : int32_t { kStoreAs = 0, kStore = 1, kEdit = 2 };
    // Which codes the category list offers.
    enum CategorySet : int32_t {
        kInputSet = 0,
        kOutputSet = 1,
        kFxBusSet = 2,
        kFxReturnSet = 3,
        kNoSet = 5,
        kNotChosen = 6
    };
    static constexpr int kTitleLength = 16;
    static constexpr int kCommentLength = 32;

    View_KeyboardLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t executeOk() override;
    int32_t executeCancel() override;
    int32_t setDefaultFocus() override;

    // The category codes of the current set, in list order.
    std::vector<int32_t> categoryCodes() const;
    // Null when the set offers no codes.
    Widget_PopupMenu* createCategoryPopup(const UIWidgets::PAButton& button, int32_t current);
    void updateCategoryButton();
    // Closes the page's registration on its layer, posted. 0.
    int32_t closeKeyboard();
    int32_t applyEdit();
    int32_t applyStore();
    int32_t applyStoreAs();

    Widget_LineEdit* titleEdit() const { return m_title; }
    Widget_LineEdit* commentEdit() const { return m_comment; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }
    UIWidgets::PAButton* categoryButton() const { return m_categoryButton; }
    // The category list last opened; null when none.
    Widget_PopupMenu* categoryPopup() const;
    int32_t pageMode() const { return m_mode; }
    int32_t category() const { return m_category; }
    int32_t categorySet() const { return m_categorySet; }

public slots:
    void pressButtonCategory(UIWidgets::PAButton* pButton);
    void selectedCategory(int32_t selectedIndex);
    void keyPressLineEdit(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    Widget_LineEdit* addLineEdit(const char* name, const QRect& geometry, int32_t tag);
    // Negative for a refused channel type.
    static int32_t categorySetOf(int32_t chType);
    void setTexts(const QString& title, const QString& comment);

    Widget_LineEdit* m_title = nullptr;
    Widget_LineEdit* m_comment = nullptr;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    UIWidgets::PAWidget* m_categoryLabel = nullptr;
    UIWidgets::PAButton* m_categoryButton = nullptr;
    QPointer<Widget_PopupMenu> m_categoryPopup;
    QRegExpValidator m_titleValidator;
    QRegExpValidator m_commentValidator;
    KeyboardPageWiring m_wiring { *this };
    int32_t m_bank = 0;
    int32_t m_mode = kStoreAs;
    int32_t m_chType = 0;
    uint32_t m_channel = 0;
    int32_t m_category = 0;
    int32_t m_categorySet = kNotChosen;
    int32_t m_rating = 0;
    MMSFUNC::ListItemHandle m_handle;
};

} // namespace ZEPHRA
