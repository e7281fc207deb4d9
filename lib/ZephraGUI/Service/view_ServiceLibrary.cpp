// The library screen: its holder, layout and wiring, the channel and library type, opening,
// refresh and model changes.
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceLibrary_p.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/LibraryViewRules.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/util_ServiceListLayout.h"
#include "ZephraGUI/Service/widget_LibraryListCell.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QEvent>

#include <new>

namespace ZEPHRA {

using namespace ServiceLibraryPage;

namespace {
    using UIWidgets::PAButtonProperty;

    // Tags tie the records of layoutTable() to the branches of wireChildren(). Changing one here
    // moves both, but the filter tags are also written as plain numbers in the table and must be
    // kept in step.
    constexpr int32_t kBankATag = 16;
    constexpr int32_t kBankBTag = 17;
    constexpr int32_t kCategoryTag = 18;
    constexpr int32_t kCounterTag = 32;
    constexpr int32_t kListTag = 33;
    constexpr int32_t kInformationTag = 31;
    constexpr int kCommentAlignment = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Used by showComment() when a single word does not fit the width of the panel.
    constexpr int kCommentAlignmentAnywhere = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    constexpr int32_t kSeparatorTag = 2;
    constexpr int32_t kRecallGroupTag = 3;
    // Box and label of the same filter share an index: tags 5 to 8 are boxes 0 to 3, and tags 9 to
    // 12 are their labels.
    constexpr int32_t kFirstFilterBoxTag = 5;
    constexpr int32_t kFirstFilterLabelTag = 9;
    // The class of a channel kind that has no library; setChannel() refuses it.
    constexpr int32_t kNoClass = 6;

    // The position in the array is the slot number: the constructor binds entry i to slot i, and
    // canOpen() takes its path from here too.
    const char* const kSlotPaths[] = { "/ConsoleSetup/Common:0/SelectedCH:0", "/StaticSetup/DateTime:0/DateFormat:0",
        "/StaticSetup/DateTime:0/TimeFormat:0", "/StaticSetup/UserAccount/CurrentUserIndex" };
    // Indexed by channel class. Under these names the view info remembers the category last chosen
    // for a class.
    const char* const kClassProperties[] = { "_InputCh", "_OutputCh", "_FxCh", "_FXRtnCh", "_GroupCh" };

    KVariant zero()
    {
        return KVariant(int32_t { 0 });
    }

    // Everything is a function-local static, built on the first call. The records hold pointers to
    // the properties above them, so those must live as long as the table.
    const ZephraWidgetRecord* layoutTable()
    {
        using ServiceListLayout::bankButton;
        using ServiceListLayout::commandButton;
        using ServiceListLayout::headerButton;
        using ServiceListLayout::record;
        static const PAButtonProperty bankA
            = bankButton(":/Service/Library/lib_bt_bankA_off", ":/Service/Library/lib_bt_bankA_off_handled",
                ":/Service/Library/lib_bt_bankA_on", ":/Service/Library/lib_bt_bankA_on_handled");
        static const PAButtonProperty bankB
            = bankButton(":/Service/Library/lib_bt_bankB_off", ":/Service/Library/lib_bt_bankB_off_handled",
                ":/Service/Library/lib_bt_bankB_on", ":/Service/Library/lib_bt_bankB_on_handled");
        // Two states for the values 0 and 1, each with a normal and a handled image.
        static const PAButtonProperty checkBox
            = PAButtonProperty { 0, true, nullptr, 0x84, 2,
                  { { zero(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                        ":/Common/Button/bt_checkbox_off", ":/Common/Button/bt_checkbox_off_handled" },
                      { KVariant(int32_t { 1 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                          ":/Common/Button/bt_checkbox_on", ":/Common/Button/bt_checkbox_on_handled" } },
                  0 };
        static const PAButtonProperty category = PAButtonProperty { 2, false, nullptr, 0x81, 1,
            { { zero(), 12, "#dadada", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Service/Library/lib_pulldown_bt", ":/Service/Library/lib_pulldown_bt" },
                {} },
            0 };
        static const PAButtonProperty titleHeader = headerButton("Title");
        static const PAButtonProperty empty = headerButton(nullptr);
        static const PAButtonProperty date = headerButton("Date");
        static const PAButtonProperty rating = headerButton("Rating");
        static const PAButtonProperty information = headerButton("Information");
        static const PAButtonProperty storeAs = commandButton("Store As", nullptr);
        static const PAButtonProperty store = commandButton("Store", nullptr);
        static const PAButtonProperty edit = commandButton("Edit", ":/Common/Icon/icon_edit");
        static const PAButtonProperty recallModule = commandButton("Recall Gate", nullptr);
        static const PAButtonProperty recallChannel = commandButton("Recall CH", nullptr);
        static const UIWidgets::PABaseProperty listBase { KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PABaseProperty line { KVariant("#505050", 7), UIWidgets::BackgroundColour, "#505050" };
        static const UIWidgets::PABaseProperty frame { KVariant("#1a1a1a", 7), UIWidgets::BackgroundColour,
            "#1a1a1a" };
        static const UIWidgets::PALabelProperty counter { false, 6, "#dadada", Qt::AlignRight | Qt::AlignVCenter,
            nullptr, KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty commentTitle { false, 6, "#bebebe", Qt::AlignLeft | Qt::AlignVCenter,
            "Comment", KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty comment { false, 6, "#FFFFFF", kCommentAlignment, nullptr, KVariant(),
            UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty filterLabel { false, 2, "#dadada", Qt::AlignLeft | Qt::AlignVCenter,
            nullptr, KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const Widget_ChNamePlateProperty plate { 0, 0, Widget_ChNamePlate::Normal, 0, 0, 0,
            ":/Common/ChNamePlate/cnp_normal", 0 };
        using F = ZephraWidgetFactory;
        // Several filter boxes share an object name, so code that needs a certain box must go by
        // its tag. An empty record marks the end of the table.
        static const ZephraWidgetRecord table[] = {
            record(F::TypeButton, "BankA", kBankATag, QRect(278, 11, 122, 45), true, &bankA),
            record(F::TypeButton, "BankB", kBankBTag, QRect(400, 11, 122, 45), true, &bankB),
            record(F::TypeButton, "ButtonGategory", kCategoryTag, QRect(132, 47, 142, 42), true, &category),
            record(F::TypeLabel, "LabelLibraryNumber", kCounterTag, QRect(626, 63, 130, 24), false, &counter),
            record(F::TypeButton, "ButtonHeaderTitle", kHeaderTitleTag, QRect(132, 89, 252, 38), true, &titleHeader),
            record(F::TypeButton, "ButtonHeaderLock", kHeaderLockTag, QRect(385, 89, 54, 38), true, &empty),
            record(F::TypeButton, "ButtonHeaderTimeStamp", kHeaderTimeStampTag, QRect(440, 89, 94, 38), true, &date),
            record(F::TypeButton, "ButtonHeaderRating", kHeaderRatingTag, QRect(535, 89, 82, 38), true, &rating),
            record(F::TypeButton, "ButtonHeaderComment", 21, QRect(626, 89, 130, 38), false, &information),
            record(F::TypeBase, "BaseLibraryList", kListTag, QRect(132, 127, 485, 230), true, &listBase),
            record(F::ConsoleScrollBar, "ScrollBarVertical", 0, QRect(595, 127, 22, 230), true, &ServiceListLayout::scrollBar()),
            record(F::TypeLabel, nullptr, 0, QRect(626, 127, 130, 28), false, &commentTitle),
            record(F::TypeLabel, "Infomation", kInformationTag, QRect(626, 155, 130, 202), false, &comment),
            record(F::ConsoleChNamePlate, "ChName", 0, QRect(27, 47, 88, 77), false, &plate),
            record(F::TypeButton, "ButtonUpdate", View_ServiceLibrary::kStoreAsTag, QRect(17, 156, 110, 42), true,
                &storeAs),
            record(F::TypeButton, "ButtonCreate", View_ServiceLibrary::kStoreTag, QRect(17, 216, 110, 42), true,
                &store),
            record(F::TypeButton, "ButtonEdit", View_ServiceLibrary::kEditTag, QRect(17, 276, 110, 42), true, &edit),
            record(F::TypeButton, "ButtonRecallModule", View_ServiceLibrary::kRecallModuleTag,
                QRect(28, 371, 138, 42), true, &recallModule),
            record(F::TypeBase, "BaseVerticalLine", kSeparatorTag, QRect(177, 372, 1, 40), false, &line),
            record(F::TypeBase, "BaseRecallCH", kRecallGroupTag, QRect(189, 370, 588, 44), false, &frame),
            record(F::TypeButton, "ButtonRecallCH", View_ServiceLibrary::kRecallChannelTag, QRect(193, 371, 117, 42),
                true, &recallChannel),
            record(F::TypeButton, "RecallCHFileter1", 5, QRect(421, 372, 40, 40), true, &checkBox),
            record(F::TypeLabel, "LABELRecallCHFileter1", 9, QRect(461, 370, 42, 44), false, &filterLabel),
            record(F::TypeButton, "RecallCHFileter2", 6, QRect(503, 372, 40, 40), true, &checkBox),
            record(F::TypeLabel, "LABELRecallCHFileter2", 10, QRect(543, 370, 58, 44), false, &filterLabel),
            record(F::TypeButton, "RecallCHFileter1", 7, QRect(601, 372, 40, 40), true, &checkBox),
            record(F::TypeLabel, "LABELRecallCHFileter3", 11, QRect(641, 370, 54, 44), false, &filterLabel),
            record(F::TypeButton, "RecallCHFileter1", 8, QRect(683, 372, 40, 40), true, &checkBox),
            record(F::TypeLabel, "LABELRecallCHFileter4", 12, QRect(723, 370, 54, 44), false, &filterLabel),
            ZephraWidgetRecord {},
        };
        return table;
    }

} // namespace

// ---- Holder ---------------------------------------------------------------------------------

bool View_ServiceLibrary::ViewHolder_ServiceLibrary::canOpen(const QVariantMap& properties)
{
    // Runs before a view exists, so the selected channel is read straight from the model. Without
    // a collection the rule gets a null model value and has just the properties to go by.
    ModelFramework::IModelDataCollection* collection = guiSystem().modelCollection();
    ModelFramework::IModelData* selected = nullptr;
    const QByteArray path(kSlotPaths[kSelectedChannelSlot]);
    if (collection != nullptr
        && collection->getModelDataByPath(&selected, path.constData(), static_cast<uint32_t>(path.size())) < 0)
        selected = nullptr;
    const int32_t kind = Rules::selectedChannel(selected, properties).getKind();
    // The lookup handed over a reference; it is given back once the kind has been taken from it.
    if (selected != nullptr)
        selected->release();
    // The range test depends on the order of the kinds in the enum. DCA, DAW and monitor lie
    // inside the range and are taken out one by one.
    return kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kFxBus && kind != ZephraChInfo::kDCA
        && kind != ZephraChInfo::kDAW && kind != ZephraChInfo::kMonitor;
}

UIWidgets::View* View_ServiceLibrary::ViewHolder_ServiceLibrary::createView(QWidget* parent)
{
    // Gives null instead of throwing when there is no memory for the view object.
    return new (std::nothrow) View_ServiceLibrary(&viewInfo(), parent);
}

// ---- Construction ---------------------------------------------------------------------------

View_ServiceLibrary::View_ServiceLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
    , ItemListRows<LibraryItemCache>(m_list, kRowHeight)
    , m_storeConfirmation(&m_fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr,
          "Preference/Confirmation/Store")
    , m_recallConfirmation(&m_fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr,
          "Preference/Confirmation/Recall")
    , m_list(0, ItemCacheListBase::kDateMonthDayYear, 0)
{
    LibraryItemCacheList::registerMetaTypes();
    // The view filters its own events too, so that a press on its bare ground gives the list the
    // focus; see eventFilter().
    installEventFilter(this);
    setObjectName(QStringLiteral("View_ServiceLibrary"));
    m_linkControl.initialize(&m_fields);
    // The title is the sort column until a header button chooses another.
    m_list.setSortKey(LibraryItemCacheList::kColumnTitle, false);
    // Building must come before wiring, because wireChildren() finds the widgets by searching the
    // finished children.
    buildChildren();
    wireChildren();
    // These paths hold no placeholders, so they can be bound before a channel is known.
    for (uint32_t slot = 0; slot < sizeof kSlotPaths / sizeof kSlotPaths[0]; ++slot)
        setParameterName(QString::fromLatin1(kSlotPaths[slot]), slot, false);
    // Static, so that the records handed to the menu stay in place after the constructor returns.
    static const ServiceListLayout::EditMenu menu = ServiceListLayout::editMenu(SLOT(menuDelete()));
    m_menu.addItems(this, menu.data());
    setServiceTab(0);
}

// Qt would delete the table only in the base class destructor, after the member m_list is gone.
View_ServiceLibrary::~View_ServiceLibrary()
{
    // The cells point into the list; they go before it does.
    delete m_table;
    m_table = nullptr;
}

void View_ServiceLibrary::buildChildren()
{
    // Made first, so that the header buttons created afterwards lie above it.
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 87, 800, 41), ":/Service/Library/lib_title_bg");
    ZephraWidgetFactory factory;
    // A failed build does not end the construction. Widgets that are missing leave their members
    // null, and the methods below test for that.
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
}

// Sorts the direct children into members by type and tag and connects their signals. The list of
// children is taken once, before the loop, so widgets created inside it are not visited. A child
// that matches no branch is simply left alone.
void View_ServiceLibrary::wireChildren()
{
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t tag = widget->tag();
        auto* button = qobject_cast<UIWidgets::PAButton*>(widget);
        auto* label = qobject_cast<UIWidgets::PALabel*>(widget);
        if (auto* plate = qobject_cast<Widget_ChNamePlate*>(widget)) {
            m_namePlate = plate;
        } else if (button == nullptr && tag == kListTag && m_table == nullptr) {
            // The table is created inside the placeholder base and fills it. The null test makes
            // sure that a second base with the same tag would not create another table.
            m_table = new ZephraTable(widget, UIWidgets::PAScrollArea::kVertical, m_list.rowCount(), this);
            m_table->setGeometry(widget->rect());
            connect(m_table, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceLibrary::paintListBackground);
            connect(m_table, &UIWidgets::PATable::changeSelected, this, &View_ServiceLibrary::changeSeleted);
            connect(m_table, &ZephraTable::delegatePanelButtonPress, this,
                &View_ServiceLibrary::delegatePanelButtonPress);
            // The table, the header buttons and the scroll bar report their mouse presses to
            // eventFilter().
            m_table->installEventFilter(this);
        } else if (label != nullptr) {
            // Filter labels are stored by their distance from the first tag: tag 10 goes to index
            // 1.
            if (tag == kCounterTag)
                m_counter = label;
            else if (tag == kInformationTag)
                m_information = label;
            else if (tag >= kFirstFilterLabelTag && tag < kFirstFilterLabelTag + Rules::kRecallFilterBoxes)
                m_filterLabels[tag - kFirstFilterLabelTag] = label;
        } else if (button == nullptr) {
            // Separator and frame are plain bases, kept so that they can be shown or hidden with
            // the buttons beside them.
            if (tag == kSeparatorTag) {
                m_separator = qobject_cast<UIWidgets::PABase*>(widget);
            } else if (tag == kRecallGroupTag) {
                m_recallGroup = qobject_cast<UIWidgets::PABase*>(widget);
            }
        } else if (tag == kRecallModuleTag || tag == kRecallChannelTag || tag == kStoreAsTag || tag == kStoreTag
            || tag == kEditTag) {
            // These buttons share one slot; button() later finds them in this list by tag.
            m_buttons.push_back(button);
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceLibrary::releaseButton);
        } else if (tag >= kFirstFilterBoxTag && tag < kFirstFilterBoxTag + Rules::kRecallFilterBoxes) {
            // Only stored here, with no signal connected: box tag 7 goes to index 2.
            m_filterBoxes[tag - kFirstFilterBoxTag] = button;
        } else if (tag == kBankATag || tag == kBankBTag) {
            (tag == kBankATag ? m_bankAButton : m_bankBButton) = button;
            // Queued, so the slot runs from the event loop after the button has finished handling
            // its release, and not in the middle of it.
            connect(button, &UIWidgets::PAButton::released, this,
                tag == kBankATag ? &View_ServiceLibrary::releaseButtonBankA : &View_ServiceLibrary::releaseButtonBankB,
                Qt::QueuedConnection);
        } else if (tag == kCategoryTag) {
            m_categoryButton = button;
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceLibrary::pressButtonCategory);
        } else if (headerStyle(tag) != nullptr) {
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceLibrary::paintListHeaderButton);
            connect(button, &UIWidgets::PAButton::released, this, &View_ServiceLibrary::releaseListHeaderButton,
                Qt::QueuedConnection);
            // The view paints the header buttons itself, and a release is queued in the same way
            // as for the bank buttons.
            m_headerButtons.push_back(button);
            button->installEventFilter(this);
        }
    }
    // Over the list, so that the rows slide under them.
    ZephraGUIUtil::createBackgroundPanel(this, QRect(132, 89, 656, 10), ":/Service/Library/lib_title_shade_top");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 349, 800, 10), ":/Service/Library/lib_list_shade_btm");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(132, 89, 6, 269), ":/Service/Library/lib_list_shade_left");
    // Found by name, because its tag is 0 and other children of the table have that tag as well.
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBarVertical"));
    if (m_scrollBar != nullptr && m_table != nullptr) {
        m_scrollBar->setBuddy(m_table);
        // The shade panels were created later and would cover the bar, so it is lifted above them;
        // the name plate follows for the same reason.
        m_scrollBar->raise();
        m_scrollBar->installEventFilter(this);
    }
    if (m_namePlate != nullptr)
        m_namePlate->raise();
}

// Finds just the five command buttons gathered in wireChildren(); bank, category, header and
// filter buttons are not in this list and give null.
UIWidgets::PAButton* View_ServiceLibrary::button(int32_t tag) const
{
    for (UIWidgets::PAButton* candidate : m_buttons) {
        if (candidate->tag() == tag)
            return candidate;
    }
    return nullptr;
}

UIWidgets::PAButton* View_ServiceLibrary::recallFilterBox(int32_t index) const
{
    // An index outside the boxes gives null, as does a box that was not built.
    return index >= 0 && index < Rules::kRecallFilterBoxes ? m_filterBoxes[index] : nullptr;
}

UIWidgets::PALabel* View_ServiceLibrary::recallFilterLabel(int32_t index) const
{
    return index >= 0 && index < Rules::kRecallFilterBoxes ? m_filterLabels[index] : nullptr;
}

QString View_ServiceLibrary::counterText() const
{
    // Without the label the text is an empty string.
    return m_counter != nullptr ? m_counter->text() : QString();
}

QString View_ServiceLibrary::informationText() const
{
    return m_information != nullptr ? m_information->text() : QString();
}

std::pair<KVariant, int32_t> View_ServiceLibrary::bankMemory(int32_t bank) const
{
    // A lookup with find() adds no entry for a bank that was never remembered; such a bank gives
    // an invalid key and offset 0.
    const auto found = m_bankMemory.find(bank);
    if (found == m_bankMemory.end())
        return { KVariant(), 0 };
    return { found->second.key, found->second.offset };
}

// ---- Channel and library type ---------------------------------------------------------------

int32_t View_ServiceLibrary::setChannel(const ZephraChInfo& channel)
{
    // The class is tested before any member changes, so a refused channel leaves the view on the
    // old one.
    const int32_t channelClass = getLibraryChannelClass(channel.getKind());
    if (channelClass == kNoClass)
        return UIWidgets::kResultFailed;
    m_channelClass = channelClass;
    m_channel = channel;
    if (m_namePlate != nullptr)
        m_namePlate->setChInfo(channel);
    // Depends on the channel kind, so it is renewed with each channel; the callers redraw the
    // filters afterwards.
    m_recallFilterKind = Rules::recallFilterKind(channel.getKind());

    ClassCategories categories { 0, 0, LibraryItemCache::kCategoryNoTable };
    // The starting point is the default category of the class, or the "no table" value when the
    // class has none. A remembered choice may replace it below.
    int32_t category = categoriesOf(channelClass, categories) ? categories.fallback : LibraryItemCache::kCategoryNoTable;
    // The view info keeps the choice between openings. The size test guards the array, because the
    // class number is used as its index.
    if (viewInfo() != nullptr && channelClass < static_cast<int32_t>(std::size(kClassProperties))) {
        const QVariant stored = viewInfo()->property(QString::fromLatin1(kClassProperties[channelClass]));
        if (stored.isValid()) {
            const int32_t code = readEnumParameter(stored, LibraryItemCache::kCategoryInputAll);
            // Class 3 knows two outcomes: the single return category is kept, and whatever else
            // was stored becomes "all".
            if (channelClass == 3)
                category = code == LibraryItemCache::kCategoryFxReturn ? code : LibraryItemCache::kCategoryFxReturnAll;
            else if (code >= categories.first && code <= categories.last)
                category = code;
        }
    }
    // The class goes to the list before the category, because the category was chosen to suit that
    // class.
    m_list.setChannelClass(channelClass);
    m_category = category;
    m_list.setCategoryFilter(category);
    return UIWidgets::kResultOk;
}

// Writes the current category under the current class. It must therefore run before setChannel()
// changes either of them; setChannel() reads the value back for the same class.
void View_ServiceLibrary::storeCategoryOfClass()
{
    // Classes 0 to 3 are stored; for others the call does nothing.
    if (viewInfo() == nullptr || m_channelClass < 0 || m_channelClass >= 4)
        return;
    viewInfo()->setProperty(QString::fromLatin1(kClassProperties[m_channelClass]),
        QVariant::fromValue(static_cast<LibraryItemCache::CategoryEnum>(m_category)));
}

void View_ServiceLibrary::chooseLibraryType(const QString& currentView)
{
    // The view that the user came from, the channel and the mixer type decide together which
    // library is shown. A later channel change does not choose again: modelValueChanged() just
    // tests whether the type still fits.
    const Rules::LibraryType type = Rules::libraryTypeOf(currentView, m_channel, mixerType());
    m_libType = type.libType;
    // Recalling starts out with the type that is listed.
    m_recallLibType = type.libType;
    m_destination = QString::fromLatin1(type.destination);
    UIWidgets::PAButton* moduleButton = button(kRecallModuleTag);
    // Without a module name there is nothing to recall on its own, so the button and the separator
    // beside it disappear. With the name "Gate" the text becomes "Recall Gate".
    if (moduleButton != nullptr) {
        if (type.moduleName != nullptr)
            moduleButton->setText(QStringLiteral("Recall ") + QString::fromLatin1(type.moduleName));
        moduleButton->setVisible(type.moduleName != nullptr);
    }
    if (m_separator != nullptr)
        m_separator->setVisible(type.moduleName != nullptr);
}

// ---- Opening and refresh --------------------------------------------------------------------

int32_t View_ServiceLibrary::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractService::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Everything below needs a channel with a library, so an unsuitable one ends the opening here
    // with kRefused.
    if (setChannel(Rules::selectedChannel(modelData(kSelectedChannelSlot), properties)) < 0)
        return kRefused;
    // Reads m_channel, so it must follow setChannel().
    chooseLibraryType(properties.value(QStringLiteral("_CurrentView")).toString());
    if (m_table != nullptr) {
        // The table starts empty at the top, which keeps cells of the last opening from showing
        // rows of another channel. eventRefresh() fills it.
        m_table->setOffsetValue(0);
        m_table->setCellCount(0);
    }
    // On the first listing an item could count as new; this keeps the list from jumping to it.
    m_suppressNewRow = true;
    // From here on channel, category and library type are settled, and the controls are set to
    // match them.
    updateCategoryButton();
    updateButtons();
    updateMenuItems();
    updateBankButtons();
    updateRecallFilters();
    return UIWidgets::kResultOk;
}

int32_t View_ServiceLibrary::eventRefresh()
{
    const int32_t result = View_AbstractService::eventRefresh();
    const int32_t listed = refreshList();
    if (m_namePlate != nullptr)
        m_namePlate->update();
    refreshKeyboardPage();
    // Failure codes are negative, and the sign bit survives the OR, so a failure of either part
    // shows in the result.
    return result | listed;
}

// Reads the rows again while holding the user's place: the selected key and its height on the
// screen are noted first, then rebuild() and restore() look the key up in the new order.
int32_t View_ServiceLibrary::refreshList()
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    // The formats are set before the rows are read, so that the dates are shown in the user's
    // form. A slot without a model value leaves the list's setting as it is.
    if (modelData(kDateFormatSlot) != nullptr)
        m_list.setDateFormat(parameterInt(kDateFormatSlot));
    if (modelData(kTimeFormatSlot) != nullptr)
        m_list.setTimeFormat(parameterInt(kTimeFormatSlot));
    // The key is remembered and not the row number, because sorting and added or removed items
    // shift the rows. A position that stays negative means that nothing is selected.
    int32_t position = -1;
    const KVariant key = m_list.selectedItem(position).getKey();
    int32_t offset = -1;
    const int32_t row = position >= 0 ? rowOf(key) : -1;
    if (row >= 0) {
        // The distance of the row from the top edge of the table in pixels: row 5 in a table
        // scrolled down by three rows lies two row heights down.
        offset = row * kRowHeight - m_table->offsetValue();
        // Done while the old row number is still right; restore() selects the row again under its
        // new number.
        m_table->deselect(row);
    }
    return rebuild(m_table->offsetValue(), row >= 0 ? key : KVariant(), offset, row >= 0);
}

// Refreshes the list from the library and decides which row is to be selected afterwards. The
// given key is kept unless the refresh reports a new item.
int32_t View_ServiceLibrary::rebuild(int32_t scroll, KVariant key, int32_t offset, bool keepOffset)
{
    uint8_t chTypes[LibraryItemCache::kChTypeCount] = {};
    bool secondRange = false;
    MMSFUNC::ListItemHandle newItem;
    // Without a set the list refuses and keeps its rows.
    if (Rules::itemChTypes(mixerType(), m_channel.getKind(), m_libType, chTypes, secondRange))
        m_list.refresh(newItem, chTypes, secondRange);
    // An item that has just appeared takes over the selection, so that the user sees what was
    // stored. Its old place on the screen means nothing, hence the offset of -1.
    if (newItem.isValid() && !m_suppressNewRow) {
        key = textVariant(newItem.name().c_str());
        offset = -1;
        keepOffset = false;
    }
    // The suppression holds for one rebuild only; the next new item is selected again.
    m_suppressNewRow = false;
    if (m_counter != nullptr)
        m_counter->setText(QStringLiteral("%1 / %2").arg(m_list.rowCount()).arg(m_list.matchingCount()));
    return restore(scroll, key, offset, keepOffset);
}

// Compares keys row by row and returns the first match, or -1. An invalid key is turned away at
// once, so it cannot match a row.
int32_t View_ServiceLibrary::rowOf(const KVariant& key) const
{
    if (!key.isValid())
        return -1;
    for (int32_t row = 0; row < m_list.rowCount(); ++row) {
        if (m_list.row(row).getKey() == key)
            return row;
    }
    return -1;
}

int32_t View_ServiceLibrary::restore(int32_t scroll, const KVariant& key, int32_t offset, bool keepOffset)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    // Sorting comes first, since both the cells and the row number found below depend on the final
    // order.
    m_list.sort();
    // Re-points every cell at the new rows before anything paints.
    m_table->setCellCount(m_list.rowCount());
    const int32_t row = rowOf(key);
    // Nothing was selected, or the item is gone: the list keeps its scroll position and the
    // comment is cleared.
    if (row < 0) {
        m_table->setOffsetValue(scroll);
        showComment(KVariant());
    } else {
        auto* cell = qobject_cast<Widget_LibraryListCell*>(m_table->cell(row));
        // Read before select() and put back after it, so that a long title the user has scrolled
        // sideways stays where it was.
        const double titlePosition = cell != nullptr ? cell->textScrollPosition() : 0.0;
        m_table->select(row, false);
        if (cell != nullptr && titlePosition != 0.0)
            cell->setTextScrollPosition(titlePosition);
        showComment(m_list.row(row).comment);
        const int32_t top = row * kRowHeight;
        // The largest distance from the top edge at which a row is still fully visible.
        const int32_t lastVisible = m_table->height() - kRowHeight;
        // An offset of -1 means that the row has no earlier place on the screen.
        if (offset == -1) {
            const bool outOfView = top < scroll || top > scroll + lastVisible;
            m_table->setOffsetValue(outOfView ? top - kPlacementOffset : top);
        } else if (keepOffset) {
            // A row that had been below the visible part is brought into view at kPlacementOffset;
            // otherwise it returns to the height it had.
            const int32_t held = offset > lastVisible ? kPlacementOffset : offset;
            // With the row at 300 and a held distance of 100, the list scrolls to 200 and the row
            // is again 100 pixels down. With the row at 60 the result would be negative, so the
            // list stays at 0.
            m_table->setOffsetValue(top < held ? 0 : top - held);
        } else {
            m_table->setOffsetValue(scroll);
        }
    }
    // Buttons and menu depend on the selected row, so they are updated after the selection is
    // final.
    updateButtons();
    updateMenuItems();
    repaintAll();
    return UIWidgets::kResultOk;
}

// Gives the key of the selected row and, in offset, its distance from the top of the table. A row
// outside the visible part, above or below, reports kPlacementOffset instead. With no selection
// the key is invalid and the offset is 0.
KVariant View_ServiceLibrary::selectedKey(int32_t& offset)
{
    offset = 0;
    int32_t position = -1;
    const KVariant key = m_list.selectedItem(position).getKey();
    const int32_t row = position >= 0 ? rowOf(key) : -1;
    if (row < 0 || m_table == nullptr)
        return KVariant();
    const int32_t top = row * kRowHeight - m_table->offsetValue();
    offset = top >= 0 && top <= m_table->height() - kRowHeight ? top : kPlacementOffset;
    return key;
}

void View_ServiceLibrary::showComment(const KVariant& comment)
{
    if (m_information == nullptr)
        return;
    // The text is first measured with word wrapping at the label's own rectangle and font.
    const QString shown = text(comment);
    // Lines break between words; only a word wider than the panel breaks inside itself.
    const QRect wordWrapped = UIWidgets::textBounds(
        m_information->rect(), shown, static_cast<uint32_t>(m_information->fontKey()), kCommentAlignment);
    // The panel is 130 pixels wide: a widest line of 120 keeps the word wrapping, while one of 150
    // means that a word sticks out, and lines may then break anywhere.
    m_information->setAlignment(
        wordWrapped.width() <= m_information->width() ? kCommentAlignment : kCommentAlignmentAnywhere);
    m_information->setText(shown);
}

// ---- Model changes and closing --------------------------------------------------------------

int32_t View_ServiceLibrary::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    switch (slot) {
    case kSelectedChannelSlot: {
        // The new value is read through the slot. The parameter modelData hides the method of the
        // same name inside this function.
        const ZephraChInfo channel(static_cast<uint32_t>(parameterValue(kSelectedChannelSlot).getInteger()));
        // The view was opened for one library type; a channel that does not have it closes the
        // view.
        if (!Rules::isLibraryTypeAvailable(m_libType, channel)) {
            closeView();
            break;
        }
        // Must run before setChannel(), while class and category still belong to the old channel.
        storeCategoryOfClass();
        // A refused channel leaves the list and the controls as they were.
        if (setChannel(channel) < 0)
            break;
        updateCategoryButton();
        updateButtons();
        updateMenuItems();
        updateBankButtons();
        updateRecallFilters();
        // The items of the other channel are not newly stored, so none of them may take the
        // selection.
        m_suppressNewRow = true;
        refreshList();
        // A category popup still open was made for the channel before.
        delete m_categoryPopup;
        break;
    }
    case kCurrentUserSlot:
        // Another user can have other rights, so the menu is evaluated again.
        updateMenuItems();
        break;
    // Both formats are read again in refreshList(), so one call serves either slot.
    case kDateFormatSlot:
    case kTimeFormatSlot:
        refreshList();
        break;
    default:
        break;
    }
    // Reached for each slot, also after the view was asked to close or a channel was refused.
    refreshKeyboardPage();
    return View_AbstractService::modelValueChanged(slot, modelData);
}

int32_t View_ServiceLibrary::eventClose()
{
    // The sub-layer belongs to this screen, so it is closed before the screen itself.
    guiSystem().closeView(QStringLiteral("LayerLibrarySub"), QString(), true);
    return View_AbstractService::eventClose();
}

int32_t View_ServiceLibrary::eventClosed()
{
    // Saves the last category, so that the next opening for the same class starts with it.
    storeCategoryOfClass();
    return View_AbstractService::eventClosed();
}

int32_t View_ServiceLibrary::eventNotify(const QVariantMap& properties)
{
    // The base class handles the notification first and supplies the result; an edit command in
    // the properties runs after it.
    const int32_t result = View_AbstractService::eventNotify(properties);
    ServiceListLayout::runEditCommand(*this, properties);
    return result;
}

bool View_ServiceLibrary::hasContextMenu() const
{
    return true;
}

int32_t View_ServiceLibrary::setDefaultFocus()
{
    // Leaves the focus alone while another view is in front.
    if (!isTopView() || m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_table->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// A press on any watched widget moves the focus to the list, so that the keys keep working on it.
// The event is not swallowed here; the base class decides what becomes of it.
bool View_ServiceLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_table != nullptr)
        m_table->setFocus(Qt::OtherFocusReason);
    return View_AbstractService::eventFilter(watched, event);
}

} // namespace ZEPHRA
