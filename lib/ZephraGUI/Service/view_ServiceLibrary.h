#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/ZephraTable.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/util_ItemListRows.h"
#include "ZephraGUI/Service/view_AbstractService.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"
#include "klib/KVariant.h"

#include <QPointer>

#include <map>
#include <vector>

namespace UIWidgets {
class HUIButtonEvent;
class PAButton;
class PALabel;
class PABase;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_ScrollBar;

// "View_ServiceLibrary": the library presets of one bank that fit the selected channel and the
// module the screen was opened from, with category filter, sorting, store, store as, edit,
// recall of the module or the whole channel with its recall filters, copy, cut, paste, delete,
// lock, rating and, in the editor, a file drag of a preset. Each bank remembers its row and
// where it stood on screen. The cells point into the view's own rows and are re-pointed through
// the table whenever the rows change. GUI thread only.
class View_ServiceLibrary : public View_AbstractService, public ItemListRows<LibraryItemCache> {
    Q_OBJECT
public:
    // Builds the view; opens only for a channel that has a library.
    class ViewHolder_ServiceLibrary : public UIWidgets::ViewHolder {
    public:
        using UIWidgets::ViewHolder::ViewHolder;
        bool canOpen(const QVariantMap& properties) override;
        UIWidgets::View* createView(QWidget* parent) override;
    };

    static constexpr int32_t kRowHeight = 46;
    // How far below the top of the list a placed row stands when it is not near the top.
    static constexpr int32_t kPlacementOffset = 92;
    static constexpr int32_t kBankLimit = 1000;
    static constexpr int32_t kRefused = static_cast<int32_t>(0x80000006);

    enum Slot : uint32_t {
        kSelectedChannelSlot = 0,
        kDateFormatSlot = 1,
        kTimeFormatSlot = 2,
        kCurrentUserSlot = 3,
    };
    enum MenuItem : int { kMenuCopy = 0, kMenuCut = 1, kMenuPaste = 2, kMenuDelete = 4 };
    enum ButtonTag : int32_t {
        kRecallModuleTag = 1,
        kRecallChannelTag = 4,
        kStoreAsTag = 13,
        kStoreTag = 14,
        kEditTag = 15,
    };

    View_ServiceLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceLibrary() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventClosed() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool hasContextMenu() const override;
    int32_t setDefaultFocus() override;

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;

    // The operations of the buttons and menu; each checks the user's right for the bank first.
    int32_t recall(bool module);
    int32_t store();
    int32_t storeAs();
    int32_t edit();
    int32_t deleteSelected();
    int32_t paste();
    // Whether the selected row may be cut: right, a stored preset, not locked.
    bool canCut();

    int32_t bank() const { return m_bank; }
    int32_t category() const { return m_category; }
    int32_t libraryType() const { return m_libType; }
    int32_t recallFilterKind() const { return m_recallFilterKind; }
    const QString& destination() const { return m_destination; }
    const ZephraChInfo& channel() const { return m_channel; }
    ZephraTable* table() const { return m_table; }
    LibraryItemCacheList& list() { return m_list; }
    Widget_PopupMenu* categoryPopup() const { return m_categoryPopup; }
    Widget_ChNamePlate* namePlate() const { return m_namePlate; }
    // The recall filter mask of the boxes now on.
    uint32_t recallFilterMask() const;
    // The key remembered for a bank and the row's offset inside the visible part.
    std::pair<KVariant, int32_t> bankMemory(int32_t bank) const;
    // Null for an unknown name or tag.
    UIWidgets::PAButton* button(int32_t tag) const;
    UIWidgets::PAButton* recallFilterBox(int32_t index) const;
    UIWidgets::PALabel* recallFilterLabel(int32_t index) const;
    QString counterText() const;
    QString informationText() const;
    // "CH5", "CH5/6"...: the target a recall names.
    QString targetChannelText();

public slots:
    void changeSeleted();
    void paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintListBackground(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseListHeaderButton(UIWidgets::PAButton* pButton);
    void pressButtonCategory(UIWidgets::PAButton* pButton);
    void selectedCategory(int32_t selectedIndex);
    void releaseButtonBankA(UIWidgets::PAButton* pButton);
    void releaseButtonBankB(UIWidgets::PAButton* pButton);
    void selectedCell(UIWidgets::PAWidget* cell, int32_t index);
    void releaseButton(UIWidgets::PAButton* pButton);
    void delegatePanelButtonPress(UIWidgets::HUIButtonEvent& event, bool& isConsume);
    void toggledLock(UIWidgets::PAButton& button, int32_t index);
    void toggledRating(UIWidgets::PAButton& button, int32_t index);
    void startDragEvent(UIWidgets::PAWidget* cell, int32_t index);
    void menuCopy();
    void menuCut();
    void menuPaste();
    void menuDelete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BankMemory {
        KVariant key;
        int32_t offset = 0;
    };

    void buildChildren();
    void wireChildren();
    int32_t setChannel(const ZephraChInfo& channel);
    void chooseLibraryType(const QString& currentView);
    void storeCategoryOfClass();
    int32_t refreshList();
    int32_t rebuild(int32_t scroll, KVariant key, int32_t offset, bool keepOffset);
    int32_t restore(int32_t scroll, const KVariant& key, int32_t offset, bool keepOffset);
    int32_t rowOf(const KVariant& key) const;
    // The selected row's key and its offset inside the visible part (92 when out of view).
    KVariant selectedKey(int32_t& offset);
    int32_t changeBank(int32_t bank);
    int32_t sortBy(int32_t column);
    void showComment(const KVariant& comment);
    void updateCategoryButton();
    void updateButtons();
    void updateMenuItems();
    void updateBankButtons();
    void updateRecallFilters();
    void repaintAll();
    void refreshKeyboardPage();
    bool permitted(int32_t right) const;
    // Without the right for the bank: "WMID_PERMISSION_DENIED" posted, true.
    bool refused(int32_t right) const;
    bool conflicts(const LibraryItemCache& row) const;
    bool isProtectedOrEmpty(int32_t position, const LibraryItemCache& row) const;
    // The channel's category code for a store: its "Category" label read from the model.
    int32_t channelCategory(int32_t chType);
    QVariantMap bankProperties(const char* mode) const;
    // What the name page and the confirmation need of a preset of a channel.
    QVariantMap presetProperties(
        const char* mode, int32_t chType, int32_t channel, int32_t category, int32_t rating) const;
    static void insertRow(QVariantMap& properties, const LibraryItemCache& row, bool withComment);
    // "WMID_OVERED_MAX" naming the bank.
    void reportFull() const;

    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_storeConfirmation;
    MMSFUNC::MMSAddress m_recallConfirmation;
    ZephraMMSLinkControl m_linkControl;
    LibraryItemCacheList m_list;
    ZephraTable* m_table = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    Widget_ChNamePlate* m_namePlate = nullptr;
    UIWidgets::PAButton* m_categoryButton = nullptr;
    UIWidgets::PAButton* m_bankAButton = nullptr;
    UIWidgets::PAButton* m_bankBButton = nullptr;
    UIWidgets::PALabel* m_counter = nullptr;
    UIWidgets::PALabel* m_information = nullptr;
    UIWidgets::PABase* m_separator = nullptr;
    UIWidgets::PABase* m_recallGroup = nullptr;
    std::vector<UIWidgets::PAButton*> m_headerButtons;
    std::vector<UIWidgets::PAButton*> m_buttons;
    UIWidgets::PAButton* m_filterBoxes[4] = {};
    UIWidgets::PALabel* m_filterLabels[4] = {};
    QPointer<Widget_PopupMenu> m_categoryPopup;
    int32_t m_bank = LibraryItemCacheList::kBankA;
    std::map<int32_t, BankMemory> m_bankMemory;
    int32_t m_category = 0;
    int32_t m_libType = 9;
    int32_t m_recallLibType = 0;
    QString m_destination = QStringLiteral("CH");
    int32_t m_channelClass = 0;
    ZephraChInfo m_channel;
    int32_t m_recallFilterKind = 8;
    bool m_suppressNewRow = false;
};

} // namespace ZEPHRA
