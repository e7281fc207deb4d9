#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Common/ZephraTable.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/util_ItemListRows.h"
#include "ZephraGUI/Service/view_AbstractService.h"
#include "klib/KVariant.h"

#include <map>
#include <utility>
#include <vector>

namespace UIWidgets {
class HUIButtonEvent;
class PAButton;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ScrollBar;

// "View_ServiceScene": the scene memories of one bank with store, recall, edit, copy, cut, paste,
// delete, lock and sorting. The highlighted row follows "/ConsoleSetup/Scene:0/SelectedScene:0"
// and every selection made here is written back to it; each bank remembers its scene and where
// its row stood on screen. Rows come from the view's own cache list; the cells point into its
// rows and are re-pointed through the table whenever the rows change. GUI thread only.
class View_ServiceScene : public View_AbstractService, public ItemListRows<SceneItemCache> {
    Q_OBJECT
public:
    static constexpr int32_t kRowHeight = 46;
    // How far below the top of the list a placed row stands when it is not near the top.
    static constexpr int32_t kPlacementOffset = 92;

    enum Slot : uint32_t {
        kSelectedSceneSlot = 0,
        kLastSceneSlot = 1,
        kDateFormatSlot = 2,
        kTimeFormatSlot = 3,
        kCurrentUserSlot = 4,
    };
    enum MenuItem : int { kMenuCopy = 0, kMenuCut = 1, kMenuPaste = 2, kMenuDelete = 4 };

    View_ServiceScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceScene() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;

    int32_t bank() const { return m_bank; }
    ZephraTable* table() const { return m_table; }
    SceneItemCacheList& list() { return m_list; }
    const KVariant& lastTitle() const { return m_lastTitle; }
    const KVariant& lastComment() const { return m_lastComment; }
    UIWidgets::PALabel* informationLabel() const { return m_information; }
    UIWidgets::PAButton* storeButton() const { return m_storeButton; }
    UIWidgets::PAButton* recallButton() const { return m_recallButton; }
    UIWidgets::PAButton* editButton() const { return m_editButton; }
    // The remembered scene name and viewport offset of a bank.
    std::pair<KVariant, int32_t> bankMemory(int32_t bank) const;

    // Brings the shown rows, the selection and the last scene in line with the model.
    // 0x80000000 without table.
    int32_t resynchronize();

public slots:
    void changeSeleted();
    void paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseListHeaderButton(UIWidgets::PAButton* pButton);
    void releaseButton(UIWidgets::PAButton* pButton);
    void selectedCell(UIWidgets::PAWidget* cell, int32_t index);
    void toggledLock(UIWidgets::PAButton& button, int32_t index);
    void releaseButtonBankA(UIWidgets::PAButton* pButton);
    void releaseButtonBankB(UIWidgets::PAButton* pButton);
    void menuCopy();
    void menuPaste();
    void menuClear();
    void menuCut();
    void delegatePanelButtonPress(UIWidgets::HUIButtonEvent& event, bool& isConsume);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowPosition {
        int32_t top = 0;
        int32_t row = -1;
        KVariant comment;
        double scrollPosition = 0.0;
    };
    struct BankMemory {
        KVariant name;
        int32_t offset = 0;
    };

    void buildChildren();
    void wireChildren();
    void initialState();
    KVariant defaultScene(int32_t bank) const;
    bool findRow(const KVariant& name, RowPosition& position) const;
    int32_t refreshRows();
    int32_t selectedRowOffset() const;
    int32_t placeRow(int32_t viewportOffset, const KVariant& name, double scrollPosition);
    int32_t switchBankQuietly(int32_t bank);
    int32_t changeBank(int32_t bank);
    void readLastScene();
    void markLastScene();
    void showComment(const KVariant& comment);
    void updateCommandButtons();
    void updateMenuItems();
    void updateBankButtons();
    void repaintAll();
    void refreshKeyboardPage();
    void selectScene(const KVariant& name);
    int32_t sortBy(int32_t column);
    int32_t recallSelected();
    bool permitted(int32_t right) const;
    bool isCuttable(const SceneItemCache& item) const;
    bool isPasteable() const;
    // The selected row and its position; -1 and the shared empty row without one.
    SceneItemCache& selectedItem(int32_t& position);

    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_recallConfirmation;
    SceneItemCacheList m_list;
    ZephraTable* m_table = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    int32_t m_bank = SceneItemCacheList::kBankA;
    std::map<int32_t, BankMemory> m_bankMemory;
    KVariant m_lastScene;
    KVariant m_lastTitle;
    KVariant m_lastComment;
    UIWidgets::PAButton* m_storeButton = nullptr;
    UIWidgets::PAButton* m_recallButton = nullptr;
    UIWidgets::PAButton* m_editButton = nullptr;
    UIWidgets::PAButton* m_bankAButton = nullptr;
    UIWidgets::PAButton* m_bankBButton = nullptr;
    UIWidgets::PALabel* m_information = nullptr;
    std::vector<UIWidgets::PAButton*> m_headerButtons;
};

} // namespace ZEPHRA
