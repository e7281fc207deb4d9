/*
 * Draws one automixer channel strip and keeps it in step with the model. The child widgets name
 * their parameters with a channel alias, which evaluateParameterAddress turns into the strip's own
 * address. Value changes of the group button and the gain meter come back through
 * delegateValueChanged, which renews the group text, the background and the gain picture, while a
 * pick in the popup only writes the group parameter. The ON buttons of all strips share one blink
 * timer that counts its users, so each button has to register and unregister in pairs.
 */
#include "ZephraGUI/Service/widget_AutoMixerChBase.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFont = 13;
    // Weight value at the bottom of the bar. It is fixed here, while the top comes from the
    // parameter's own maximum at paint time.
    constexpr int32_t kWeightFloor = -3000;
    constexpr int32_t kGainMeterType = 22;
    constexpr int32_t kAutomixerClass = 22;
    constexpr int32_t kAutomixerPoint = 24;
    // Sizes both the name table and the bypass table, which are indexed by the group parameter's
    // value: 0 is "a" and Master:0, 1 is "b" and Master:1.
    constexpr int32_t kGroupCount = 2;
    constexpr int32_t kMaxPopupRows = 9;
    const char* const kGroupNames[kGroupCount] = { "a", "b" };
    const char* const kOnParameter = "#SEL_CH/AutoMixer:0/On:0";
    const char* const kGroupParameter = "#SEL_CH/AutoMixer:0/Group:0";
    const char* const kWeightParameter = "#SEL_CH/AutoMixer:0/Weight:0";
    const char* const kBypass[kGroupCount]
        = { "/Setup/Automixer:0/Master:0/Bypass:0", "/Setup/Automixer:0/Master:1/Bypass:0" };
    const char* const kGainOn = ":/Service/AutoMixer/automixer_gain_lvlmtr_value";
    const char* const kGainOff = ":/Service/AutoMixer/automixer_gain_lvlmtr_value_dis";

    struct OnFace {
        const char* textColour;
        const char* image;
        const char* imageHandled;
    };
    // The index is the button's state and, while blinking, the timer's phase: 0 is the off look, 1
    // the on look.
    const OnFace kOnFaces[2] = {
        { "#dadada", ":/Common/Button/bt_small_off", ":/Common/Button/bt_small_off_handled" },
        { "#181818", ":/Common/Button/bt_small_on", ":/Common/Button/bt_small_on_handled" },
    };

    // "#SEL_CH" stands for the channel's own address.
    bool replaceChannel(const ZephraChInfo& channel, QString& parameter)
    {
        static const QString kAlias = QStringLiteral("#SEL_CH");
        // An address without the alias, such as the two bypass ones, is left untouched and
        // reported as not replaced.
        if (!parameter.contains(kAlias))
            return false;
        // Only the alias is exchanged and the rest of the path stays: with a channel address of
        // "X", "#SEL_CH/AutoMixer:0/On:0" becomes "X/AutoMixer:0/On:0".
        parameter.replace(kAlias, QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)));
        return true;
    }
} // namespace

ZephraAutomixerChOnBlinkTimer::ZephraAutomixerChOnBlinkTimer(QObject* parent)
    : QObject(parent)
{
}

ZephraAutomixerChOnBlinkTimer& ZephraAutomixerChOnBlinkTimer::instance()
{
    // A child of the application: deleted with it, its timer killed by QObject.
    static QPointer<ZephraAutomixerChOnBlinkTimer> shared;
    // The QPointer turns null when the application deletes the timer, so a later call makes a new
    // object instead of returning a dangling one.
    if (shared.isNull())
        shared = new ZephraAutomixerChOnBlinkTimer(QCoreApplication::instance());
    return *shared;
}

void ZephraAutomixerChOnBlinkTimer::registerButton()
{
    // Only the first user starts the timer; later ones join the running one, so all buttons change
    // face on the same tick.
    if (m_timerId == 0)
        m_timerId = startTimer(kIntervalMs, Qt::CoarseTimer);
    ++m_count;
}

void ZephraAutomixerChOnBlinkTimer::unregisterButton()
{
    // A timer object made anew starts at count 0, so a button leaving it late must not push the
    // count to -1. At -1 the next button would bring it back to 0 while it still needs the ticks.
    if (m_count > 0)
        --m_count;
    // The last button to leave stops the ticking. The id goes back to 0 because registerButton
    // takes 0 to mean that no timer runs.
    if (m_count == 0 && m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void ZephraAutomixerChOnBlinkTimer::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    // The phase flips before the signal goes out, so the repaints it causes already read the new
    // value. It is not reset when the timer stops, so a new blink may begin with either face.
    m_phase = !m_phase;
    emit blink();
}

Widget_AutomixerOnButton::Widget_AutomixerOnButton(QWidget* parent, const ZephraChInfo& channel)
    : UIWidgets::PAButton(parent, 0, QStringLiteral("ON"), 0)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("Widget_AutomixerOnButton"));
    setOpaquePaintEvent(false);
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    for (int32_t state = 0; state < 2; ++state) {
        const OnFace& face = kOnFaces[state];
        (void)cache.registerPixmap(QLatin1String(face.image), true);
        (void)cache.registerPixmap(QLatin1String(face.imageHandled), true);
        addState(KVariant(state), kFont, face.textColour, nullptr, nullptr, UIWidgets::BackgroundNinePatch, face.image,
            face.imageHandled);
    }
    setClickable(true);
    // The slot numbers matter to updateBlink: 0 is On, 1 the group, 2 the bypass of group a and 3
    // that of group b.
    setParameterName(QLatin1String(kOnParameter), 0, false);
    setParameterName(QLatin1String(kGroupParameter), 1, false);
    setParameterName(QLatin1String(kBypass[0]), 2, false);
    setParameterName(QLatin1String(kBypass[1]), 3, false);
    // The tick reaches every ON button, blinking or not; one that does not blink just repaints its
    // normal face. With the button as context object, Qt drops the connection when the button is
    // destroyed.
    connect(&ZephraAutomixerChOnBlinkTimer::instance(), &ZephraAutomixerChOnBlinkTimer::blink, this,
        [this] { update(); });
}

Widget_AutomixerOnButton::~Widget_AutomixerOnButton()
{
    // A button destroyed while blinking has to give up its registration, or the count would never
    // return to 0 and the timer would run on.
    if (m_registered)
        ZephraAutomixerChOnBlinkTimer::instance().unregisterButton();
}

bool Widget_AutomixerOnButton::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    return replaceChannel(m_channel, parameter);
}

int32_t Widget_AutomixerOnButton::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAButton::modelValueChanged(slot, modelData);
    // Runs after the base class has handled the change. Any of the four slots can start or end the
    // blinking, so the slot is not looked at.
    updateBlink();
    return result;
}

int32_t Widget_AutomixerOnButton::setState(int32_t index, bool confirm)
{
    const int32_t result = UIWidgets::PAButton::setState(index, confirm);
    updateBlink();
    return result;
}

void Widget_AutomixerOnButton::updateBlink()
{
    // The bypass of the group the channel is in (group a when the group cannot be read).
    const bool groupB = modelData(1) != nullptr && parameterInt(1) != 0;
    // With On set and the group at 1, slot 3 decides: blinking if group b is bypassed, steady if
    // only group a is.
    const bool blinking = parameterBool(0) && parameterBool(groupB ? 3 : 2);
    // Acts on a change only. Registering again at each value change would raise the count several
    // times for one button, and a single unregister could not bring it down.
    if (blinking == m_registered)
        return;
    m_registered = blinking;
    if (blinking)
        ZephraAutomixerChOnBlinkTimer::instance().registerButton();
    else
        ZephraAutomixerChOnBlinkTimer::instance().unregisterButton();
    update();
}

void Widget_AutomixerOnButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int32_t face = state();
    // While blinking, the shared phase replaces the button's own state, so the face alternates
    // although the On parameter stays set.
    if (m_registered)
        face = ZephraAutomixerChOnBlinkTimer::instance().phase() ? 1 : 0;
    if (!isEnabled()) {
        // Filled before the opacity is lowered, so the ground is solid and only the face above it
        // is dimmed.
        painter.fillRect(rect(), QColor(0x444444));
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    }
    // The face indexes a table of two, so any other state draws no face.
    if (face < 0 || face > 1)
        return;
    const OnFace& look = kOnFaces[face];
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundNinePatch,
        QLatin1String(isPressed() ? look.imageHandled : look.image));
    UIWidgets::paintText(painter, rect(), text(), kFont, QColor(QLatin1String(look.textColour)), Qt::AlignCenter, -1,
        nullptr, false);
}

Widget_AutoMixerChBase::LevelMeter::LevelMeter(QWidget* parent, int32_t position)
    : Widget_Meter(parent, kAutomixerClass, kAutomixerPoint, position)
{
    setOrientation(1);
    setGeometry(33, 40, 14, 8);
}

const char* Widget_AutoMixerChBase::LevelMeter::imageOf(int32_t level)
{
    // The highest band is tested first: a level of 5 would pass the test below as well and show
    // green if the two were swapped.
    if (level >= 0)
        return ":/Service/AutoMixer/automixer_led_level_red";
    if (level >= -90)
        return ":/Service/AutoMixer/automixer_led_level_green";
    return ":/Service/AutoMixer/automixer_led_level_base";
}

void Widget_AutoMixerChBase::LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    UIWidgets::paintImage(painter, QPoint(0, 0), QLatin1String(imageOf(accessor().relativeLevel())));
}

Widget_AutoMixerChBase::Widget_AutoMixerChBase(QWidget* parent, const ZephraChInfo& channel)
    : UIWidgets::PAWidget(parent)
    , m_channel(channel)
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const int32_t number = channel.getNumber();

    m_onButton = new Widget_AutomixerOnButton(this, channel);
    m_onButton->setGeometry(9, 0, 60, 30);

    m_gainMeter = new Widget_Meter(this, kAutomixerClass, kAutomixerPoint, number);
    m_gainMeter->setObjectName(QStringLiteral("GainMeter"));
    (void)m_gainMeter->setMeterType(kGainMeterType, 33, 68, 14, 111);
    m_gainMeter->setParameterName(QLatin1String(kOnParameter), 0, false);
    // This can already be called while the strip is being built. The group button is still null
    // then and matches no sender, so only the gain meter branch can run.
    connect(m_gainMeter, &UIWidgets::PAWidget::delegateModelValueChanged, this,
        &Widget_AutoMixerChBase::delegateValueChanged);
    updateGainImage();
    m_levelMeter = new LevelMeter(this, number);

    m_weightBar = new UIWidgets::PABase(this);
    m_weightBar->setObjectName(QStringLiteral("WeightBar"));
    m_weightBar->setGeometry(53, 88, 16, 88);
    m_weightBar->setOpaquePaintEvent(false);
    m_weightBar->setParameterName(QLatin1String(kWeightParameter), 0, false);
    connect(m_weightBar, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_AutoMixerChBase::delegateWeightBarPaint);

    m_weightLabel = new Widget_FocusableLabel(this);
    m_weightLabel->setGeometry(3, 185, 72, 48);
    m_weightLabel->setOpaquePaintEvent(false);
    m_weightLabel->setObjectName(
        QStringLiteral("WeightLabel_") + QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel)));
    (void)m_weightLabel->setFontKey(kFont);
    (void)m_weightLabel->setTextColor(Qt::white);
    (void)m_weightLabel->setAlignment(Qt::AlignCenter);
    m_weightLabel->setFocusPolicy(Qt::ClickFocus);
    m_weightLabel->setParameterName(QLatin1String(kWeightParameter), 0, false);
    // One signal passed on as another: the strip opens no keyboard itself but hands the label to
    // whoever listens.
    connect(m_weightLabel, &Widget_FocusableLabel::releasedOnFocus, this,
        &Widget_AutoMixerChBase::requestWeightKeyboard);

    m_group = new UIWidgets::PAButton(this, 2, QString(), 0);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setGeometry(9, 236, 60, 42);
    m_group->setOpaquePaintEvent(false);
    m_group->setClickable(true);
    // The button gets a single face, for value 0, though the group can also be 1. The group is
    // shown by the text from updateGroupText, not by a change of face.
    m_group->setUseModelState(false);
    m_group->addState(KVariant(int32_t { 0 }), kFont, "white", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
        ":/Common/PullDown/pulldown_bt", ":/Common/PullDown/pulldown_bt_handled");
    m_group->setParameterName(QLatin1String(kGroupParameter), 0, false);
    connect(m_group, &UIWidgets::PAButton::released, this, &Widget_AutoMixerChBase::showGroupPopup);
    connect(m_group, &UIWidgets::PAWidget::delegateModelValueChanged, this,
        &Widget_AutoMixerChBase::delegateValueChanged);

    m_namePlate = new Widget_ChNamePlate(this, channel, Widget_ChNamePlate::Small, 0, 1, 0,
        QStringLiteral(":/Common/ChNamePlate/cnp_small"), 300);
    m_namePlate->setObjectName(QStringLiteral("ChName"));
    m_namePlate->setGeometry(0, 286, 78, 52);
    m_namePlate->setState(1, false);
    // Channel number 0 gets mask 4 and number 7 gets mask 8; those between, such as 3, get 0.
    m_namePlate->setCornerMask(number == 0 ? 4 : number == 7 ? 8 : 0);
    // Has to come after the group button is created, since updateGroupText uses it without a null
    // check.
    updateGroupText();
    m_onButton->updateBlink();
}

bool Widget_AutoMixerChBase::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    return replaceChannel(m_channel, parameter);
}

int32_t Widget_AutoMixerChBase::groupValue() const
{
    if (m_group == nullptr || m_group->modelData(0) == nullptr)
        return -1;
    bool ok = false;
    const int32_t value = m_group->parameterValue(0).toInt(&ok);
    // A value that cannot be read as an integer counts as unbound. The -1 then gives a "?" text
    // and the gray background.
    return ok ? value : -1;
}

void Widget_AutoMixerChBase::updateGroupText()
{
    const int32_t group = groupValue();
    // The range test also guards the name table, so -1 or 2 shows "?" instead of reading outside
    // it.
    const bool known = group >= 0 && group < kGroupCount;
    m_group->setText(known ? QLatin1String(kGroupNames[group]) : QStringLiteral("?"));
    if (known && m_popup != nullptr)
        (void)m_popup->setCurrentIndex(group);
    m_group->update();
}

void Widget_AutoMixerChBase::updateGainImage()
{
    // An unbound On parameter counts as off and gives the disabled picture.
    const bool on = m_gainMeter->modelData(0) != nullptr && m_gainMeter->parameterBool(0);
    (void)m_gainMeter->setLevelImage(UIWidgets::BackgroundImage, on ? kGainOn : kGainOff);
    m_gainMeter->update();
}

int32_t Widget_AutoMixerChBase::weightFill(int32_t weight, int32_t maximum, int32_t height)
{
    // Keeps the divisor below above zero. The answer is -1 rather than 0 because a fill of 0 still
    // draws the marker line, while -1 draws none.
    if (maximum <= kWeightFloor)
        return -1;
    // Held to the bar: a weight beyond the maximum fills it, never more.
    const int32_t held = std::clamp(weight, kWeightFloor, maximum);
    // Multiplied before dividing, so the integer division loses less than one pixel. With a
    // maximum of 1500, a weight of -750 and a height of 88: 87 * 2250 / 4500 gives 43.
    return (height - 1) * (held - kWeightFloor) / (maximum - kWeightFloor);
}

void Widget_AutoMixerChBase::delegateWeightBarPaint(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the null check, so an unbound bar also counts as handled, with nothing drawn.
    returnConsumed = true;
    ModelFramework::IModelData* data = widget.modelData(0);
    if (data == nullptr)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Service/AutoMixer/automixer_weight_base"));
    int32_t error = 0;
    const int32_t fill = weightFill(widget.parameterInt(0), data->getMaximum(&error).toInt(), widget.height());
    if (fill < 0)
        return;
    // The bar grows from the bottom: a fill of 43 in a height of 88 starts at y 45, and a full one
    // of 87 starts at y 1, which leaves the top row free.
    const int32_t top = widget.height() - fill;
    painter.fillRect(QRect(7, top, 7, fill), QColor(0x6e6e6e));
    painter.setPen(QColor(0x808080));
    painter.drawLine(5, top, 15, top);
}

void Widget_AutoMixerChBase::delegateValueChanged(
    UIWidgets::PAWidget& widget, uint32_t, const ModelFramework::IModelData&, bool& returnConsumed)
{
    if (&widget == m_group) {
        updateGroupText();
        // The strip's background depends on the group too, so the whole strip is repainted and not
        // just the button.
        update();
    } else if (&widget == m_gainMeter) {
        updateGainImage();
    }
    returnConsumed = false;
}

void Widget_AutoMixerChBase::showGroupPopup(UIWidgets::PAButton*)
{
    // The popup is kept after its first use. Its marked row is set again here because the group
    // may have changed while it was closed.
    if (m_popup != nullptr) {
        (void)m_popup->setCurrentIndex(groupValue());
        (void)m_popup->popup(true);
        return;
    }
    // The popup belongs to the parent view because Qt clips a child to its parent, and this one is
    // wider than the strip. A strip without a parent opens none.
    QWidget* view = parentWidget();
    if (view == nullptr)
        return;
    const QRect button(m_group->mapTo(view, QPoint(0, 0)), m_group->size());
    const int32_t width = button.width() + 40;
    const int32_t height = Widget_PopupMenu::popupHeight(std::min(kGroupCount, kMaxPopupRows));
    // Centred over the button with its bottom edge at the button's top. For a button 60 wide at x
    // 100, the width is 100 and the left edge 129 + 1 - 50 = 80, so 20 pixels stand out on each
    // side.
    const QRect rect(button.center().x() + 1 - width / 2, button.top() - height, width, height);
    m_popup = new Widget_PopupMenu(view, rect, kGroupNames, kGroupCount, groupValue(), kFont);
    (void)m_popup->setNozzle(Widget_PopupMenu::NozzleBottom, -1);
    connect(m_popup, &Widget_PopupMenu::selected, this, &Widget_AutoMixerChBase::selectGroup);
    (void)m_popup->popup(true);
}

void Widget_AutoMixerChBase::selectGroup(int32_t selectedIndex)
{
    (void)m_group->setParameterValue(KVariant(selectedIndex), 0);
}

void Widget_AutoMixerChBase::refresh()
{
    // Reads everything again without waiting for a value change. Repeated calls do not disturb the
    // blink count, since updateBlink returns when nothing has changed.
    updateGroupText();
    updateGainImage();
    (void)m_namePlate->invalidate();
    m_onButton->updateBlink();
    update();
}

void Widget_AutoMixerChBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0),
        groupValue() == 1 ? QStringLiteral(":/Service/AutoMixer/automixer_bg_green")
                          : QStringLiteral(":/Service/AutoMixer/automixer_bg_gray"));
    static const char* const kScale[] = { "0", "3", "6", "9", "12", "15" };
    static const int32_t kScaleY[] = { 0, 17, 37, 59, 81, 104 };
    // The loop counts the texts only, so the table of y positions must keep the same length. The
    // steps are uneven: "3" is drawn from y 79 and "15" from y 166.
    for (size_t i = 0; i < sizeof kScale / sizeof kScale[0]; ++i)
        UIWidgets::paintText(painter, QRect(0, 62 + kScaleY[i], 24, 14), QLatin1String(kScale[i]), 1,
            QColor(0x6e6e6e), Qt::AlignRight | Qt::AlignVCenter, -1, nullptr, false);
}

} // namespace ZEPHRA
