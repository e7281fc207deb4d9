/*
 * Lets the user choose, with three linked pickers, what one user-defined control does. What
 * differs between kinds of control comes in as a UserDefinedPageKind and a vocabulary, so the
 * logic is shared. eventRefresh has loadChoice turn the stored texts into three row numbers and
 * fills the pickers from them; the picker slots then change only these numbers. executeOk turns
 * the numbers back into texts and writes them; until then the choice lives in the page alone. Each
 * choice decides which rows the next one offers, so the numbers must be settled in the order
 * function, parameter 1, parameter 2.
 */
#include "ZephraGUI/Setting/view_SettingUserDefinedCore.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraGUI/Common/util_userDefinedCore.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <map>
#include <memory>

namespace ZEPHRA {

namespace {
    using UIWidgets::PALabelProperty;
    using UIWidgets::PAWidgetFactory;

    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kColumnTitleFont = 10;
    constexpr int32_t kPickerY = 130;
    constexpr int32_t kPickerWidth = 200;
    // Seven rows fit into a picker: 280 / 40 = 7.
    constexpr int32_t kPickerHeight = 280;
    constexpr int32_t kRowHeight = 40;
    // The focus frame stands this far around the focused picker; its ring is kFocusRing wide.
    constexpr int32_t kFocusMargin = 6;
    // Less than kFocusMargin, so a gap of 6 - 4 = 2 pixels stays between the ring and the picker.
    constexpr int32_t kFocusRing = 4;
    constexpr int32_t kFocusBarEnd = 15;
    constexpr int32_t kFocusBarHalfHeight = 9;
    // The panel key that moves the focus between the pickers.
    constexpr int32_t kFocusKeyIndex = 8;
    const char* const kFocusImage = ":/ChView/ChView_focus_pink";
    const char* const kFunctionPicker = "PickerFunc";
    const char* const kParameter1Picker = "PickerParam1";
    const char* const kParameter2Picker = "PickerParam2";

    struct ColumnTitle {
        const char* name;
        int32_t x;
        const char* text;
        const char* picker;
    };
    // Ties each title label to the picker below it by object name. The constructor uses the table
    // to create and fill the labels, mouseTitle to find the picker for a clicked title.
    const ColumnTitle kColumnTitles[] = {
        { "TitleFunc", 46, "\nFunction", kFunctionPicker },
        { "TitleParam1", 301, "\nParameter 1", kParameter1Picker },
        { "TitleParam2", 559, "\nParameter 2", kParameter2Picker },
    };

    // The layout of one kind, made once: its records point into it.
    struct KindLayout {
        // Both label blocks sit beside the records that hold their addresses, so a KindLayout must
        // stay at one place in memory once the records are made.
        PALabelProperty controlTitle;
        PALabelProperty columnTitle;
        std::vector<ZephraWidgetRecord> records;
    };

    // Only the address of the block goes into the record, so the block must outlive it.
    ZephraWidgetRecord labelRecord(
        const char* name, int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height, const void* block)
    {
        return ZephraWidgetRecord { PAWidgetFactory::TypeLabel, name, tag, x, y, width, height, nullptr, nullptr,
            nullptr, 1, 0, 0, nullptr, nullptr, block, nullptr };
    }

    // Builds the table on the first call for a kind and returns the same one afterwards. The cache
    // is keyed by the address of the kind, so a kind must be one lasting object; a temporary copy
    // would get a layout of its own. The unique_ptr keeps each layout in place when the map grows.
    const ZephraWidgetRecord* layoutOf(const UserDefinedPageKind& kind)
    {
        static std::map<const UserDefinedPageKind*, std::unique_ptr<KindLayout>> layouts;
        std::unique_ptr<KindLayout>& layout = layouts[&kind];
        if (layout != nullptr)
            return layout->records.data();
        layout.reset(new KindLayout {
            { false, 0, "white", kCentred, "", KVariant(), UIWidgets::BackgroundColour, "transparent" },
            { false, kColumnTitleFont, kind.columnTitleColour, kCentred, "", KVariant(), UIWidgets::BackgroundColour,
                "transparent" },
            {} });
        layout->records.push_back(labelRecord("ControlTitle", View_SettingUserDefinedCore::kControlTitleTag,
            kind.titleX, kind.titleY, kind.titleWidth, kind.titleHeight, &layout->controlTitle));
        // The three titles share one tag and one block with an empty text. They can be told apart
        // only by object name, and the constructor gives each its own text.
        for (const ColumnTitle& title : kColumnTitles)
            layout->records.push_back(labelRecord(
                title.name, View_SettingUserDefinedCore::kColumnTitleTag, title.x, 65, 196, 61, &layout->columnTitle));
        // The factory gets a bare pointer without a count, so this empty record has to mark the
        // end of the table.
        layout->records.push_back(ZephraWidgetRecord {});
        return layout->records.data();
    }
} // namespace

// Builds labels, pickers and focus bar first and binds the model parameters last. The pickers
// start with the lists of function 0; the stored assignment shows up only with eventRefresh.
View_SettingUserDefinedCore::View_SettingUserDefinedCore(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, Util_userDefinedCore& vocabulary, const UserDefinedPageKind& kind)
    : View_AbstractIncoming(viewInfo, parent)
    , m_vocabulary(vocabulary)
    , m_kind(kind)
{
    setObjectName(QString::fromLatin1(kind.viewName));
    installEventFilter(this);
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_ud_picker_blank"));

    ZephraWidgetFactory factory;
    if (factory.build(this, layoutOf(kind)) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_controlTitle = qobject_cast<UIWidgets::PALabel*>(findChildByTag(kControlTitleTag, -1));
    for (const ColumnTitle& title : kColumnTitles) {
        if (auto* label = findChild<UIWidgets::PALabel*>(QString::fromLatin1(title.name)))
            label->setText(QString::fromLatin1(title.text));
    }

    // The order of these three calls is the order in which the focus key walks through the
    // pickers, because makePicker appends to m_pickers.
    m_functionPicker = makePicker(
        kFunctionPicker, 46, m_vocabulary.functionNames(), &View_SettingUserDefinedCore::selectedPickerFunc);
    m_parameter1Picker
        = makePicker(kParameter1Picker, 303, parameter1Names(0), &View_SettingUserDefinedCore::selectedPickerParam1);
    m_parameter2Picker
        = makePicker(kParameter2Picker, 560, parameter2Names(0, 0), &View_SettingUserDefinedCore::selectedPickerParam2);

    m_focusBar = new UIWidgets::PAWidget(this);
    m_focusBar->setObjectName(QStringLiteral("FocusBar"));
    m_focusBar->setClickable(false);
    // It lies over the picker: a click goes through to the rows.
    m_focusBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusBar->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The bar starts around the function picker, which setDefaultFocus also picks when the page
    // opens.
    m_focusBar->setGeometry(m_functionPicker != nullptr
            ? m_functionPicker->geometry().adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin, kFocusMargin)
            : QRect());
    connect(m_focusBar, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingUserDefinedCore::paintFocusBar);
    setUpFocusPulse(m_pulse, m_focusBar);

    for (UIWidgets::PAWidget* child : findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->tag() == kColumnTitleTag)
            connect(child, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingUserDefinedCore::mouseTitle);
    }

    setParameterName(QString::fromLatin1(kind.bankParameter), BankSlot, false);
    // The names are bound with the kind's token in place of a real node, since bank and control
    // can change; evaluateParameterAddress puts the node in. The bank's own name carries no token,
    // so it can be read without knowing the node.
    const QString token = QString::fromLatin1(kind.aliasToken);
    setParameterName(token + QStringLiteral("/Function:0"), FunctionSlot, false);
    setParameterName(token + QStringLiteral("/Parameter1:0"), Parameter1Slot, false);
    setParameterName(token + QStringLiteral("/Parameter2:0"), Parameter2Slot, false);
    // A kind without an option leaves OptionSlot unbound; executeOk tests the same flag before it
    // writes there.
    if (kind.hasOption)
        setParameterName(token + QStringLiteral("/Option:0"), OptionSlot, false);
}

View_SettingUserDefinedCore::~View_SettingUserDefinedCore() = default;

// Creates a picker as a child of the page, so Qt deletes it with the page and m_pickers holds
// plain pointers. Its table reports to the page's eventFilter, which lets a press on a row move
// the focus.
Widget_Picker* View_SettingUserDefinedCore::makePicker(
    const char* name, int32_t x, const QStringList& rows, void (View_SettingUserDefinedCore::*slot)(int))
{
    auto* picker = new Widget_Picker(this);
    picker->setObjectName(QString::fromLatin1(name));
    if (picker->setup(QRect(x, kPickerY, kPickerWidth, kPickerHeight), QSize(kPickerWidth, kRowHeight), rows, 0)
        != UIWidgets::kResultOk)
        K_DBGBRK();
    connect(picker, &Widget_Picker::selected, this, slot);
    connect(
        picker, &UIWidgets::PAWidget::delegatePanelButtonEvent, this, &View_SettingUserDefinedCore::pickerPanelButton);
    if (picker->installTableEventFilter(this) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_pickers.push_back(picker);
    return picker;
}

// Replaces the token by the node of the selected bank and the edited control. The first arg()
// fills the lower marker, %0, with the bank, the second fills %1 with the control: for keys, bank
// 2 and control 3 give "/ConsoleSetup/UserDefinedKeys:0/Bank:2/Key:3". Addresses without the token
// pass unchanged.
bool View_SettingUserDefinedCore::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answered = View_AbstractIncoming::evaluateParameterAddress(widget, parameter);
    const QString token = QString::fromLatin1(m_kind.aliasToken);
    if (parameter.contains(token)) {
        const QString node = QString::fromLatin1(m_kind.controlNode).arg(parameterInt(BankSlot)).arg(m_controlIndex);
        parameter.replace(token, node);
    }
    return answered;
}

// Takes the control from "_Index" and limits it to the last one, so that it can index titleImages:
// with six controls, 9 becomes 5. A missing or unreadable index gives control 0. It is set before
// the base class opens the page, because addresses depend on it.
int32_t View_SettingUserDefinedCore::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    bool readable = false;
    const uint32_t index = properties.value(QStringLiteral("_Index")).toUInt(&readable);
    m_controlIndex = readable ? static_cast<int32_t>(qMin<uint32_t>(index, m_kind.controlCount - 1)) : 0;
    return View_AbstractIncoming::eventOpen(rect, properties);
}

// Drops a choice not yet confirmed and shows the stored one again. loadChoice has to come first,
// since the picker rows and both parameter lists are taken from the numbers it sets.
int32_t View_SettingUserDefinedCore::eventRefresh()
{
    const int32_t result = View_AbstractIncoming::eventRefresh();
    if (m_controlTitle != nullptr && m_controlIndex < m_kind.controlCount)
        m_controlTitle->setText(QString::fromLatin1(m_kind.titleImages[m_controlIndex]));
    loadChoice();
    m_functionPicker->setCurrentIndex(m_function, false);
    showParameterLists();
    update();
    return result;
}

int32_t View_SettingUserDefinedCore::eventOpened()
{
    setDefaultFocus();
    m_pulse.start();
    return View_AbstractIncoming::eventOpened();
}

int32_t View_SettingUserDefinedCore::eventClose()
{
    m_pulse.stop();
    return View_AbstractIncoming::eventClose();
}

// Does nothing but report failure while another view lies on top, so the focus is not taken from
// that view.
int32_t View_SettingUserDefinedCore::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    return focusPicker(m_functionPicker);
}

int32_t View_SettingUserDefinedCore::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    // The bank is part of the address of the other slots, so a new bank means another assignment
    // to show. Changes in the other slots cause no refresh, so the writes in executeOk do not
    // reload the choice halfway through.
    if (slot == BankSlot)
        return refresh();
    return UIWidgets::kResultOk;
}

// A function without a name builder has no parameter 1, which gives an empty list.
QStringList View_SettingUserDefinedCore::parameter1Names(int32_t function) const
{
    const NameListBuilder builder = m_vocabulary.parameter1NameBuilder(function);
    return builder != nullptr ? builder(function) : QStringList();
}

QStringList View_SettingUserDefinedCore::parameter2Names(int32_t function, int32_t parameter1) const
{
    const NameListBuilder builder = m_vocabulary.parameter2NameBuilder(function, parameter1);
    return builder != nullptr ? builder(parameter1) : QStringList();
}

// Asks for both the vocabulary's consent and a row in the list: with three names, row 3 is refused
// even if the vocabulary accepts it.
bool View_SettingUserDefinedCore::isParameter2Shown(int32_t function, int32_t parameter1, int32_t parameter2) const
{
    return m_vocabulary.isValidParameter2(function, parameter1, parameter2)
        && parameter2 < parameter2Names(function, parameter1).size();
}

// A value that is not a string reads as an empty text, which loadChoice then looks up like any
// other.
QString View_SettingUserDefinedCore::storedText(uint32_t slot) const
{
    const KVariant value = parameterValue(slot);
    const char* text = value.getType() == KVariant::TypeString ? value.getString() : nullptr;
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

// Looks up each stored text among the keys of the current vocabulary; the first match wins and -1
// stands for none. The three numbers are valid only together, so a failed parameter resets the
// earlier ones too: function row 3 and parameter 1 row 2 with a refused parameter 2 end as 0, 0,
// 0.
void View_SettingUserDefinedCore::loadChoice()
{
    const QString function = storedText(FunctionSlot);
    const QString parameter1 = storedText(Parameter1Slot);
    m_function = -1;
    const int32_t functions = m_vocabulary.functionNames().size();
    for (int32_t f = 0; f < functions && m_function < 0; ++f) {
        if (m_vocabulary.functionKey(f) == function)
            m_function = f;
    }
    if (!m_vocabulary.isValidFunction(m_function))
        m_function = 0;

    m_parameter1 = -1;
    const int32_t parameter1Rows = parameter1Names(m_function).size();
    for (int32_t p = 0; p < parameter1Rows && m_parameter1 < 0; ++p) {
        if (m_vocabulary.parameter1Key(m_function, p) == parameter1)
            m_parameter1 = p;
    }
    // Keeping the function here would pair it with a parameter the user never stored.
    if (!m_vocabulary.isValidParameter1(m_function, m_parameter1)) {
        m_function = 0;
        m_parameter1 = 0;
    }

    m_parameter2 = 0;
    // For such a bookmark Parameter2 holds a channel and not one of the picker's rows, so looking
    // it up could wrongly discard the whole assignment.
    if (m_vocabulary.isBookmarkWithSel(function, parameter1))
        return;
    const QString parameter2 = storedText(Parameter2Slot);
    m_parameter2 = -1;
    const int32_t parameter2Rows = parameter2Names(m_function, m_parameter1).size();
    for (int32_t p = 0; p < parameter2Rows && m_parameter2 < 0; ++p) {
        if (m_vocabulary.parameter2Value(m_function, m_parameter1, p) == parameter2)
            m_parameter2 = p;
    }
    if (!isParameter2Shown(m_function, m_parameter1, m_parameter2)) {
        m_function = 0;
        m_parameter1 = 0;
        m_parameter2 = 0;
    }
}

// A list without a builder is not replaced, so that picker keeps the rows it had.
void View_SettingUserDefinedCore::showParameterLists()
{
    if (m_vocabulary.parameter1NameBuilder(m_function) != nullptr)
        m_parameter1Picker->setItems(parameter1Names(m_function), m_parameter1);
    if (m_vocabulary.parameter2NameBuilder(m_function, m_parameter1) != nullptr)
        m_parameter2Picker->setItems(parameter2Names(m_function, m_parameter1), m_parameter2);
}

// Rows of the parameter pickers mean something only under their function, so a new function starts
// both again at row 0. With rows 4, 2, 5 chosen, picking function 6 gives 6, 0, 0.
void View_SettingUserDefinedCore::selectedPickerFunc(int row)
{
    if (!m_vocabulary.isValidFunction(row))
        return;
    m_function = row;
    m_parameter1 = 0;
    m_parameter2 = 0;
    showParameterLists();
}

// Changes parameter 1 under the current function and starts parameter 2 again at row 0, as its
// rows depend on both.
void View_SettingUserDefinedCore::selectedPickerParam1(int row)
{
    if (!m_vocabulary.isValidParameter1(m_function, row))
        return;
    m_parameter1 = row;
    m_parameter2 = 0;
    if (m_vocabulary.parameter2NameBuilder(m_function, m_parameter1) != nullptr)
        m_parameter2Picker->setItems(parameter2Names(m_function, m_parameter1), 0);
}

void View_SettingUserDefinedCore::selectedPickerParam2(int row)
{
    if (isParameter2Shown(m_function, m_parameter1, row))
        m_parameter2 = row;
}

int32_t View_SettingUserDefinedCore::writeText(const QString& text, uint32_t slot)
{
    if (modelData(slot) == nullptr)
        return UIWidgets::kResultFailed;
    // Held in a variable because constData() points into it and must stay valid until the value
    // has been handed over.
    const QByteArray latin1 = text.toLatin1();
    return setParameterValue(KVariant(latin1.constData(), static_cast<uint32_t>(latin1.size())), slot);
}

// Writes the choice as texts and closes the page, even when a write fails. A function outside the
// kind's count writes nothing.
int32_t View_SettingUserDefinedCore::executeOk()
{
    if (m_function >= 0 && m_function < m_kind.functionCount) {
        const QString function = m_vocabulary.functionKey(m_function);
        const QString parameter1 = m_vocabulary.parameter1Key(m_function, m_parameter1);
        // A kept assignment keeps its bookmark (Option) and, for a bookmark selecting a channel,
        // that channel (Parameter2): neither is chosen on this page.
        const bool kept = function == storedText(FunctionSlot) && parameter1 == storedText(Parameter1Slot);
        // kept has to be worked out before this line, since the writes change the stored texts it
        // compares with. The results are joined by OR: a failure sets the top bit, so one failed
        // write leaves the sum negative while the others still run.
        int32_t result = writeText(function, FunctionSlot);
        result |= writeText(parameter1, Parameter1Slot);
        // A kept bookmark with a channel leaves Parameter2 alone; a kept assignment of another
        // sort still gets its new Parameter2. A changed assignment writes Parameter2 and, where
        // the kind has one, clears the Option that belonged to the old one.
        if (!kept || !m_vocabulary.isBookmarkWithSel(function, parameter1))
            result |= writeText(m_vocabulary.parameter2Value(m_function, m_parameter1, m_parameter2), Parameter2Slot);
        if (m_kind.hasOption && !kept)
            result |= writeText(QString(), OptionSlot);
        if (result < 0)
            K_DBGBRK();
    }
    return closeView();
}

// Moves keyboard focus and bar together, so that the frame surrounds the picker that gets the
// keys. Both are children of the page and share its coordinates: the picker at 46, 130 sized 200 x
// 280 gets a bar at 40, 124 sized 212 x 292.
int32_t View_SettingUserDefinedCore::focusPicker(Widget_Picker* picker)
{
    if (m_focusBar == nullptr || picker == nullptr)
        return UIWidgets::kResultFailed;
    if (picker == m_focused && picker->hasFocus())
        return UIWidgets::kResultOk;
    m_focusBar->setGeometry(picker->geometry().adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin, kFocusMargin));
    m_focusBar->raise();
    picker->setFocus(Qt::OtherFocusReason);
    m_focused = picker;
    m_focusBar->update();
    return UIWidgets::kResultOk;
}

// A press on a picker or on anything inside it moves the focus there. The event still goes on to
// the base class, so the press can also select a row.
bool View_SettingUserDefinedCore::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        for (Widget_Picker* picker : m_pickers) {
            if (picker == widget || picker->isAncestorOf(widget))
                focusPicker(picker);
        }
    }
    return View_AbstractIncoming::eventFilter(watched, event);
}

// Reacts to the release of the focus key on the focused picker and leaves other events unconsumed.
// The step wraps around: from index 2, (2 + 1) % 3 leads back to 0. If the kind asks for rows and
// the next picker has none, the focus stays where it is.
void View_SettingUserDefinedCore::pickerPanelButton(
    UIWidgets::PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (event.type() != UIWidgets::GUIEventTypes::instance().buttonRelease || event.panelId().index1() != kFocusKeyIndex
        || &widget != m_focused)
        return;
    returnConsumed = true;
    for (size_t i = 0; i < m_pickers.size(); ++i) {
        if (m_pickers[i] != m_focused)
            continue;
        Widget_Picker* next = m_pickers[(i + 1) % m_pickers.size()];
        if (!m_kind.focusNeedsRows || !next->items().isEmpty())
            focusPicker(next);
        return;
    }
}

void View_SettingUserDefinedCore::paintFocusBar(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (m_focused == nullptr || !m_focused->hasFocus())
        return;
    QPainter painter(&widget);
    // The pulse runs between 0 and 1, so the opacity moves between 1.0 and 0.3; at 0.5 it is 0.65.
    // The lower limit keeps the frame visible throughout.
    painter.setOpacity((1.0 - m_pulse.currentValue()) * 0.7 + 0.3);
    // The pill's ring around the picker: the list inside stays readable.
    painter.setClipRegion(
        QRegion(widget.rect()) - QRegion(widget.rect().adjusted(kFocusRing, kFocusRing, -kFocusRing, -kFocusRing)));
    (void)UIWidgets::paintNinePatchImage(painter, widget.rect(), QString::fromLatin1(kFocusImage), kFocusBarEnd,
        kFocusBarEnd, kFocusBarHalfHeight, kFocusBarHalfHeight);
}

// Releasing the mouse on a column title focuses the picker below it, found through kColumnTitles.
void View_SettingUserDefinedCore::mouseTitle(UIWidgets::PAWidget& widget, QMouseEvent& event, bool&)
{
    if (event.type() != QEvent::MouseButtonRelease)
        return;
    for (const ColumnTitle& title : kColumnTitles) {
        if (widget.objectName() == QLatin1String(title.name))
            focusPicker(findChild<Widget_Picker*>(QString::fromLatin1(title.picker)));
    }
}

void View_SettingUserDefinedCore::paintEvent(QPaintEvent* event)
{
    View_AbstractIncoming::paintEvent(event);
    QPainter painter(this);
    // Drawn after the base class, so it covers the base background; the pickers are child widgets
    // and paint over it.
    UIWidgets::paintImage(painter, QPoint(11, 90), QStringLiteral(":/Setting/UserDefined/ud_picker_bg"));
}

} // namespace ZEPHRA
