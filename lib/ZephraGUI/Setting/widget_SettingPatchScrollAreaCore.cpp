/*
 * Arranges plates in a grid inside a scroll area with a scroll bar beside it, and brings the plate
 * of the current value into view. construct makes the containers first, then fills and wires them,
 * and last collects the plates for the meter, repaint and connection calls. Selecting a value or
 * channel stores it and then goes through showCurrentPlate, which rebinds, scrolls and moves the
 * focus; showing the widget takes the same path. Plate addresses may contain an alias, which is
 * replaced by the selected channel when they are evaluated.
 */
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/Common/widget_AbstractPlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"
#include "ZephraGUI/ZephraView.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QEvent>
#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {
    // buildLayout gives these tags to the two widgets in its table and finds them again by the
    // same numbers.
    constexpr int32_t kContentTag = 0;
    constexpr int32_t kScrollBarTag = 1;
    constexpr int32_t kScrollBarX = 649;
    constexpr int32_t kScrollBarWidth = 23;
    constexpr int32_t kVisibleRowsBelow = 3;
    const char* const kBackground = "#242424";
    const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";
    const QString kChannelAlias = QStringLiteral("#SEL_SELCT");

    // Values handed to setSelected to tell a plate which corner of the grid it sits in.
    enum Corner : int32_t { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };

    const UIWidgets::PABaseProperty& contentBlock()
    {
        // The layout table passes this block on by pointer, so it is static and outlives the call.
        static const UIWidgets::PABaseProperty block { KVariant(kBackground, 7), UIWidgets::BackgroundColour,
            kBackground };
        return block;
    }

} // namespace

const Widget_ScrollBarProperty& Widget_SettingPatchScrollAreaCore::scrollBarBlock()
{
    static const Widget_ScrollBarProperty block { nullptr, UIWidgets::PAScrollArea::kVertical,
        KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
        UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr,
        UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
    return block;
}


Widget_SettingPatchScrollAreaCore::Widget_SettingPatchScrollAreaCore(
    QWidget* parent, const QString& title, const QString& message)
    : PAWidget(parent)
    , m_title(title)
    , m_message(message)
{
    installEventFilter(this);
    setParameterName(QString::fromLatin1(kSelectedChannel), 1, false);
}

Widget_SettingPatchScrollAreaCore::~Widget_SettingPatchScrollAreaCore()
{
    // The child widgets are deleted later, by the base class destructor. Taking the filters off
    // now keeps their last events from reaching an object that is already partly destroyed.
    removeEventFilter(this);
    if (m_scrollBar != nullptr)
        m_scrollBar->removeEventFilter(this);
    if (m_scrollArea != nullptr)
        m_scrollArea->removeEventFilter(this);
}

void Widget_SettingPatchScrollAreaCore::construct(const SettingPatchPlateList& list)
{
    // On failure no plates are made and m_plates stays empty, so the loops over it do nothing.
    if (buildLayout(list) != UIWidgets::kResultOk)
        return;
    layoutPlates(list);
    // The plates exist only after layoutPlates. Call construct once: a second call would find the
    // earlier plates again and append them twice.
    for (Widget_AbstractPlate* plate : findChildren<Widget_AbstractPlate*>()) {
        m_plates.append(plate);
        connect(
            plate, &UIWidgets::PAButton::confirmStateChange, this, &Widget_SettingPatchScrollAreaCore::refuseOffValue);
    }
}

int32_t Widget_SettingPatchScrollAreaCore::buildLayout(const SettingPatchPlateList& list)
{
    resize(kWidth, list.areaHeight);
    // The content starts with height 0, because its real height is known only after the plates are
    // counted. The empty record closes the table.
    const ZephraWidgetRecord table[] = {
        { ZephraWidgetFactory::TypeBase, "SettingPatchContent", kContentTag, 0, 0, kAreaWidth, 0, nullptr, nullptr,
            nullptr, 0, 0, 0, nullptr, nullptr, &contentBlock(), nullptr },
        { ZephraWidgetFactory::ConsoleScrollBar, "SettingPatchScrollBar", kScrollBarTag, kScrollBarX, 0,
            kScrollBarWidth, list.areaHeight, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &scrollBarBlock(),
            nullptr },
        ZephraWidgetRecord {},
    };
    ZephraWidgetFactory factory;
    factory.build(this, table);
    // The result of build is not used; a widget that could not be made shows up as a null pointer
    // in the check below.
    m_content = qobject_cast<UIWidgets::PABase*>(findChildByTag(kContentTag, -1));
    m_scrollBar = qobject_cast<Widget_ScrollBar*>(findChildByTag(kScrollBarTag, -1));
    m_scrollArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    if (m_scrollArea == nullptr || m_scrollBar == nullptr || m_content == nullptr)
        return UIWidgets::kResultFailed;
    return UIWidgets::kResultOk;
}

void Widget_SettingPatchScrollAreaCore::layoutPlates(const SettingPatchPlateList& list)
{
    ZephraWidgetFactory factory;
    int32_t cell = 0;
    // A list that stops early keeps the plates built so far.
    (void)buildPlates(factory, list, cell);
    // Counts grid positions, so skipped cells are included.
    m_cells = cell;
    // The row count is rounded up so that a partly filled last row gets its full height: with 4
    // columns, 9 cells give (9 + 3) / 4 = 3 rows. With no cells the height of 0 from the layout
    // table remains.
    if (cell > 0)
        m_content->setGeometry(0, 0, kAreaWidth, (cell + kColumns - 1) / kColumns * kCellHeight);
    // The visible height is the smaller of the area and the content, and the scroll bar below gets
    // the same one.
    int32_t height = list.areaHeight;
    if (m_content->height() < list.areaHeight) {
        // Nothing to scroll: a press acts at once.
        height = m_content->height();
        for (UIWidgets::PAButton* button : m_content->findChildren<UIWidgets::PAButton*>())
            button->setHoldTime(0);
    }
    m_scrollArea->setGeometry(0, 0, kAreaWidth, height);
    m_scrollArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_scrollArea->setContent(m_content);
    m_scrollArea->setSnapUnit(kCellHeight);
    m_scrollArea->setFlickEnabled(true);
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_scrollBar->setGeometry(kScrollBarX, 0, kScrollBarWidth, height);
    m_scrollBar->setBuddy(m_scrollArea);
    // The scroll area was created after the bar and therefore lies above it; this brings the bar
    // back to the front.
    m_scrollBar->raise();
    // Both filters serve eventFilter, which gives the scroll area the focus on a press, and both
    // are taken off in the destructor.
    m_scrollBar->installEventFilter(this);
    m_scrollArea->installEventFilter(this);
    m_scrollArea->setFocus(Qt::OtherFocusReason);
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaCore::buildPlate(
    ZephraWidgetFactory& factory, uint32_t type, const char* name, const void* block)
{
    return makePlate(factory, m_content, type, name, block);
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaCore::makePlate(
    ZephraWidgetFactory& factory, QWidget* parent, uint32_t type, const char* name, const void* block)
{
    // Made without a layout record, which would clear the label slots the plate binds itself.
    auto* plate = qobject_cast<Widget_AbstractPlate*>(factory.create(parent, type, block, 0, 0, 0, 0));
    // The cast yields null both when nothing was created and when the widget is not a plate;
    // buildPlates stops at either.
    if (plate == nullptr)
        return nullptr;
    plate->setObjectName(QString::fromLatin1(name));
    plate->setClickable(true);
    // A click on a plate must not take the keyboard focus away from the scroll area.
    plate->setFocusPolicy(Qt::NoFocus);
    return plate;
}

int32_t Widget_SettingPatchScrollAreaCore::buildPlates(
    ZephraWidgetFactory& factory, const SettingPatchPlateList& list, int32_t& cell)
{
    if (list.items == nullptr)
        return UIWidgets::kResultFailed;
    // Tags count real plates only, while cell also counts gaps: with firstTag 100, plates in cells
    // 0 and 2 around a gap in cell 1 get tags 100 and 101.
    int32_t built = 0;
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const SettingPatchPlateItem& item = list.items[i];
        for (int32_t k = 0; k < item.count; ++k) {
            // An empty item leaves as many free cells as its count says and uses up no tag.
            if (isEmptyItem(list, item)) {
                skipCell(cell++);
                continue;
            }
            Widget_AbstractPlate* plate = buildCellPlate(factory, list, item, k);
            // Stopping here leaves cell at the number of positions filled so far, which
            // layoutPlates still uses for the height. The bottom corners are then not marked.
            if (plate == nullptr)
                return UIWidgets::kResultFailed;
            plate->setTag(list.firstTag + built++);
            plate->setEnabled(item.enabled != 0);
            placePlate(*plate, cell++);
        }
    }
    finishCorners(cell);
    return UIWidgets::kResultOk;
}

void Widget_SettingPatchScrollAreaCore::placePlate(Widget_AbstractPlate& plate, int32_t cell)
{
    // Cells run from left to right and then down: with 4 columns, cell 6 lands in column 2 of row
    // 1, both counted from 0.
    plate.setGeometry((cell % kColumns) * kCellWidth, (cell / kColumns) * kCellHeight, kPlateWidth, kPlateHeight);
    if (cell == 0)
        plate.setSelected(TopLeft);
    if (cell == kColumns - 1)
        plate.setSelected(TopRight);
    // The bottom corners are known only at the end, so the first plate of the latest row and the
    // last plate placed are remembered for finishCorners.
    if (cell % kColumns == 0)
        m_rowStart = &plate;
    m_lastPlate = &plate;
}

void Widget_SettingPatchScrollAreaCore::skipCell(int32_t cell)
{
    // Without this, a last row that begins with a gap would give the bottom left corner to a plate
    // of an earlier row.
    if (cell % kColumns == 0)
        m_rowStart = nullptr;
}

void Widget_SettingPatchScrollAreaCore::finishCorners(int32_t cells)
{
    if (m_rowStart != nullptr)
        m_rowStart->setSelected(BottomLeft);
    // Only a full last row reaches the right edge: with 4 columns, 8 cells mark the corner and 7
    // do not.
    if (m_lastPlate != nullptr && cells > kColumns - 1 && cells % kColumns == 0)
        m_lastPlate->setSelected(BottomRight);
}

int32_t Widget_SettingPatchScrollAreaCore::selectValue(int32_t value)
{
    // The value is stored first, because showCurrentPlate looks up the plate from what is stored.
    setSelectedValue(value);
    return showCurrentPlate();
}

int32_t Widget_SettingPatchScrollAreaCore::selectChannel(const QString& address)
{
    setSelectedChannel(address);
    return showCurrentPlate();
}

int32_t Widget_SettingPatchScrollAreaCore::showCurrentPlate()
{
    // Rebinding comes before the lookup, so that the plates already follow the newly stored
    // channel or value.
    rebindParameters(true);
    if (Widget_AbstractPlate* plate = currentPlate())
        scrollToPlate(plate);
    // Walks up to the enclosing view. The focus moves only when that view is on top, so a grid in
    // a covered view does not take the keyboard from the visible one; without such a view the
    // focus stays where it is.
    QWidget* each = parentWidget();
    while (each != nullptr && qobject_cast<ZephraView*>(each) == nullptr)
        each = each->parentWidget();
    auto* view = qobject_cast<ZephraView*>(each);
    if (view != nullptr && view->isTopView() && m_scrollArea != nullptr)
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

int32_t Widget_SettingPatchScrollAreaCore::scrollToPlate(QWidget* plate)
{
    if (plate == nullptr || m_scrollArea == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t top = plate->y();
    const int32_t offset = m_scrollArea->offsetValue();
    // With plates 50 high and offset 100, tops from 100 to 250 count as visible and nothing moves.
    // A plate at 300 sets the offset to 250, which keeps one plate height above it in sight. The
    // first row uses 0, since 0 - 50 would be negative.
    if (top < offset || top > offset + kVisibleRowsBelow * plate->height())
        m_scrollArea->setOffsetValue(top == 0 ? 0 : top - plate->height());
    return UIWidgets::kResultOk;
}

int32_t Widget_SettingPatchScrollAreaCore::connectPlates(Widget_SettingPatchScrollAreaCore* grid, QObject* view)
{
    if (grid == nullptr || view == nullptr)
        return UIWidgets::kResultFailed;
    // Needs construct to have run, as the list of plates is empty before. The view is a plain
    // QObject, so the connections go by signature text: its slots must match these strings
    // exactly, and a mismatch shows only at run time.
    for (Widget_AbstractPlate* plate : grid->plates()) {
        QObject::connect(plate,
            SIGNAL(delegateModelValueChanged(UIWidgets::PAWidget&, uint32_t, const ModelFramework::IModelData&, bool&)),
            view,
            SLOT(delegateModelValueChanged(UIWidgets::PAWidget&, uint32_t, const ModelFramework::IModelData&, bool&)));
        QObject::connect(plate, SIGNAL(confirmStateChange(UIWidgets::PAButton*, bool&)), view,
            SLOT(confirmStateChangeEvent(UIWidgets::PAButton*, bool&)));
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_SettingPatchScrollAreaCore::updateMeters()
{
    for (Widget_AbstractPlate* plate : m_plates)
        plate->updateMeterIndicator();
    return UIWidgets::kResultOk;
}

int32_t Widget_SettingPatchScrollAreaCore::invalidatePlates()
{
    for (Widget_AbstractPlate* plate : m_plates)
        plate->invalidate();
    return UIWidgets::kResultOk;
}

bool Widget_SettingPatchScrollAreaCore::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The base class has its turn first, then the alias is replaced in whatever address results.
    // With channel "/Mixing/Mix:2", "#SEL_SELCT/Label:0" becomes "/Mixing/Mix:2/Label:0". While no
    // channel is selected the alias stays in place, and the return value is the base's in either
    // case.
    const bool answered = PAWidget::evaluateParameterAddress(widget, parameter);
    if (!m_channel.isEmpty() && parameter.contains(kChannelAlias))
        parameter.replace(kChannelAlias, m_channel);
    return answered;
}

void Widget_SettingPatchScrollAreaCore::refuseOffValue(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    // The flag is only ever cleared here. For other requests it is left alone, so the answer of
    // another slot on the same signal stands.
    if (pButton != nullptr && SettingPatchConfirmation::isOffRequest(*pButton))
        returnConsumed = false;
}

bool Widget_SettingPatchScrollAreaCore::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the scroll bar also gives the focus to the scroll area. The event is not consumed
    // but goes on to the base class, so scrolling still works.
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_scrollArea != nullptr
        && (watched == m_scrollArea || (m_scrollBar != nullptr && watched == m_scrollBar)))
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    return PAWidget::eventFilter(watched, event);
}

void Widget_SettingPatchScrollAreaCore::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same colour as the content block, so the space the content does not cover looks no
    // different.
    painter.fillRect(rect(), QColor(kBackground));
}

void Widget_SettingPatchScrollAreaCore::showEvent(QShowEvent* event)
{
    PAWidget::showEvent(event);
    // A selection made while the widget was hidden is brought into view and given the focus now.
    showCurrentPlate();
}

} // namespace ZEPHRA
