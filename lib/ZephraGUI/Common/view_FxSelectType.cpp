/*
 * Shows a scrolling grid of effect types for one effect slot and writes the picked type's plugin
 * name to that slot. Each opening checks kind, id and channel, generates a record table from the
 * slot's arrangement and lets the widget factory turn it into buttons. The buttons are bound to a
 * status value kept apart from the slot's own name: opening copies the slot's name into it, and
 * releaseButton takes it as the choice. Buttons and table live from one opening to the close, and
 * the buttons must go before the table.
 */
#include "ZephraGUI/Common/view_FxSelectType.h"

#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "klib/Report.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <new>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSelectedChannelSlot = 0;
    constexpr uint32_t kPluginNameSlot = 1;
    constexpr uint32_t kStatusSlot = 2;
    constexpr const char* kStatusPath = "/ConsoleStatus/GUI:0/View_FxSelectType:0/PluginName:0";
    const QString kLayerName = QStringLiteral("LayerIncoming");
    const QString kViewName = QStringLiteral("View_FxSelectType");
    const QString kFxToken = QStringLiteral("#FX");

    constexpr int32_t kColumns = 4;
    constexpr int32_t kCellCount = 28;
    // Outside the type indexes 0 to 17, so a search for a type cannot stop at a gap.
    constexpr uint8_t kEmptyCell = 19;
    // Rows of the two arrangement tables: system effects and insert effects.
    constexpr uint32_t kFirstTableRows = 2;
    constexpr uint32_t kSecondTableRows = 6;
    constexpr int32_t kInsertKind = 2;
    constexpr int32_t kRackKind = 3;
    constexpr int32_t kGridLeft = 58;
    constexpr int32_t kGridTop = 15;
    // Below the last row, so its name stays clear of the bottom shade.
    constexpr int32_t kContentMargin = 69;
    // Scrolls the chosen row into the middle of the window.
    constexpr int32_t kRowLead = 162;
    constexpr int32_t kScrollPressDelayMs = 300;
    constexpr int32_t kCloseDelayMs = 200;
    constexpr int32_t kLatchButton = 3;
    constexpr int32_t kPageSize = 54;
    constexpr int32_t kScrollAnimationMs = 50;

    // Every row of both tables holds the same cells.
    constexpr std::array<uint8_t, kCellCount> kArrangement
        = { 0, 1, 2, kEmptyCell, 3, 4, 5, kEmptyCell, 6, 7, kEmptyCell, kEmptyCell, 8, 9, 10, 11, 12, kEmptyCell,
              kEmptyCell, kEmptyCell, 13, 14, 15, 16, 17, kEmptyCell, kEmptyCell, kEmptyCell };

    // The face painting of a type: its icon over the button without the name strip.
    constexpr int32_t kIconInset = 28;
    constexpr int32_t kIconBottomInset = 42;
    constexpr int32_t kIconFontKey = 13;
    constexpr int32_t kNameTop = 65;
    constexpr int32_t kNameAlignment = Qt::AlignHCenter | Qt::AlignTop;
    constexpr int32_t kChosenFontKey = 11;
    constexpr int32_t kOtherFontKey = 10;
    constexpr const char* kChosenBar = ":/FX/FX_bar_selected";
    constexpr int32_t kBarEnd = 16;
    constexpr int32_t kBarHeight = 18;

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    // The three children share the height 346, so the bar is as long as the area it scrolls. Only
    // the width depends on the type: 23 for the bar, 725 for the others.
    ZephraWidgetRecord childRecord(uint32_t type, const char* name, int32_t x, int32_t y, const void* block)
    {
        constexpr int32_t kWidth = 725;
        constexpr int32_t kHeight = 346;
        return ZephraWidgetRecord { type, name, 0, x, y, type == ZephraWidgetFactory::ConsoleScrollBar ? 23 : kWidth,
            kHeight, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, block, nullptr };
    }

    const ZephraWidgetRecord* layoutTable()
    {
        // The blocks are static like the table, since the records hold their addresses.
        static const UIWidgets::PAScrollAreaProperty area { UIWidgets::PAScrollArea::kVertical, kPageSize,
            kScrollAnimationMs };
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical, zero(),
            UIWidgets::BackgroundColour, nullptr, zero(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, zero(),
            0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        static const UIWidgets::PABaseProperty contents { zero(), UIWidgets::BackgroundNone, nullptr };
        static const ZephraWidgetRecord table[] = {
            childRecord(ZephraWidgetFactory::ConsoleScrollArea, "ScrollArea", 34, 72, &area),
            childRecord(ZephraWidgetFactory::ConsoleScrollBar, "ScrollBar", 762, 72, &bar),
            childRecord(ZephraWidgetFactory::TypeBase, "BaseContents", 34, 440, &contents),
            ZephraWidgetRecord {},
        };
        return table;
    }

    bool isTypeIndex(int32_t type)
    {
        return type >= 0 && type < View_FxSelectType::kTypeCount;
    }

    // A value that is no text, or holds a null text, gives an empty string, so callers can pass on
    // the result unchecked.
    QString textOf(const KVariant& value)
    {
        bool isText = false;
        const char* text = value.getString(&isText);
        return isText && text != nullptr ? QString::fromUtf8(text) : QString();
    }

    // An empty face per state: the picker paints its buttons itself.
    UIWidgets::PAButtonStateProperty emptyFace(const KVariant& value)
    {
        return UIWidgets::PAButtonStateProperty { value, 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundNone,
            nullptr, nullptr };
    }
} // namespace

View_FxSelectType::View_FxSelectType(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
{
    m_fxAccess.setCollection(modelCollection());
    // The view also filters its own events, so a press on its bare surface reaches eventFilter
    // with itself as the watched object.
    installEventFilter(this);
    if (viewInfo != nullptr)
        move(guiSystem().layer(viewInfo->layerName()).rect().topLeft());
    setObjectName(kViewName);
    setTitle(QStringLiteral(":/FX/FX_ttl_type"));
    setButtonMode(kCloseOnly);

    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_scrollArea = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("ScrollArea"));
    m_contents = findChild<UIWidgets::PABase*>(QStringLiteral("BaseContents"));
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBar"));
    if (m_scrollArea != nullptr && m_contents != nullptr) {
        // The layout table put the contents at 34, 440 in the view. They go to the origin and take
        // the area's size before they become its content.
        m_contents->setGeometry(0, 0, m_scrollArea->width(), m_scrollArea->height());
        (void)m_scrollArea->setContent(m_contents);
        m_scrollArea->setFocusPolicy(Qt::ClickFocus);
        m_scrollArea->setFlickEnabled(true);
        m_scrollArea->installEventFilter(this);
    }
    if (m_scrollBar != nullptr)
        m_scrollBar->installEventFilter(this);
    ZephraGUIUtil::createBackgroundPanel(this, QRect(15, 72, 770, 12), ":/FX/FX_list_shade_top");
    // Ends level with the scroll area: 72 + 346 and 409 + 9 both give 418.
    ZephraGUIUtil::createBackgroundPanel(this, QRect(40, 409, 719, 9), ":/FX/FX_list_shade_bottom");

    (void)setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), kSelectedChannelSlot, false);
    (void)setParameterName(QStringLiteral("/FX/#FX/Param:0/PluginName:0"), kPluginNameSlot, false);
    (void)setParameterName(QString::fromLatin1(kStatusPath), kStatusSlot, false);
}

View_FxSelectType::~View_FxSelectType()
{
    // The buttons point into the table: they go first.
    clearTypeButtons();
}

// Old buttons go first, even when the base refuses the opening. The properties are then checked in
// the order kind, id, channel, and the first bad one ends the opening without buttons. Members set
// before that point keep their new values: a good kind with a missing id leaves the new m_kind
// beside the former m_fxId.
int32_t View_FxSelectType::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    clearTypeButtons();
    if (result < 0)
        return result;

    bool ok = false;
    const int32_t kind = properties.value(QStringLiteral("_FxKind")).toInt(&ok);
    if (!ok || kind < 0 || kind > kRackKind)
        return kResultBadProperty;
    m_kind = kind;
    const uint32_t fxId = properties.value(QStringLiteral("_FxId")).toUInt(&ok);
    if (!ok)
        return kResultBadProperty;
    m_fxId = fxId;
    const QVariant channel = properties.value(QStringLiteral("_ChInfo"));
    if (!channel.isValid())
        return kResultBadProperty;
    m_channel = channel.value<ZephraChInfo>();
    if (!m_channel.isValid())
        return kResultBadProperty;

    // The collection may have come after construction.
    m_fxAccess.setCollection(modelCollection());
    const int32_t rows = typeRowCount();
    // Has to run before the buttons are built, because it answers the press delay they take. The
    // row count it gets depends on m_kind and m_fxId, so those must be set by now.
    const int32_t pressDelay = fitContent(rows);
    if (buildTypeTable() == UIWidgets::kResultOk)
        buildTypeButtons(pressDelay);
    (void)rebindParameters(true);
    // The rebinding above resolved #FX from the new kind and id, so the name read here belongs to
    // the opened slot. Reading it also fills the status value, which marks the current type in the
    // grid.
    scrollToType(Widget_Fx::effectTypeOfName(currentPluginName()));
    return UIWidgets::kResultOk;
}

int32_t View_FxSelectType::eventClosed()
{
    clearTypeButtons();
    return UIWidgets::kResultOk;
}

int32_t View_FxSelectType::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventNotify(properties);
    // currentPluginName is called for its side effect: it copies the recalled name to the status
    // value, so the grid can mark the recalled type before the view closes. The buttons are locked
    // so that no pick falls into the 200 ms in between.
    if (properties.value(QStringLiteral("_NotificationType")).toString() == QStringLiteral("_Recalled")) {
        (void)currentPluginName();
        setTypeButtonsClickable(false);
        QTimer::singleShot(kCloseDelayMs, this, &View_FxSelectType::delayClose);
    }
    return result;
}

int32_t View_FxSelectType::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    // Closes at once, without the delay. m_kind, m_fxId and m_channel are set only by an opening
    // and do not follow the selection, so a later pick would still go to the slot of the former
    // channel.
    if (slot == kSelectedChannelSlot) {
        setTypeButtonsClickable(false);
        delayClose();
    }
    return result;
}

// Puts the alias of the opened slot in place of #FX; addresses without the token are left to the
// base. When kind and id have no alias the answer is false and the address keeps its token. The
// result depends on m_kind and m_fxId, so a change of either needs a rebinding.
bool View_FxSelectType::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    if (!parameter.contains(kFxToken))
        return View_AbstractIncoming::evaluateParameterAddress(widget, parameter);
    QString alias;
    if (ZephraGUIUtil::fxAlias(m_kind, static_cast<int32_t>(m_fxId), alias) != UIWidgets::kResultOk)
        return false;
    parameter.replace(kFxToken, alias);
    return true;
}

int32_t View_FxSelectType::setDefaultFocus()
{
    if (!isTopView() || m_scrollArea == nullptr)
        return UIWidgets::kResultFailed;
    m_scrollArea->setFocus();
    return UIWidgets::kResultOk;
}

bool View_FxSelectType::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only observed: the focus moves, and the base still decides whether the event
    // goes on to its widget.
    if (event->type() == QEvent::MouseButtonPress && m_scrollArea != nullptr
        && (watched == this || watched == m_scrollArea || watched == m_scrollBar))
        m_scrollArea->setFocus();
    return View_AbstractIncoming::eventFilter(watched, event);
}

// Decides whether the slot has a grid at all. Kinds 0 and 1 take any id, kind 2 needs an id from 0
// to 5 and kind 3 an id of 0 or 1. Anything else, kNoKind included, gives null, which callers must
// check.
const uint8_t* View_FxSelectType::arrangementRow() const
{
    switch (m_kind) {
    case 0:
    case 1:
        return kArrangement.data();
    case kInsertKind:
        return m_fxId < kSecondTableRows ? kArrangement.data() : nullptr;
    case kRackKind:
        return m_fxId < kFirstTableRows ? kArrangement.data() : nullptr;
    default:
        return nullptr;
    }
}

bool View_FxSelectType::isTypeAvailable(int32_t type) const
{
    // Every type may be chosen wherever the slot has an arrangement.
    return isTypeIndex(type) && arrangementRow() != nullptr;
}

// The index found is also the place in the grid, read row by row with four columns. Type 9 stands
// at index 13, which is row 13 / 4 = 3 and column 13 % 4 = 1.
int32_t View_FxSelectType::cellOfType(int32_t type) const
{
    const uint8_t* cells = arrangementRow();
    if (cells == nullptr || !isTypeIndex(type))
        return -1;
    const uint8_t* found = std::find(cells, cells + kCellCount, static_cast<uint8_t>(type));
    return found != cells + kCellCount ? static_cast<int32_t>(found - cells) : -1;
}

int32_t View_FxSelectType::typeRowCount() const
{
    const uint8_t* cells = arrangementRow();
    if (m_scrollArea == nullptr || cells == nullptr)
        return 1;
    // Trailing gaps do not count as rows. The last type, 17, stands at index 24, so the result is
    // 24 / 4 + 1 = 7. The loop stops at index 0, which keeps the result at 1 or more.
    int32_t last = kCellCount - 1;
    while (last > 0 && cells[last] == kEmptyCell)
        --last;
    return last / kColumns + 1;
}

int32_t View_FxSelectType::fitContent(int32_t rows)
{
    if (m_scrollArea == nullptr || m_contents == nullptr)
        return 0;
    // Whole rows only: a height of 346 holds 346 / 108 = 3 of them, so the 7 rows of an
    // arrangement scroll. The contents then become 7 * 108 + 69 = 825 high. If all rows fit, the
    // bar is hidden and the buttons get no press delay.
    const bool scrolls = m_scrollArea->height() / kCellHeight < rows;
    m_scrollArea->setClickable(scrolls);
    if (!scrolls) {
        m_contents->resize(m_scrollArea->size());
        if (m_scrollBar != nullptr)
            m_scrollBar->hide();
        return 0;
    }
    m_contents->resize(m_scrollArea->width(), rows * kCellHeight + kContentMargin);
    if (m_scrollBar != nullptr) {
        (void)m_scrollBar->setBuddy(m_scrollArea);
        m_scrollBar->show();
    }
    return kScrollPressDelayMs;
}

// Fills three parallel vectors, with one name, one block and one record for each type that has a
// cell. A slot without an arrangement is no error: the vectors stay empty and buildTypeButtons
// does nothing.
int32_t View_FxSelectType::buildTypeTable()
{
    const uint8_t* cells = arrangementRow();
    if (cells == nullptr)
        return UIWidgets::kResultOk;
    try {
        m_typeNames.reserve(kTypeCount);
        // The records point at the blocks and names: neither may move once filled.
        m_typeBlocks.reserve(kTypeCount);
        // One more than the types, for the empty record that ends the table.
        m_typeRecords.reserve(kTypeCount + 1);
        for (int32_t type = 0; type < kTypeCount; ++type) {
            const int32_t cell = cellOfType(type);
            if (cell < 0)
                continue;
            const char* pluginName = ZephraGUIUtil::effectTypeText(type);
            m_typeNames.emplace_back(pluginName != nullptr ? pluginName : "");
            const QByteArray& name = m_typeNames.back();
            // Two states: -1 while another type is chosen, and the plugin name for this one. The
            // length counts the closing zero, so a name of five letters is passed as six bytes.
            m_typeBlocks.push_back(UIWidgets::PAButtonProperty { kLatchButton, true, nullptr, 0, 2,
                { emptyFace(KVariant(static_cast<int32_t>(-1))),
                    emptyFace(KVariant(name.constData(), static_cast<uint32_t>(name.size()) + 1)) },
                0 });
            // The tag carries the type and the cell gives the place. Type 9 in cell 13 gets tag
            // 999 + 9 = 1008, x = 58 + 154 * 1 = 212 and y = 15 + 108 * 3 = 339.
            m_typeRecords.push_back(ZephraWidgetRecord { ZephraWidgetFactory::TypeButton, name.constData(),
                kFirstTypeTag + type, kGridLeft + kCellWidth * (cell % kColumns),
                kGridTop + kCellHeight * (cell / kColumns), kCellWidth, kCellHeight, kStatusPath, nullptr, nullptr, 1,
                0, 0, nullptr, nullptr, &m_typeBlocks.back(), nullptr });
        }
        m_typeRecords.push_back(ZephraWidgetRecord {});
    } catch (const std::bad_alloc&) {
        // A table cut short has no end record and must not reach the factory, so everything built
        // so far is dropped.
        clearTypeButtons();
        return UIWidgets::kResultFailed;
    }
    return UIWidgets::kResultOk;
}

void View_FxSelectType::buildTypeButtons(int32_t pressDelay)
{
    if (m_contents == nullptr || m_typeRecords.empty())
        return;
    ZephraWidgetFactory factory;
    if (factory.build(m_contents, m_typeRecords.data()) != UIWidgets::kResultOk)
        K_DBGBRK();
    for (const ZephraWidgetRecord& record : m_typeRecords) {
        if (record.type == ZephraWidgetFactory::ConsoleEnd)
            break;
        // The factory reports only a result, so each button is looked up again by the object name
        // from its record. One that was not built is skipped, and the rest are still wired.
        auto* button = m_contents->findChild<UIWidgets::PAButton*>(QString::fromLatin1(record.objectName));
        if (button == nullptr)
            continue;
        (void)button->setHoldTime(pressDelay);
        connect(button, &UIWidgets::PAButton::released, this, &View_FxSelectType::releaseButton);
        connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_FxSelectType::paintButton);
        button->setEnabled(isTypeAvailable(record.tag - kFirstTypeTag));
        button->show();
    }
}

// Rows 0 to 2 fit the window and need no offset. Type 8 in row 3 gives 3 * 108 - 162 = 162. A type
// without a cell, such as one from an unknown plugin name, counts as row 0.
void View_FxSelectType::scrollToType(int32_t type)
{
    if (m_scrollArea == nullptr)
        return;
    const int32_t cell = cellOfType(type);
    const int32_t row = cell >= 0 ? cell / kColumns : 0;
    const int32_t fitting = m_scrollArea->height() / kCellHeight;
    m_scrollArea->setOffsetValue(row < fitting ? 0 : row * kCellHeight - kRowLead);
}

QString View_FxSelectType::currentPluginName()
{
    if (modelData(kPluginNameSlot) == nullptr || modelData(kStatusSlot) == nullptr)
        return QString();
    const KVariant name = parameterValue(kPluginNameSlot);
    // The type buttons are bound to this same status path, so this write is what moves the mark to
    // the slot's type.
    if (setParameterValue(name, kStatusSlot) < 0)
        K_DBGBRK();
    return textOf(name);
}

// Collected from the child widgets on each call instead of being kept in a list, so no pointer to
// a deleted button can linger. The tag limit leaves out other buttons in the contents.
std::vector<UIWidgets::PAButton*> View_FxSelectType::typeButtons() const
{
    std::vector<UIWidgets::PAButton*> buttons;
    if (m_contents == nullptr)
        return buttons;
    for (UIWidgets::PAButton* button :
        m_contents->findChildren<UIWidgets::PAButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->tag() >= kFirstTypeTag)
            buttons.push_back(button);
    }
    return buttons;
}

void View_FxSelectType::setTypeButtonsClickable(bool clickable)
{
    for (UIWidgets::PAButton* button : typeButtons())
        button->setClickable(clickable);
}

// Deletes the buttons at once, not through the event loop, so it must not run inside a signal or
// event of one of them. That is why releaseButton leaves the closing to a timer. May be called
// repeatedly: with no buttons and empty vectors it changes nothing.
void View_FxSelectType::clearTypeButtons()
{
    for (UIWidgets::PAButton* button : typeButtons())
        delete button;
    m_typeRecords.clear();
    m_typeRecords.shrink_to_fit();
    m_typeBlocks.clear();
    m_typeBlocks.shrink_to_fit();
    m_typeNames.clear();
    m_typeNames.shrink_to_fit();
}

void View_FxSelectType::releaseButton(UIWidgets::PAButton*)
{
    if (modelData(kPluginNameSlot) != nullptr && modelData(kStatusSlot) != nullptr) {
        const KVariant chosen = parameterValue(kStatusSlot);
        // Picking the type the slot already has writes nothing and does not call bindEffect, so
        // the effect keeps its settings and the picker just closes.
        if (!(chosen == parameterValue(kPluginNameSlot))) {
            if (setParameterValue(chosen, kPluginNameSlot) < 0)
                K_DBGBRK();
            const int32_t attributes = m_channel.getAttributes();
            // The test for -1 must come before the flag test: -1 has all bits set and would pass
            // as stereo. A stereo channel is counted in pairs, so numbers 6 and 7 both give 3.
            const bool pairSide
                = m_channel.isValid() && attributes != -1 && (attributes & ZephraChInfo::kStereoFlag) != 0;
            const int32_t number = pairSide ? m_channel.getNumber() / 2 : m_channel.getNumber();
            if (m_fxAccess.bindEffect(m_kind == kInsertKind, static_cast<uint32_t>(number), true) < 0)
                K_DBGBRK();
        }
    }
    setTypeButtonsClickable(false);
    // The timer returns control to the button before anything is deleted. It is tied to this view,
    // so it does not fire once the view is destroyed.
    QTimer::singleShot(kCloseDelayMs, this, &View_FxSelectType::delayClose);
}

// Draws the whole button, since its own states are empty faces: icon, then name, then the bar of
// the chosen type. In a cell of 154 by 108 the icon gets 98 by 66, and the name starts at 65.
void View_FxSelectType::paintButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr)
        return;
    QPainter painter(button);
    if (!button->isEnabled())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    const int32_t type = button->tag() - kFirstTypeTag;
    const UIWidgets::FaceStyle icon { kIconFontKey, QColor(), nullptr, nullptr, UIWidgets::BackgroundImage,
        ZephraGUIUtil::effectTypeIconPath(type, 0), ZephraGUIUtil::effectTypeIconPath(type, 1) };
    const QRect area = button->rect();
    (void)UIWidgets::paintFace(painter, area.adjusted(kIconInset, 0, -kIconInset, -kIconBottomInset), 0, QString(),
        icon, button->isHandled(), false, -1);

    // Compares type indexes, not texts: the status name is turned into its type and set against
    // the one in the tag.
    const bool chosen = Widget_Fx::effectTypeOfName(textOf(button->parameterValue(0))) == type;
    painter.setFont(UIWidgets::ResourceCache::instance().font(chosen ? kChosenFontKey : kOtherFontKey));
    painter.setPen(QColor(chosen ? "white" : "#bebebe"));
    QRect text;
    painter.drawText(area.adjusted(0, kNameTop, 0, 0), kNameAlignment, ZephraGUIUtil::effectTypeName(type), &text);
    // drawText has filled in the rectangle the name really took, so the bar follows its width. A
    // name 100 wide and 20 high at top 65 gets a bar 118 wide that starts 8 further left, at 65 +
    // 12 + 2 = 79. Being drawn last, it lies over the lower part of the letters.
    if (chosen)
        (void)UIWidgets::paintHorizontalThreePatchImage(painter,
            QRect(text.left() - 8, text.top() + text.height() * 3 / 5 + 2, text.width() + 18, kBarHeight),
            QString::fromLatin1(kChosenBar), kBarEnd, kBarEnd);
}

void View_FxSelectType::delayClose()
{
    (void)guiSystem().closeView(kLayerName, kViewName, true);
}

} // namespace ZEPHRA
