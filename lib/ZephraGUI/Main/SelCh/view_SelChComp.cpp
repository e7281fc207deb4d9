/*
 * Runs the compressor page: the layout tables supply the controls, while the curve and the key-in
 * popup are made in code. Model changes arrive by slot in modelValueChanged, and refreshModule
 * brings the widgets into line with the channel. User choices go to the model, and the display
 * follows when the model reports the change. The one-knob switch decides which controls work, what
 * may take the focus and whether a confirmation opens first. The constructor has to build the
 * tables before anything is looked up by tag.
 */
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"

#include "ZephraGUI/Common/SelChModule/view_SelChCompLayout.h"
#include "ZephraGUI/Common/widget_CompCurve.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <iterator>

namespace ZEPHRA {

namespace {
    // The index is the slot number. The first two entries are null and must stay out of
    // kBindOrder, which lists the other slots; a new slot needs an entry in both, or it is never
    // bound.
    const char* const kSlotParameters[] = {
        nullptr, // the selected channel, bound by the base
        nullptr,
        "#SEL_CH/Comp:0/KeyIn:0/SourceSelect:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "#SEL_CH/Signal:0/Relation:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0",
        "/StaticSetup/UserAccount/CurrentUserIndex",
        "#SEL_CH/Comp:0/On:0",
    };
    constexpr uint32_t kBindOrder[] = { 2, 3, 4, 5, 7, 6 };

    // The curve's slots 0 to 6.
    const char* const kCurveParameters[] = {
        "/ConsoleSetup/Common:0/SelectedCH:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Knee:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "#SEL_CH/Comp:0/On:0",
    };
    const char* const kThresholdParameter = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0";
    const QRectF kCurveDrawing(0, 3, 180, 180);
    const QRect kCurveGeometry(157, 157, 188, 182);
    constexpr int32_t kViewMode = 0;

    const View_SelChDynamics::MeterEntry kMeters[View_SelChDynamics::kMeterCount] = {
        { "MeterKeyInMono", 16 },
        { "MeterKeyInStL", 16 },
        { "MeterKeyInStR", 16 },
        { "MeterInMono", 14 },
        { "MeterInStL", 14 },
        { "MeterInStR", 14 },
        { "MeterGr", 17 },
        { "MeterOutMono", 18 },
        { "MeterOutStL", 18 },
        { "MeterOutStR", 18 },
    };

    // The order gives the popup index: 0 for pre, 1 for post. In capitals these are the values
    // written to the model, so the second text has to match kPostEQ letter for letter.
    const char* const kKeyInTexts[] = { "Self Pre EQ", "Self Post EQ" };
    const char* const kPostEQ = "SELF POST EQ";
    constexpr int32_t kPopupWidth = 200;
    constexpr int32_t kPopupFont = 11;
    constexpr int32_t kPopupNozzle = 91;
    constexpr int32_t kPopupTag = 3;
    constexpr int32_t kTextLimit = 20;
    constexpr int32_t kCopyComp = 7;
    constexpr int32_t kRatioSliderTag = 22;

    // The controls that the one-knob mode takes over: their knobs go and they stop working.
    bool isTakenOver(int32_t tag)
    {
        switch (tag) {
        case SelChCompLayout::kThresholdSliderTag:
        case kRatioSliderTag:
        case 24:
        case 26:
        case 28:
            return true;
        default:
            return false;
        }
    }

    // Labels, knee buttons and the threshold mark that only the full controls use.
    bool followsFullControls(int32_t tag)
    {
        // Tags 23, 25 and 27 alternate with the taken-over 24, 26 and 28. isTakenOver is asked
        // first, so a tag in both groups would be treated as taken over.
        return tag == SelChCompLayout::kThresholdMarkTag || tag == 6 || tag == 23 || tag == 25 || tag == 27
            || (tag >= 29 && tag <= 38);
    }
} // namespace

View_SelChComp::View_SelChComp(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChDynamics(viewInfo, parent, { 7, "View_SelChComp", kCopyComp, kMeters })
{
    ZephraWidgetFactory factory;
    if (factory.build(this, SelChCompLayout::table()) < 0 || factory.build(this, SelChCompLayout::compressorTable()) < 0)
        K_DBGBRK();
    for (uint32_t slot : kBindOrder)
        (void)setParameterName(QString::fromLatin1(kSlotParameters[slot]), slot, true);

    // The cast gives null if the tag is missing or belongs to another type; the page then works
    // without the control, and later uses test for null.
    m_oneKnobButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kOneKnobTag));
    if (m_oneKnobButton != nullptr)
        connect(m_oneKnobButton, &UIWidgets::PAButton::confirmStateChange, this,
            &View_SelChComp::confirmStateChangeEvent);

    // Made after the tables, so it lies above their widgets, and before the popup, which as the
    // later sibling lies above the curve.
    m_curve = new Widget_CompCurve(this, kViewMode, Widget_CompCurve::Compressor, kCurveDrawing);
    m_curve->setTag(kCurveTag);
    m_curve->setGeometry(kCurveGeometry);
    for (uint32_t slot = 0; slot < std::size(kCurveParameters); ++slot)
        (void)m_curve->setParameterName(QString::fromLatin1(kCurveParameters[slot]), slot, true);

    m_depthSlider = findByTag(kDepthSliderTag);
    m_thresholdMark = findByTag(SelChCompLayout::kThresholdMarkTag);
    setDefaultFocusWidget(findByTag(SelChCompLayout::kThresholdSliderTag));
    m_keyInButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kKeyInButtonTag));
    if (m_keyInButton != nullptr) {
        createKeyInPopup(m_keyInButton);
        connect(m_keyInButton, &UIWidgets::PAButton::released, this, &View_SelChComp::releaseButtonKeyInSrcSelect);
    }

    m_baseCompressor = qobject_cast<UIWidgets::PABase*>(findByTag(SelChCompLayout::kCompressorBaseTag));
    if (m_baseCompressor != nullptr) {
        connect(m_baseCompressor, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChComp::paintBase);
        // State 1 of each button stands for its knee text rather than a number.
        for (const SelChCompLayout::KneeButton& knee : SelChCompLayout::kKneeButtons)
            if (auto* button = qobject_cast<UIWidgets::PAButton*>(findByTag(knee.tag)))
                button->setStateValue(1, KVariant(knee.kneeText, kTextLimit));
    }
    findMeters();
}

View_SelChComp::~View_SelChComp() = default;

// Fills m_keyInItems as well, so the list is usable only once the popup exists. A second call
// changes nothing.
void View_SelChComp::createKeyInPopup(UIWidgets::PAButton* button)
{
    if (m_keyInPopup != nullptr)
        return;
    m_keyInItems = QStringList { QLatin1String(kKeyInTexts[0]), QLatin1String(kKeyInTexts[1]) };
    const QRect place = button->geometry();
    // Centres the popup below the button. A button at x 100 and 80 px wide has its Qt centre at
    // 139, so the popup starts at 139 + 1 - 100 = 40 and its middle meets the button's at 140.
    // Qt's bottom is the last row inside, hence the + 1 there.
    const QRect rect(place.center().x() + 1 - kPopupWidth / 2, place.bottom() + 1, kPopupWidth,
        Widget_PopupMenu::popupHeight(m_keyInItems.size()));
    m_keyInPopup = new Widget_PopupMenu(this, rect, m_keyInItems, 0, kPopupFont);
    (void)m_keyInPopup->setNozzle(Widget_PopupMenu::NozzleTop, kPopupNozzle);
    m_keyInPopup->setTag(kPopupTag);
    m_keyInPopup->hide();
    connect(m_keyInPopup, &Widget_PopupMenu::selected, this, &View_SelChComp::selectPopupMenuKeyInSrcSelect);
}

void View_SelChComp::releaseButtonKeyInSrcSelect(UIWidgets::PAButton*)
{
    if (m_keyInPopup == nullptr)
        return;
    (void)m_keyInPopup->setCurrentIndex(m_keyInIndex);
    (void)m_keyInPopup->popup(true);
}

// Writes the chosen text in capitals, so index 0 stores SELF PRE EQ. m_keyInIndex is not touched
// here: the slot's change notice runs refreshModule, which reads the value back.
void View_SelChComp::selectPopupMenuKeyInSrcSelect(int32_t index)
{
    if (index < 0 || index >= m_keyInItems.size() || modelData(SlotKeyInSelect) == nullptr)
        return;
    // Kept in a variable so that the pointer from constData stays valid while the KVariant is
    // made.
    const QByteArray value = m_keyInItems[index].toUpper().toLatin1();
    (void)setParameterValue(KVariant(value.constData(), kTextLimit), SlotKeyInSelect);
}

void View_SelChComp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/GateComp/comp_bg"));
}

// For a PABase, returnConsumed keeps the value the caller passed in; only another widget type sets
// it to false.
void View_SelChComp::paintBase(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    if (qobject_cast<UIWidgets::PABase*>(&widget) == nullptr) {
        returnConsumed = false;
        return;
    }
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
}

int32_t View_SelChComp::title(QString& text) const
{
    text = QStringLiteral("DYN 2");
    return UIWidgets::kResultOk;
}

// A switch without bound data counts as off, so the full controls stay in use.
bool View_SelChComp::isOneKnobOn() const
{
    return modelData(SlotOneKnob) != nullptr && parameterBool(SlotOneKnob);
}

// Leaves out the popup and everything inside it. Otherwise showing all module widgets would also
// open the popup, and the tag rules could hit its inner widgets.
bool View_SelChComp::isLayoutWidget(const UIWidgets::PAWidget& widget) const
{
    return &widget != m_keyInPopup && (m_keyInPopup == nullptr || !m_keyInPopup->isAncestorOf(&widget));
}

void View_SelChComp::showModuleWidgets(bool shown)
{
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>())
        if (isLayoutWidget(*widget))
            widget->setVisible(shown);
}

// Sorts the widgets by tag into three groups; a tag in none of them is left alone. It has to run
// after showModuleWidgets(true), which also shows the depth slider and label that must be hidden
// while one-knob is off.
int32_t View_SelChComp::applyOneKnobMode()
{
    const bool oneKnob = isOneKnobOn();
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>()) {
        if (!isLayoutWidget(*widget))
            continue;
        const int32_t tag = widget->tag();
        if (isTakenOver(tag)) {
            if (auto* slider = qobject_cast<UIWidgets::PASlider2*>(widget))
                (void)slider->setKnobInside(!oneKnob);
            widget->setEnabled(!oneKnob);
        } else if (tag == kDepthSliderTag || tag == kDepthLabelTag) {
            widget->setEnabled(oneKnob);
            widget->setVisible(oneKnob);
        } else if (followsFullControls(tag)) {
            widget->setEnabled(!oneKnob);
        }
    }
    return UIWidgets::kResultOk;
}

int32_t View_SelChComp::updateDynamics()
{
    int32_t result = updateMeters(false);
    // Joining with OR keeps the sign bit, so a negative result from either call makes the whole
    // result negative.
    result |= moveThresholdMark(SlotThreshold, m_thresholdMark);
    return result;
}

int32_t View_SelChComp::refreshModule()
{
    constexpr int32_t kCompModule = 7;
    const ZephraChInfo& ch = channel();
    // Tests bit 7 of the module mask: 0x80 shows the page's widgets, 0x40 hides them. An invalid
    // channel hides them too, and the rest of the refresh is then skipped.
    const bool hasComp = ch.isValid() && (ch.getModuleMask() & (1 << kCompModule)) != 0;
    showModuleWidgets(hasComp);
    if (!hasComp)
        return UIWidgets::kResultOk;
    bool text = false;
    const KVariant keyIn = parameterValue(SlotKeyInSelect); // holds the text compared below
    const char* stored = keyIn.getString(&text);
    // Only the exact text SELF POST EQ gives 1. Any other text, and a value that is no text, gives
    // 0, so the index always fits the two items.
    m_keyInIndex = text && stored != nullptr && std::strcmp(stored, kPostEQ) == 0 ? 1 : 0;
    // The popup test also guards the list access, as m_keyInItems is filled only together with the
    // popup.
    if (m_keyInButton != nullptr && m_keyInPopup != nullptr) {
        (void)m_keyInPopup->setCurrentIndex(m_keyInIndex);
        m_keyInButton->setText(m_keyInItems[m_keyInIndex]);
        m_keyInPopup->hide();
        m_keyInButton->update();
    }
    if (m_curve != nullptr)
        (void)m_curve->setType(Widget_CompCurve::Compressor);
    // The slider and the widget with tag 6 share the threshold address, so both follow the same
    // value.
    for (int32_t tag : { SelChCompLayout::kThresholdSliderTag, 6 })
        if (UIWidgets::PAWidget* widget = findByTag(tag))
            (void)widget->setParameterName(QString::fromLatin1(kThresholdParameter), 0, true);
    (void)rebindParameters(true);
    (void)applyOneKnobMode();
    // The focus moves only while this page is the top view, so a refresh in the background does
    // not take it from the view above.
    if (isTopView()) {
        rememberFocus();
        (void)focusTarget();
    }
    return updateDynamics();
}

// Leaving `allow` as it came lets the button change the state itself. That is the way when
// one-knob is being switched off; switching it on opens the confirmation instead and holds the
// button back.
void View_SelChComp::confirmStateChangeEvent(UIWidgets::PAButton* button, bool& allow)
{
    if (button == nullptr)
        return;
    if (!ZephraUserLevelFacade().isChPermitted(channel(), kModuleRightClass)) {
        // The model's own check refuses the write the button goes on to make.
        (void)showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    ModelFramework::IModelData* oneKnob = modelData(SlotOneKnob);
    if (oneKnob == nullptr || parameterBool(SlotOneKnob))
        return;
    int32_t error = 0;
    // The confirmation view gets the switch as a model path. Without a path it would have nothing
    // to write to, so it is not opened.
    const char* path = oneKnob->getPath(&error);
    if (path == nullptr || error < 0)
        return;
    // The confirmation writes the switch when the user agrees.
    (void)guiSystem().openView(QStringLiteral("View_ConfirmCompOneKnob"),
        { { QStringLiteral("_ModelAdrs"), QString::fromLatin1(path) } }, true);
    allow = false;
}

// With one-knob on, the threshold, ratio and other full controls are disabled, so the focus goes
// to the depth slider. Null means no widget is forced.
UIWidgets::PAWidget* View_SelChComp::forcedFocus() const
{
    return isOneKnobOn() ? m_depthSlider : nullptr;
}

// The depth slider is hidden while one-knob is off, so it would be no use as a remembered focus.
bool View_SelChComp::remembers(const UIWidgets::PAWidget& widget) const
{
    return widget.tag() != kDepthSliderTag;
}

int32_t View_SelChComp::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // A negative result also comes when the channel view lies over the module pages; none of the
    // updates below then run.
    const int32_t result = View_SelChDynamics::modelValueChanged(slot, modelData);
    if (result < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot:
        (void)refreshModule();
        (void)updateMenu();
        (void)updateGrMeterImage(parameterBool(SlotOn));
        break;
    case SlotKeyInSelect:
        (void)refreshModule();
        (void)updateMenu();
        break;
    case SlotOneKnob:
        // Dropped before the mode changes, because the remembered widget may be one that the new
        // mode disables.
        forgetFocus();
        (void)applyOneKnobMode();
        if (isTopView()) {
            rememberFocus();
            (void)focusTarget();
        }
        break;
    // Meters and threshold mark are brought up to date without the full refresh, so the popup and
    // the focus stay as they are.
    case SlotRelation:
        (void)updateDynamics();
        break;
    case SlotThreshold:
        (void)moveThresholdMark(SlotThreshold, m_thresholdMark);
        break;
    case SlotUser:
        (void)updateMenu();
        break;
    case SlotOn:
        (void)updateGrMeterImage(parameterBool(SlotOn));
        break;
    default:
        break;
    }
    return result;
}

// Brings the whole page up to date whatever the base returned, but still passes the base's result
// on.
int32_t View_SelChComp::eventRefresh()
{
    const int32_t result = View_SelChDynamics::eventRefresh();
    (void)refreshModule();
    (void)updateMenu();
    if (m_curve != nullptr)
        (void)m_curve->reloadParameters();
    (void)updateGrMeterImage(parameterBool(SlotOn));
    return result;
}

int32_t View_SelChComp::eventClose()
{
    // Noted before the base closes the view, while the focus is still in the page.
    rememberFocus();
    return View_SelChDynamics::eventClose();
}

int32_t View_SelChComp::eventNotify(const QVariantMap& properties)
{
    // The base sees the properties first; a menu command among them runs afterwards and does not
    // affect the result.
    const int32_t result = View_SelChDynamics::eventNotify(properties);
    runMenuCommand(properties);
    return result;
}

QString View_SelChComp::copyName() const
{
    return QStringLiteral("Comp");
}

QString View_SelChComp::compareName() const
{
    return QStringLiteral("Comp");
}

// Uses the same number that the constructor hands to the base for copying.
void View_SelChComp::menuDefault()
{
    (void)confirmDefault(kCopyComp);
}

} // namespace ZEPHRA
