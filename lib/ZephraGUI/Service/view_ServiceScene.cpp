// The scene screen: its layout and wiring, the two banks, the list's rows and sorting, opening,
// refresh and model changes.
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Service/view_ServiceScene_p.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/util_ServiceListLayout.h"
#include "ZephraGUI/Service/widget_SceneListCell.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegExp>

#include <new>

namespace ZEPHRA {

using namespace ServiceScenePage;

namespace {
    using UIWidgets::PAButtonProperty;

    // Tags used in the layout table below. The sortable headers must stay numbered from 9 to 13
    // without a gap, because headerStyle() subtracts the first one. The Information header has 14
    // and takes no part in sorting.
    constexpr int32_t kTableTag = 1;
    constexpr int32_t kBankATag = 6;
    constexpr int32_t kBankBTag = 7;
    constexpr int32_t kInformationTag = 8;
    constexpr int32_t kFirstHeaderTag = 9;
    constexpr int32_t kLastHeaderTag = 13;

    // A path's index is its slot number: the constructor passes it to setParameterName(), so the
    // slot constants used in this class must follow this order.
    const char* const kSlotPaths[] = { "/ConsoleSetup/Scene:0/SelectedScene:0", "/Setup/Scene:0/LastScene:0",
        "/StaticSetup/DateTime:0/DateFormat:0", "/StaticSetup/DateTime:0/TimeFormat:0",
        "/StaticSetup/UserAccount/CurrentUserIndex" };

    // Header tag to sort column and look.
    struct HeaderStyle {
        // The column number the list sorts by. No header has 3, so it is not the same as the
        // index: tag 12 is entry 3 but sorts column 4.
        int32_t column;
        ServiceListLayout::HeaderLook look;
    };
    const HeaderStyle kHeaders[] = {
        { 0, { Qt::AlignRight | Qt::AlignVCenter, 0, nullptr, nullptr, 0, 64 } },
        { 1, { Qt::AlignLeft | Qt::AlignVCenter, 0, nullptr, nullptr, 0, 56 } },
        { 2,
            { Qt::AlignLeft | Qt::AlignVCenter, 0, ":/Service/Scene/scn_title_fadeTime",
                ":/Service/Scene/scn_title_fadeTime_handled", 0, 45 } },
        { 4,
            { Qt::AlignLeft | Qt::AlignVCenter, 0, ":/Service/Scene/scn_title_lock",
                ":/Service/Scene/scn_title_lock_handled", -1, 38 } },
        { 5, { Qt::AlignLeft | Qt::AlignVCenter, 0, nullptr, nullptr, 0, 53 } },
    };

    // Null means the tag is not a sortable header, and callers then do nothing. Tag 11 gives entry
    // 2, the fade time.
    const HeaderStyle* headerStyle(int32_t tag)
    {
        if (tag < kFirstHeaderTag || tag > kLastHeaderTag)
            return nullptr;
        return &kHeaders[tag - kFirstHeaderTag];
    }

    const ZephraWidgetRecord* layoutTable()
    {
        using ServiceListLayout::bankButton;
        using ServiceListLayout::commandButton;
        using ServiceListLayout::headerButton;
        using ServiceListLayout::record;
        static const PAButtonProperty bankA
            = bankButton(":/Service/Scene/scn_bt_bankA_off", ":/Service/Scene/scn_bt_bankA_off_handled",
                ":/Service/Scene/scn_bt_bankA_on", ":/Service/Scene/scn_bt_bankA_on_handled");
        static const PAButtonProperty bankB
            = bankButton(":/Service/Scene/scn_bt_bankB_off", ":/Service/Scene/scn_bt_bankB_off_handled",
                ":/Service/Scene/scn_bt_bankB_on", ":/Service/Scene/scn_bt_bankB_on_handled");
        static const PAButtonProperty number = headerButton("No.    ");
        static const PAButtonProperty titleHeader = headerButton("  Title");
        static const PAButtonProperty empty = headerButton(nullptr);
        static const PAButtonProperty date = headerButton("  Date");
        static const PAButtonProperty information = headerButton("Information");
        static const PAButtonProperty store = commandButton("Store", ":/Common/Icon/icon_store");
        static const PAButtonProperty recall = commandButton("Recall", ":/Common/Icon/icon_recall");
        static const PAButtonProperty edit = commandButton("Edit", ":/Common/Icon/icon_edit");
        static const UIWidgets::PABaseProperty listBase { KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty comment { false, 6, "#dadada",
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, nullptr, KVariant(), 0, nullptr };
        static const UIWidgets::PALabelProperty panel { false, 6, "#dadada", 0x84, nullptr, KVariant(),
            UIWidgets::BackgroundNone, nullptr };
        using F = ZephraWidgetFactory;
        // wireChildren() looks for the list area and the scroll bar by name, so renaming those two
        // breaks the wiring. The untagged label is the backdrop of the information column; the
        // comment label follows it and covers its lower part, both ending at y 358. Fade time and
        // lock share the block without a caption because kHeaders gives them images.
        static const ZephraWidgetRecord table[] = {
            record(F::TypeButton, "BankA", kBankATag, QRect(278, 11, 122, 45), true, &bankA),
            record(F::TypeButton, "BankB", kBankBTag, QRect(400, 11, 122, 45), true, &bankB),
            record(F::TypeButton, "ButtonListHeaderNo", 9, QRect(41, 89, 82, 38), true, &number),
            record(F::TypeButton, "ButtonListHeaderTitle", 10, QRect(124, 89, 272, 38), true, &titleHeader),
            record(F::TypeButton, "ButtonListHeaderFadeTime", 11, QRect(397, 89, 59, 38), true, &empty),
            record(F::TypeButton, "ButtonListHeaderLock", 12, QRect(457, 89, 54, 38), true, &empty),
            record(F::TypeButton, "ButtonListHeaderTimeStamp", 13, QRect(512, 89, 124, 38), true, &date),
            record(F::TypeButton, "ButtonListHeaderInformation", 14, QRect(646, 89, 130, 38), false, &information),
            record(F::TypeBase, "BaseSceneList", kTableTag, QRect(41, 128, 576, 230), true, &listBase),
            record(F::ConsoleScrollBar, "ScrollBarVertical", 2, QRect(620, 128, 23, 230), true, &ServiceListLayout::scrollBar()),
            record(F::TypeLabel, nullptr, 0, QRect(646, 128, 130, 230), false, &panel),
            record(F::TypeLabel, "Infomation", kInformationTag, QRect(646, 157, 130, 201), false, &comment),
            record(F::TypeButton, "BaseButtonStore", kStoreTag, QRect(31, 371, 142, 42), true, &store),
            record(F::TypeButton, "BaseButtonRecall", kRecallTag, QRect(329, 371, 142, 42), true, &recall),
            record(F::TypeButton, "BaseButtonEdit", kEditTag, QRect(659, 371, 120, 42), true, &edit),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // The patterns are not anchored, so the letter with two digits counts anywhere in the text:
    // A07 belongs to A, and a text with both A07 and B07 belongs to both. Any letter other than
    // 'A' tests for bank B.
    bool belongsTo(const KVariant& name, char letter)
    {
        static const QRegExp bankA(QStringLiteral("A\\d{2}"));
        static const QRegExp bankB(QStringLiteral("B\\d{2}"));
        return (letter == 'A' ? bankA : bankB).indexIn(text(name)) >= 0;
    }

    bool belongsToBank(const KVariant& name, int32_t bank)
    {
        return belongsTo(name, bank == SceneItemCacheList::kBankB ? 'B' : 'A');
    }
} // namespace

// The ItemListRows base is built before the member m_list, so it may keep the reference but must
// not use the list in its own constructor.
View_ServiceScene::View_ServiceScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
    , ItemListRows<SceneItemCache>(m_list, kRowHeight)
    , m_recallConfirmation(&m_fields, 15, nullptr, "Preference/Confirmation/Recall")
    , m_list(SceneItemCacheList::kRowCount, ItemCacheListBase::kDateMonthDayYear, 0)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_ServiceScene"));
    // The order of these steps matters: wireChildren() needs the built widgets and sizes the table
    // by the list, and initialState() reads the slots that the loop names.
    buildChildren();
    m_list.setBank(m_bank);
    m_list.setSortKey(SceneItemCacheList::kColumnName, false);
    wireChildren();
    for (uint32_t slot = 0; slot < sizeof kSlotPaths / sizeof kSlotPaths[0]; ++slot)
        setParameterName(QString::fromLatin1(kSlotPaths[slot]), slot, false);
    initialState();
    static const ServiceListLayout::EditMenu menu = ServiceListLayout::editMenu(SLOT(menuClear()));
    m_menu.addItems(this, menu.data());
    setServiceTab(1);
}

// Left to the QWidget base, the table would be deleted after the members, and m_list would already
// be gone. Deleting it here also takes it out of its parent, so it isn't deleted twice.
View_ServiceScene::~View_ServiceScene()
{
    // The cells point into the list; they go before it does.
    delete m_table;
    m_table = nullptr;
}

void View_ServiceScene::buildChildren()
{
    ZephraWidgetFactory factory;
    // A failure is reported but not passed on. The methods below therefore test their widget
    // pointers before use.
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
}

// Sorts the built widgets into members by tag and connects their signals. Labels and other widgets
// that are not buttons are handled first, so the later branches can rely on button being set.
void View_ServiceScene::wireChildren()
{
    // findChildren() returns a finished list, so the table and cells created inside the loop are
    // not visited by it.
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>()) {
        const int32_t tag = widget->tag();
        auto* button = qobject_cast<UIWidgets::PAButton*>(widget);
        if (tag == kTableTag && m_table == nullptr && button == nullptr
            && widget->objectName() == QLatin1String("BaseSceneList")) {
            // The table becomes a child of the placeholder widget and fills it, hence rect() and
            // not geometry(). Passing this makes the view the one that supplies the cells, through
            // createCell() and updateCell().
            m_table = new ZephraTable(widget, UIWidgets::PAScrollArea::kVertical, m_list.rowCount(), this);
            m_table->setGeometry(widget->rect());
            connect(m_table, &UIWidgets::PATable::changeSelected, this, &View_ServiceScene::changeSeleted);
            connect(
                m_table, &ZephraTable::delegatePanelButtonPress, this, &View_ServiceScene::delegatePanelButtonPress);
            m_table->installEventFilter(this);
        } else if (button == nullptr) {
            if (tag == kInformationTag)
                m_information = qobject_cast<UIWidgets::PALabel*>(widget);
        } else if (tag == kStoreTag || tag == kRecallTag || tag == kEditTag) {
            (tag == kStoreTag ? m_storeButton : tag == kRecallTag ? m_recallButton : m_editButton) = button;
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceScene::releaseButton);
        } else if (tag == kBankATag) {
            m_bankAButton = button;
            // Queued, so changeBank() runs after the button has finished its own release handling
            // and can then set the button's state and rebuild the rows.
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceScene::releaseButtonBankA,
                Qt::QueuedConnection);
        } else if (tag == kBankBTag) {
            m_bankBButton = button;
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceScene::releaseButtonBankB,
                Qt::QueuedConnection);
        } else if (tag >= kFirstHeaderTag && tag <= kLastHeaderTag) {
            // This one must stay a direct call: the slot answers through the returnConsumed
            // reference while the button is painting.
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceScene::paintListHeaderButton);
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceScene::releaseListHeaderButton,
                Qt::QueuedConnection);
            m_headerButtons.push_back(button);
            button->installEventFilter(this);
        }
    }
    ZephraGUIUtil::createBackgroundPanel(this, QRect(41, 126, 575, 10), ":/Service/Scene/scn_list_shade_top");
    // The panels are created after the buttons and would lie above them. The title background
    // spans the header row, so it is lowered behind the headers; the shades stay on top.
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 87, 800, 41), ":/Service/Scene/scn_title_bg")->lower();
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 87, 800, 9), ":/Service/Scene/scn_title_shade_top");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 337, 800, 23), ":/Service/Scene/scn_title_shade_btm");
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBarVertical"));
    // Both are needed: without a table the scroll bar has nothing to move.
    if (m_scrollBar != nullptr && m_table != nullptr) {
        m_scrollBar->setBuddy(m_table);
        m_scrollBar->installEventFilter(this);
    }
}

std::pair<KVariant, int32_t> View_ServiceScene::bankMemory(int32_t bank) const
{
    // find() and not operator[], which would insert an entry and isn't allowed on a const map. An
    // unknown bank gives an invalid name and offset 0.
    const auto found = m_bankMemory.find(bank);
    if (found == m_bankMemory.end())
        return { KVariant(), 0 };
    return { found->second.name, found->second.offset };
}

// Takes the first candidate that lies in the bank: the selected scene, the remembered one, the
// last scene, and at the end the bank's first key. With B05 selected and A12 remembered for bank
// A, asking for A gives A12 and asking for B gives B05.
KVariant View_ServiceScene::defaultScene(int32_t bank) const
{
    const KVariant selected = parameterValue(kSelectedSceneSlot);
    if (modelData(kSelectedSceneSlot) != nullptr && belongsToBank(selected, bank))
        return selected;
    const auto memory = m_bankMemory.find(bank);
    if (memory != m_bankMemory.end() && belongsToBank(memory->second.name, bank))
        return memory->second.name;
    if (modelData(kLastSceneSlot) != nullptr && belongsToBank(m_lastScene, bank))
        return m_lastScene;
    return makeSceneItemKey(bank, 0);
}

void View_ServiceScene::initialState()
{
    for (int32_t bank : { SceneItemCacheList::kBankA, SceneItemCacheList::kBankB })
        m_bankMemory[bank] = BankMemory { defaultScene(bank), 0 };
    readLastScene();
    if (modelData(kSelectedSceneSlot) != nullptr) {
        const KVariant selected = parameterValue(kSelectedSceneSlot);
        // Bank B needs a clear match. A name that fits both patterns or neither one opens bank A.
        m_bank = belongsTo(selected, 'B') && !belongsTo(selected, 'A') ? SceneItemCacheList::kBankB
                                                                       : SceneItemCacheList::kBankA;
    }
    m_list.setBank(m_bank);
    refreshRows();
    BankMemory& memory = m_bankMemory[m_bank];
    RowPosition position;
    if (m_table != nullptr && findRow(memory.name, position)) {
        m_table->select(position.row, false);
        // A row far enough down is placed kPlacementOffset below the top edge, so that rows before
        // it remain visible; a nearer one goes to the top edge itself. memory.offset keeps the
        // distance from the edge, not the scroll position.
        const bool deep = position.top >= kPlacementOffset;
        m_table->setOffsetValue(deep ? position.top - kPlacementOffset : position.top);
        memory.offset = deep ? kPlacementOffset : 0;
    } else if (m_table != nullptr) {
        m_table->setOffsetValue(0);
    }
    // Written even if no row was found, so that the model names the same scene as the bank's
    // memory.
    setParameterValue(memory.name, kSelectedSceneSlot);
}

// Searches the rows of the loaded bank alone, so a scene of the other bank is reported as not
// found. On failure position is left as it was; an invalid name never matches.
bool View_ServiceScene::findRow(const KVariant& name, RowPosition& position) const
{
    if (!name.isValid())
        return false;
    for (int32_t row = 0; row < m_list.rowCount(); ++row) {
        const SceneItemCache& item = m_list.row(row);
        if (item.sceneKey != name)
            continue;
        position.top = row * kRowHeight;
        position.row = row;
        position.comment = item.comment;
        // The text scroll position lives in the cell, not in the list, so it is read here before a
        // refresh can lose it. Without a cell for the row it is 0.
        const auto* cell = m_table != nullptr ? qobject_cast<Widget_SceneListCell*>(m_table->cell(row)) : nullptr;
        position.scrollPosition = cell != nullptr ? cell->textScrollPosition() : 0.0;
        return true;
    }
    return false;
}

// The order is fixed: fetch, then sort, then hand the rows to the table. The row indexes may
// change here, so callers note and deselect the old row first and look it up again afterwards.
int32_t View_ServiceScene::refreshRows()
{
    MMSFUNC::ListItemHandle newItem;
    m_list.refresh(newItem, m_lastScene.getString());
    m_list.sort();
    // Re-points every cell at the new rows before anything paints.
    if (m_table != nullptr)
        m_table->setCellCount(m_list.rowCount());
    return UIWidgets::kResultOk;
}

SceneItemCache& View_ServiceScene::selectedItem(int32_t& position)
{
    return m_list.selectedItem(position);
}

// Distance of the selected row from the top edge of the visible part, kept when a bank is left. A
// row at 300 with the table scrolled to 230 gives 70; a row at 100 is above the edge and gives 0.
// A row below the visible part gives a large number, which changeBank() replaces.
int32_t View_ServiceScene::selectedRowOffset() const
{
    if (m_table == nullptr)
        return 0;
    int32_t position = -1;
    const KVariant name = const_cast<SceneItemCacheList&>(m_list).selectedItem(position).sceneKey;
    if (!name.isValid())
        return 0;
    RowPosition row;
    findRow(name, row);
    if (row.top < m_table->offsetValue())
        return 0;
    return row.top - m_table->offsetValue();
}

// Scrolls so that the named row stands viewportOffset below the top edge, then selects it and
// shows its comment. If the row isn't found, nothing is changed.
int32_t View_ServiceScene::placeRow(int32_t viewportOffset, const KVariant& name, double scrollPosition)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    RowPosition position;
    if (!findRow(name, position))
        return UIWidgets::kResultFailed;
    // Between 0 and height minus one row the whole row is visible. Outside that range the old
    // place is of no use and the standard one is taken.
    if (viewportOffset < 0 || viewportOffset > m_table->height() - kRowHeight)
        viewportOffset = kPlacementOffset;
    m_table->setOffsetValue(position.top - viewportOffset);
    m_table->select(position.row, false);
    if (scrollPosition != 0.0) {
        if (auto* cell = qobject_cast<Widget_SceneListCell*>(m_table->cell(position.row)))
            cell->setTextScrollPosition(scrollPosition);
    }
    showComment(position.comment);
    return UIWidgets::kResultOk;
}

// Changes the rows and m_bank but leaves the selected scene, scroll position, buttons and painting
// to the caller. The offset is saved first, because selectedRowOffset() reads the rows of the bank
// being left.
int32_t View_ServiceScene::switchBankQuietly(int32_t bank)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_bankMemory[m_bank].offset = selectedRowOffset();
    m_list.setBank(bank);
    refreshRows();
    m_bank = bank;
    return UIWidgets::kResultOk;
}

// The switch a user makes with the bank buttons. Unlike switchBankQuietly() it also selects the
// scene remembered for the new bank and brings its row back to its former place.
int32_t View_ServiceScene::changeBank(int32_t bank)
{
    if (bank == m_bank)
        return UIWidgets::kResultOk;
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_bankMemory[m_bank].offset = selectedRowOffset();
    // A copy, because modelValueChanged() edits m_bankMemory and may answer the write on the next
    // line.
    const BankMemory memory = m_bankMemory[bank];
    setParameterValue(memory.name, kSelectedSceneSlot);
    m_list.setBank(bank);
    refreshRows();
    RowPosition position;
    if (findRow(memory.name, position)) {
        // An offset that would put the row outside the visible part becomes kPlacementOffset. A
        // row at 500 with a usable offset of 60 scrolls the table to 440; a row at 40 can't stand
        // 60 below the edge, so the table scrolls to 40.
        const int32_t offset = memory.offset > m_table->height() - kRowHeight ? kPlacementOffset : memory.offset;
        m_table->setOffsetValue(offset <= position.top ? position.top - offset : position.top);
    } else {
        m_table->setOffsetValue(0);
    }
    // Set before the buttons are updated, since updateBankButtons() lights the one that matches
    // m_bank.
    m_bank = bank;
    updateBankButtons();
    repaintAll();
    return UIWidgets::kResultOk;
}

void View_ServiceScene::readLastScene()
{
    if (modelData(kLastSceneSlot) == nullptr)
        return;
    m_lastScene = parameterValue(kLastSceneSlot);
    // Cleared first, so that a lookup that finds nothing doesn't leave the title and comment of
    // the previous scene.
    m_lastTitle = KVariant();
    m_lastComment = KVariant();
    getSceneItemInfo(m_lastScene, m_lastTitle, m_lastComment);
}

void View_ServiceScene::markLastScene()
{
    // If the last scene is in the other bank no row is marked. It gets its mark when that bank is
    // synchronized.
    RowPosition position;
    if (findRow(m_lastScene, position))
        m_list.markItem(position.row);
}

// Callers pass an empty variant when no row matches, so that the comment of an earlier scene
// doesn't stay on screen.
void View_ServiceScene::showComment(const KVariant& comment)
{
    if (m_information != nullptr)
        m_information->setText(text(comment));
}

// Brings rows, bank, selection and comment in line with the model. If the selected scene differs
// from the one remembered, the view moves to it, changing the bank if needed; otherwise the rows
// are reloaded and the selected row keeps its place on screen.
int32_t View_ServiceScene::resynchronize()
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    readLastScene();
    BankMemory& memory = m_bankMemory[m_bank];
    KVariant candidate = memory.name;
    if (modelData(kSelectedSceneSlot) != nullptr)
        candidate = parameterValue(kSelectedSceneSlot);
    if (modelData(kDateFormatSlot) != nullptr)
        m_list.setDateFormat(parameterInt(kDateFormatSlot));
    if (modelData(kTimeFormatSlot) != nullptr)
        m_list.setTimeFormat(parameterInt(kTimeFormatSlot));

    if (candidate != memory.name) {
        RowPosition position;
        if (findRow(candidate, position))
            m_table->deselect(position.row);
        // A name that fits neither bank leaves the bank as it is. A is tested first, so a name
        // that fits both goes to A, as in initialState().
        int32_t bank = m_bank;
        if (belongsTo(candidate, 'A'))
            bank = SceneItemCacheList::kBankA;
        else if (belongsTo(candidate, 'B'))
            bank = SceneItemCacheList::kBankB;
        if (bank != m_bank)
            switchBankQuietly(bank);
        else
            refreshRows();
        if (!findRow(candidate, position)) {
            showComment(KVariant());
            m_table->setOffsetValue(0);
        } else {
            m_table->select(position.row, false);
            showComment(position.comment);
            m_table->setOffsetValue(position.top < kPlacementOffset ? position.top : position.top - kPlacementOffset);
        }
        // Looked up again and not written through memory, which still refers to the bank that was
        // shown before the switch.
        m_bankMemory[m_bank].name = candidate;
    } else {
        RowPosition position;
        const bool found = findRow(candidate, position);
        // This has two meanings: the scroll position if the row isn't found, and the row's
        // distance from the top edge if it is. A row at 460 with the table at 400 gives 60; if
        // sorting moves the row to 920, placeRow() scrolls to 860.
        int32_t viewportOffset = m_table->offsetValue();
        if (found) {
            // Deselected while its old index still holds, because the refresh can move the scene
            // to another row.
            m_table->deselect(position.row);
            viewportOffset = position.top - m_table->offsetValue();
        }
        refreshRows();
        if (!found) {
            m_table->setOffsetValue(viewportOffset);
            showComment(KVariant());
        } else {
            placeRow(viewportOffset, candidate, position.scrollPosition);
        }
    }
    // Comes after both branches have refreshed the rows, since the mark is set by row index.
    markLastScene();
    return UIWidgets::kResultOk;
}

// Store needs a selected row that may be edited, even an empty one. Recall needs a stored scene
// but no edit right, and Edit needs both. position is tested along with the item, because it stays
// negative when nothing is selected.
void View_ServiceScene::updateCommandButtons()
{
    int32_t position = -1;
    const SceneItemCache& item = selectedItem(position);
    const bool stored = position >= 0 && item.handle.isValid();
    if (m_storeButton != nullptr)
        m_storeButton->setEnabled(position >= 0 && editable(item));
    if (m_recallButton != nullptr)
        m_recallButton->setEnabled(stored);
    if (m_editButton != nullptr)
        m_editButton->setEnabled(stored && editable(item));
}

// The bank is passed along, so a right can differ between bank A and bank B, and the answer can
// change with m_bank.
bool View_ServiceScene::permitted(int32_t right) const
{
    return ZephraUserLevelFacade().isPermitted(right, m_bank);
}

void View_ServiceScene::updateBankButtons()
{
    if (m_bankAButton != nullptr)
        m_bankAButton->setState(m_bank == SceneItemCacheList::kBankA ? 1 : 0, false);
    if (m_bankBButton != nullptr)
        m_bankBButton->setState(m_bank == SceneItemCacheList::kBankB ? 1 : 0, false);
}

void View_ServiceScene::repaintAll()
{
    update();
    if (m_table != nullptr)
        m_table->updateVisibleCells();
}

void View_ServiceScene::refreshKeyboardPage()
{
    guiSystem().refreshView(QStringLiteral("View_KeyboardScene"), true);
}

int32_t View_ServiceScene::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    switch (slot) {
    case kSelectedSceneSlot:
        if (m_table != nullptr) {
            const KVariant name = parameterValue(kSelectedSceneSlot);
            RowPosition position;
            // The scene may belong to the other bank. The bank is not switched here and its
            // remembered name stays, so the next resynchronize() still sees the difference and
            // follows it.
            if (!findRow(name, position)) {
                showComment(KVariant());
            } else {
                // Passing the row's present distance from the edge keeps the list still while the
                // selection moves. A row out of view gives a distance out of range, and placeRow()
                // then brings it in.
                placeRow(position.top - m_table->offsetValue(), name, position.scrollPosition);
                m_bankMemory[m_bank].name = name;
            }
            updateCommandButtons();
            updateMenuItems();
            updateBankButtons();
            repaintAll();
        }
        break;
    case kLastSceneSlot:
        readLastScene();
        markLastScene();
        repaintAll();
        break;
    case kDateFormatSlot:
    case kTimeFormatSlot:
        resynchronize();
        repaintAll();
        break;
    case kCurrentUserSlot:
        updateMenuItems();
        break;
    default:
        break;
    }
    // Done for each slot, also for those not handled above, and before the base class gets the
    // change.
    refreshKeyboardPage();
    return View_AbstractService::modelValueChanged(slot, modelData);
}

int32_t View_ServiceScene::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    int32_t result = View_AbstractService::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // The property that bookmarkProperties() writes. Without it, or if it can't be read as a
    // number, the view opens with the bank it has.
    const QVariant requested = properties.value(QStringLiteral("_Bank"));
    if (!requested.isValid())
        return result;
    bool ok = false;
    // The value may come as the enum or as something convertible to int. toInt() sets ok in the
    // second case alone, so the enum case sets it separately below. 1 means bank B, any other
    // number bank A.
    const int number = requested.userType() == qMetaTypeId<SceneItemCacheList::Bank>()
        ? static_cast<int>(requested.value<SceneItemCacheList::Bank>())
        : requested.toInt(&ok);
    if (requested.userType() == qMetaTypeId<SceneItemCacheList::Bank>())
        ok = true;
    if (!ok)
        return result;
    const int32_t bank = number == 1 ? SceneItemCacheList::kBankB : SceneItemCacheList::kBankA;
    if (bank == m_bank)
        return result;
    // Brings the present bank up to date before it is left, so that its remembered name and offset
    // are current.
    resynchronize();
    // The code is negative as int32_t, -2147483642. result is zero or more at this point, so with
    // 0 the sum is the code itself and callers see a failure.
    if (switchBankQuietly(bank) < 0)
        result += static_cast<int32_t>(0x80000006);
    // A selected scene of the other bank doesn't qualify in defaultScene(), so this falls back to
    // the scene remembered for the new bank.
    setParameterValue(defaultScene(bank), kSelectedSceneSlot);
    return result;
}

int32_t View_ServiceScene::eventRefresh()
{
    const int32_t result = View_AbstractService::eventRefresh();
    // Must come before the updates below, which read the selected row and m_bank.
    resynchronize();
    updateCommandButtons();
    updateMenuItems();
    updateBankButtons();
    repaintAll();
    refreshKeyboardPage();
    return result;
}

int32_t View_ServiceScene::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractService::eventNotify(properties);
    const QString type = properties.value(QStringLiteral("_NotificationType")).toString();
    if (type == QLatin1String("_Recalled")) {
        // The recalled scene becomes the selected one, so that resynchronize() moves to it, into
        // the other bank if need be.
        if (modelData(kLastSceneSlot) != nullptr)
            setParameterValue(parameterValue(kLastSceneSlot), kSelectedSceneSlot);
        resynchronize();
        updateCommandButtons();
        updateMenuItems();
        updateBankButtons();
        repaintAll();
    } else {
        ServiceListLayout::runEditCommand(*this, properties);
    }
    return result;
}

bool View_ServiceScene::hasContextMenu() const
{
    return true;
}

int32_t View_ServiceScene::title(QString& text) const
{
    text = m_bank == SceneItemCacheList::kBankB ? QStringLiteral("SCENE BANK B") : QStringLiteral("SCENE BANK A");
    return UIWidgets::kResultOk;
}

int32_t View_ServiceScene::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_Bank"), static_cast<int>(m_bank));
    return UIWidgets::kResultOk;
}

int32_t View_ServiceScene::setDefaultFocus()
{
    if (!isTopView() || m_table == nullptr)
        return UIWidgets::kResultFailed;
    // Focus goes to the table, not the view, and only while this view is on top, so that a covered
    // view doesn't take it.
    m_table->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

UIWidgets::PATableCell* View_ServiceScene::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    if (index < 0 || index >= m_list.rowCount())
        return nullptr;
    // The cell gets a pointer to the row inside m_list, so it must be given a new one whenever the
    // rows are rebuilt; refreshRows() and sortBy() see to that with setCellCount(). An allocation
    // failure gives a null cell and no exception.
    auto* cell = new (std::nothrow) Widget_SceneListCell(parent, index, &m_list.row(index));
    if (cell == nullptr)
        return nullptr;
    connect(cell, &Widget_SceneListCell::pressed, this, &View_ServiceScene::selectedCell);
    connect(cell, &Widget_SceneListCell::toggledLock, this, &View_ServiceScene::toggledLock);
    return cell;
}

// An index past the rows clears the cell's item, so that it doesn't hold on to a row it no longer
// shows.
void View_ServiceScene::updateCell(UIWidgets::PATable*, int32_t index, UIWidgets::PATableCell* cell)
{
    if (auto* sceneCell = qobject_cast<Widget_SceneListCell*>(cell))
        sceneCell->setItem(index, index >= 0 && index < m_list.rowCount() ? &m_list.row(index) : nullptr);
}

// Only writes the new name to the model. Comment, buttons and bank memory are brought up to date
// in modelValueChanged() for that slot.
void View_ServiceScene::changeSeleted()
{
    int32_t position = -1;
    const KVariant name = selectedItem(position).sceneKey;
    if (name.isValid())
        setParameterValue(name, kSelectedSceneSlot);
}

void View_ServiceScene::selectedCell(UIWidgets::PAWidget*, int32_t index)
{
    selectPressedRow(m_table, index);
}

// Reorders the rows already loaded without fetching them again, and keeps the selected row at its
// place on screen in the same way as resynchronize().
int32_t View_ServiceScene::sortBy(int32_t column)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    const KVariant name = m_bankMemory[m_bank].name;
    RowPosition position;
    const bool found = findRow(name, position);
    int32_t viewportOffset = m_table->offsetValue();
    if (found) {
        viewportOffset = position.top - m_table->offsetValue();
        m_table->deselect(position.row);
    }
    // The same column again reverses the direction, a new column starts ascending. With column 1
    // ascending, a press on 1 gives descending, and a press on 4 after that gives ascending.
    const bool descending = column == m_list.sortColumn() ? !m_list.sortDescending() : false;
    m_list.setSortKey(column, descending);
    m_list.sort();
    // The count is unchanged, but the call makes the cells take the rows in their new order. It
    // must follow the sort and come before placeRow(), which looks for cells by row.
    m_table->setCellCount(m_list.rowCount());
    if (!found)
        m_table->setOffsetValue(viewportOffset);
    else
        placeRow(viewportOffset, name, position.scrollPosition);
    updateCommandButtons();
    updateMenuItems();
    repaintAll();
    return UIWidgets::kResultOk;
}

void View_ServiceScene::releaseListHeaderButton(UIWidgets::PAButton* pButton)
{
    const HeaderStyle* style = pButton != nullptr ? headerStyle(pButton->tag()) : nullptr;
    if (style != nullptr)
        sortBy(style->column);
}

void View_ServiceScene::paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    const HeaderStyle* style = headerStyle(widget.tag());
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Tells the button whether its header was drawn here. For a tag without a style nothing is
    // drawn and the answer is false.
    returnConsumed = style != nullptr && button != nullptr;
    if (returnConsumed)
        ServiceListLayout::paintHeader(
            *button, style->look, style->column == m_list.sortColumn(), m_list.sortDescending());
}

void View_ServiceScene::releaseButtonBankA(UIWidgets::PAButton*)
{
    changeBank(SceneItemCacheList::kBankA);
}

void View_ServiceScene::releaseButtonBankB(UIWidgets::PAButton*)
{
    changeBank(SceneItemCacheList::kBankB);
}

// The view filters itself, the table, the headers and the scroll bar. A press on one of them gives
// the focus to the table, so that it isn't left on a header or the scroll bar. The press is not
// swallowed here but goes on to the base class.
bool View_ServiceScene::eventFilter(QObject* watched, QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_table != nullptr)
        m_table->setFocus(Qt::OtherFocusReason);
    return View_AbstractService::eventFilter(watched, event);
}

} // namespace ZEPHRA
