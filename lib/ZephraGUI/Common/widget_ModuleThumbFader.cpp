/*
 * Builds its child widgets from a static record table, then steers them from one channel.
 * setThumbChInfo stores the channel, builds two level paths and binds the fader and the label to
 * one of them. The fade switch decides which path is in use, and a channel change, a model change,
 * recompute or a paint can bring that choice up again. attachMeters decides which channels the two
 * meters show and keeps the rectangles that the overlay methods paint from. Both decisions read
 * chInfo(), so the channel must be stored before they run.
 */
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QFocusEvent>
#include <QPainter>

#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNinePatch;
    using UIWidgets::BackgroundNone;

    const QString kElementToken = QStringLiteral("#SEL_ELEMENT");
    const char* const kLinkPath = "/Mixing/#SEL_ELEMENT/Signal:0/Relation:0";
    const char* const kInputPointPath = "/Setup/Meter:0/Input:0/Point:0";
    const char* const kOutputPointPath = "/Setup/Meter:0/Output:0/Point:0";
    // Binds nothing: the monitor's meters do not follow a point setting.
    const char* const kNoPointPath = " ";
    const char* const kMonitorLevelPath = "/Setup/Monitor:0/Level:0/Level:0";
    const char* const kLeftMeter = "FaderMeterL";
    const char* const kRightMeter = "FaderMeterR";
    constexpr int32_t kCentred = 132;
    constexpr int32_t kToggle = 0;
    constexpr int32_t kFaderKind = 7;
    // attachMeter hides a meter whose channel maps to this group.
    constexpr int32_t kNoMeterGroup = 24;
    constexpr int32_t kMonitorMeterGroup = 7;
    constexpr int32_t kMonitorMeterPoint = 19;
    // A point setting outside 0..2 or a channel of neither side.
    constexpr int32_t kUnknownMeterPoint = 22;

    // The meter group of each channel kind; 24 has no meter.
    constexpr int32_t kMeterGroups[ZephraChInfo::kKindCount]
        = { 24, 24, 24, 0, 0, 1, 2, 24, 24, 3, 24, 7, 24, 6, 4, 5 };

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    KVariant one()
    {
        return KVariant(static_cast<int32_t>(1));
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        const char* parameter, bool clickable, const void* block)
    {
        return ZephraWidgetRecord { type, name, 0, x, y, width, height, parameter, nullptr, nullptr,
            static_cast<uint8_t>(clickable), 0, 0, nullptr, nullptr, block, nullptr };
    }

    // Built on the first call and shared afterwards. The property blocks are static because the
    // records take their addresses; a local block would dangle after the return. The empty last
    // record ends the table, since build() is given no count.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty onKey { zero(), BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty level { true, 10, "white", kCentred, nullptr, zero(), BackgroundNone,
            nullptr };
        static const UIWidgets::PABaseProperty scale { zero(), BackgroundImage, ":/Common/Slider/fader_text_scale" };
        static const UIWidgets::PAButtonProperty cue { kToggle, true, "CUE", kCentred, 2,
            { { zero(), 13, "#a6a6a6", nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_off",
                  ":/Common/Button/bt_on_handled" },
                { one(), 13, "#181818", nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_on",
                    ":/Common/Button/bt_on_handled" } },
            300 };
        static const Widget_SliderProperty fader { { UIWidgets::PASlider2::kVertical, zero(), BackgroundImage,
                                                       ":/Common/Slider/fader_bar_v_bg", zero(), BackgroundImage,
                                                       ":/Common/Slider/fader_bar_v_bg", 44, 46, 300, true, 1.0F, zero(),
                                                       0, "white", nullptr, nullptr, BackgroundImage,
                                                       ":/Common/Slider/fader_knob", ":/Common/Slider/fader_knob_handled",
                                                       true, "", kCentred, true, 0 },
            kFaderKind, 1 };
        static const Widget_MeterProperty meter { UIWidgets::PAMeter::kVertical, 0, 30, 0, 0, 20, 0, BackgroundImage,
            ":/Common/Meter/meter_fader_fg", BackgroundImage, ":/Common/Meter/meter_fader_bg", 21 };
        // BaseFaderOn reserves a rectangle that the constructor gives to the ON key. The
        // constructor and attachMeter look children up by these names, so a renamed record makes
        // the lookup return null and that part drops out.
        static const ZephraWidgetRecord table[] = {
            record(UIWidgets::PAWidgetFactory::TypeBase, "BaseFaderOn", 15, 7, 66, 42, nullptr, false, &onKey),
            record(UIWidgets::PAWidgetFactory::TypeLabel, "LabelFader", 15, 52, 66, 18, nullptr, false, &level),
            record(UIWidgets::PAWidgetFactory::TypeBase, nullptr, 59, 60, 26, 210, nullptr, false, &scale),
            record(UIWidgets::PAWidgetFactory::TypeButton, "ButtonCue", 15, 267, 66, 42,
                "/Volatile/Cue:0/#SEL_ELEMENT/On:0", true, &cue),
            record(ZephraWidgetFactory::ConsoleSlider, "SliderFader", 33, 60, 44, 210, nullptr, true, &fader),
            record(ZephraWidgetFactory::ConsoleMeter, kLeftMeter, 14, 115, 6, 132, nullptr, false, &meter),
            record(ZephraWidgetFactory::ConsoleMeter, kRightMeter, 24, 115, 6, 132, nullptr, false, &meter),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // The ON key's off and on faces, made once for the process.
    const std::vector<UIWidgets::FaceStyle>& onKeyFaces()
    {
        static const std::vector<UIWidgets::FaceStyle> faces {
            { 13, QColor(QStringLiteral("#a6a6a6")), nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_off",
                ":/Common/Button/bt_off_handled" },
            { 13, QColor(QStringLiteral("#181818")), nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_on",
                ":/Common/Button/bt_on_handled" },
        };
        return faces;
    }

    // The kind is checked before it indexes the table, so one outside the range counts as having
    // no meter.
    int32_t meterGroupOf(const ZephraChInfo& channel)
    {
        const int32_t kind = channel.getKind();
        return kind >= 0 && kind < ZephraChInfo::kKindCount ? kMeterGroups[kind] : kNoMeterGroup;
    }
} // namespace

// The children must be built before findChild can return them. The ON key starts with an empty
// channel and gets the real one in setThumbChInfo.
Widget_ModuleThumbFader::Widget_ModuleThumbFader(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Fader"));
    resize(kWidth, kHeight);
    // m_fields is declared before m_links, so it is constructed first and destroyed last, and its
    // address stays valid for as long as the link control exists.
    m_links.initialize(&m_fields);

    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The ON key takes over the placeholder's rectangle, so the geometry has to be read before the
    // delete. Without the placeholder m_onKey stays null, which the later uses test for.
    if (auto* placeholder = findChild<UIWidgets::PABase*>(QStringLiteral("BaseFaderOn"))) {
        m_onKey = new Widget_FaderOnButton(
            this, ZephraChInfo(), onKeyFaces(), Widget_FaderOnButton::ModuleThumb, kOnKeyHoldMs);
        m_onKey->setGeometry(placeholder->geometry());
        delete placeholder;
    }
    m_slider = findChild<Widget_Slider*>(QStringLiteral("SliderFader"));
    m_levelLabel = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelFader"));
    m_cueKey = findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonCue"));
    // The slider reports its paints, so that a stale binding is noticed, and its moves, so that an
    // edit during a fade is copied on. The label needs the paint signal alone.
    if (m_slider != nullptr) {
        connect(m_slider, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_ModuleThumbFader::onDelegatePaintEvent);
        connect(m_slider, &UIWidgets::PASlider2::positionChanged, this,
            &Widget_ModuleThumbFader::delegatePositionChanged);
    }
    if (m_levelLabel != nullptr)
        connect(m_levelLabel, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &Widget_ModuleThumbFader::onDelegatePaintEvent);
    connect(this, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_ModuleThumbFader::focusEvent);
    // The name keeps its token here because no channel is set yet; the rebind in setThumbChInfo
    // has it evaluated for the real one.
    setParameterName(QString::fromLatin1(kLinkPath), kLinkSlot, false);
}

Widget_ModuleThumbFader::~Widget_ModuleThumbFader() = default;

bool Widget_ModuleThumbFader::isMonitor() const
{
    return chInfo().getKind() == ZephraChInfo::kMonitor;
}

// With no model data behind the slot the answer is false, so the normal level stays in use. Any
// non-zero value counts as on.
bool Widget_ModuleThumbFader::fadeSwitchOn() const
{
    ModelFramework::IModelData* fade = modelData(kFadingSlot);
    if (fade == nullptr)
        return false;
    int32_t error = 0;
    return fade->getValue(0, nullptr, &error).getInteger() != 0;
}

// The widget argument is ignored, so whichever widget asks gets the same channel. With a rootless
// address of "A:4" the cue key's name becomes "/Volatile/Cue:0/A:4/On:0".
bool Widget_ModuleThumbFader::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (parameter.contains(kElementToken))
        parameter.replace(kElementToken,
            QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddressWithoutRoot)));
    return false;
}

// The base class goes first because isMonitor and attachMeters read the channel back through
// chInfo(). Both paths are rebuilt before chooseSliderBinding, which would otherwise bind the
// fader to the previous channel's level.
int32_t Widget_ModuleThumbFader::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    if (m_onKey != nullptr)
        (void)m_onKey->setChInfo(channel);
    attachMeters();
    // Hidden rather than deleted, so the key returns with the next channel that is not a monitor.
    if (m_cueKey != nullptr)
        m_cueKey->setVisible(!isMonitor());
    const QString element = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot));
    setParameterName(QStringLiteral("/ConsoleStatus/Fading:0/%1/On:0").arg(element), kFadingSlot, false);
    // "#SEL_ELEMENT" takes the new channel in every name below.
    (void)rebindParameters(false);
    // A monitor's level has one fixed address and no fading counterpart. Clearing the second path
    // keeps an earlier channel's address from lingering.
    if (isMonitor()) {
        m_levelPath = QString::fromLatin1(kMonitorLevelPath);
        m_fadingLevelPath.clear();
    } else {
        m_levelPath = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Fader:0/Level:0");
        m_fadingLevelPath = QStringLiteral("/ConsoleStatus/Fading:0/%1/Level:0").arg(element);
    }
    chooseSliderBinding();
    return UIWidgets::kResultOk;
}

// The fader and the label get the same path, so the number shown belongs to the knob's value.
// m_fading remembers the choice for onDelegatePaintEvent, which compares it with the live switch,
// and for delegatePositionChanged.
void Widget_ModuleThumbFader::chooseSliderBinding()
{
    m_fading = !isMonitor() && fadeSwitchOn();
    const QString& path = m_fading ? m_fadingLevelPath : m_levelPath;
    if (m_slider != nullptr)
        (void)m_slider->setParameterName(path, 0, true);
    if (m_levelLabel != nullptr)
        (void)m_levelLabel->setParameterName(path, 0, true);
}

// The monitor group gets its fixed point without reading the setting. Otherwise settings 0 to 2
// are mapped for the channel's side, while a missing setting, a 3, or a channel of neither side
// gives 22.
int32_t Widget_ModuleThumbFader::meterPointOf(int32_t meterGroup) const
{
    if (meterGroup == kMonitorMeterGroup)
        return kMonitorMeterPoint;
    ModelFramework::IModelData* selection = modelData(kMeterPointSlot);
    if (selection == nullptr)
        return kUnknownMeterPoint;
    int32_t error = 0;
    // Kept at 64 bits until the range is checked, so that narrowing cannot turn a huge setting
    // into a valid one.
    const int64_t setting = selection->getValue(0, nullptr, &error).getInteger();
    if (setting < 0 || setting > 2 || !(chInfo().isInputSide() || chInfo().isOutputSide()))
        return kUnknownMeterPoint;
    return ZephraMeterPool::pointOfSetting(chInfo().isOutputSide(), static_cast<int32_t>(setting));
}

// The area is filled in before the checks, so the caller has the rectangle even when the meter
// ends up hidden; it stays untouched only when no meter has that name.
Widget_Meter* Widget_ModuleThumbFader::attachMeter(const char* name, const ZephraChInfo& channel, QRect& area)
{
    auto* meter = findChild<Widget_Meter*>(QString::fromLatin1(name));
    if (meter == nullptr)
        return nullptr;
    area = meter->geometry();
    const int32_t group = meterGroupOf(channel);
    if (group == kNoMeterGroup || !channel.isValid()) {
        meter->hide();
        return nullptr;
    }
    int32_t position = channel.getNumber();
    // These channels are placed after the input channels: with an input count of 64, number 3 gets
    // position 67.
    if (channel.getKind() == ZephraChInfo::kInput2)
        position += ZephraChInfo::getInputChCount();
    const int32_t point = meterPointOf(group);
    (void)meter->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), position);
    // Added to the region, not assigned, so two meters give two rectangles. attachMeters has to
    // empty the region first, or old areas would stay in it.
    m_meterRegion += area;
    meter->show();
    return meter;
}

// The slot for the meter point is named first because attachMeter reads the setting through it.
// Both pointers are then cleared, so a meter that cannot be attached is not painted for an earlier
// channel.
void Widget_ModuleThumbFader::attachMeters()
{
    m_meterRegion = QRegion();
    const ZephraChInfo& channel = chInfo();
    if (isMonitor())
        setParameterName(QString::fromLatin1(kNoPointPath), kMeterPointSlot, false);
    else if (channel.isInputSide())
        setParameterName(QString::fromLatin1(kInputPointPath), kMeterPointSlot, false);
    else if (channel.isOutputSide())
        setParameterName(QString::fromLatin1(kOutputPointPath), kMeterPointSlot, false);
    else
        setParameterName(QString(), kMeterPointSlot, false);

    m_leftMeter = nullptr;
    m_rightMeter = nullptr;
    // An unlinked channel uses the right meter alone. The left one is hidden and its rectangle
    // stays out of the region.
    if (!m_links.isLinked(channel)) {
        if (auto* left = findChild<Widget_Meter*>(QString::fromLatin1(kLeftMeter))) {
            m_leftRect = left->geometry();
            left->hide();
        }
        m_rightMeter = attachMeter(kRightMeter, channel, m_rightRect);
        return;
    }
    ZephraChInfo partner;
    // Monitors pair by number without asking the link control: 0 goes with 1, and 3 goes with 2.
    if (isMonitor()) {
        const int32_t number = channel.getNumber();
        partner = ZephraChInfo(channel.getKind(), number % 2 == 0 ? number + 1 : number - 1);
    } else if (m_links.getPartner(channel, partner) < 0) {
        // Drops whatever the failed lookup may have left behind.
        partner = ZephraChInfo();
    }
    // Channel 5 with partner 4 puts 4 on the left, and channel 4 with partner 5 gives the same
    // order. Without a valid partner the channel itself goes left and attachMeter hides the right
    // meter.
    const bool partnerFirst = partner.isValid() && partner.getNumber() < channel.getNumber();
    m_leftMeter = attachMeter(kLeftMeter, partnerFirst ? partner : channel, m_leftRect);
    m_rightMeter = attachMeter(kRightMeter, partnerFirst ? channel : partner, m_rightRect);
}

// The fade switch affects the fader binding alone. Other slots, among them the meter point and the
// link, can change which meter data is shown, so the meters are attached again.
int32_t Widget_ModuleThumbFader::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    if (slot == kFadingSlot)
        chooseSliderBinding();
    else
        attachMeters();
    return result;
}

// Applies the current state again for the same channel. The level paths are those of the last
// setThumbChInfo and are not rebuilt here.
int32_t Widget_ModuleThumbFader::recompute()
{
    if (m_onKey != nullptr)
        (void)m_onKey->updateParameterAddress();
    chooseSliderBinding();
    attachMeters();
    return UIWidgets::kResultOk;
}

// Comparing with m_fading first means the parameters are rebound when the switch has changed and
// not at each paint.
void Widget_ModuleThumbFader::onDelegatePaintEvent(UIWidgets::PAWidget&, QPaintEvent&, bool& returnConsumed)
{
    if (m_fading != (!isMonitor() && fadeSwitchOn()))
        chooseSliderBinding();
    returnConsumed = false;
}

// During a fade the slider is bound to the fading level, so a move leaves the fader level behind
// until this copy. Outside a fade the slider edits m_levelPath itself and there is nothing to
// copy.
void Widget_ModuleThumbFader::delegatePositionChanged()
{
    if (!m_fading || m_fadingLevelPath.isEmpty())
        return;
    (void)setValueOf(m_levelPath, valueOf(m_fadingLevelPath));
}

void Widget_ModuleThumbFader::focusEvent(UIWidgets::PAWidget&, QFocusEvent& event, bool&)
{
    if (m_slider == nullptr)
        return;
    if (event.gotFocus())
        m_slider->setFocus(Qt::OtherFocusReason);
    else if (event.lostFocus())
        m_slider->clearFocus();
}

// Success means the request was made; whether the focus arrived is what hasThumbFocus tells, by
// asking the slider.
int32_t Widget_ModuleThumbFader::takeFocus()
{
    if (m_slider == nullptr)
        return UIWidgets::kResultFailed;
    m_slider->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbFader::hasThumbFocus()
{
    return m_slider != nullptr && m_slider->hasFocus();
}

// The match is exact, so a region covering one of two attached meters does not count. With no
// meter attached, an empty region matches.
bool Widget_ModuleThumbFader::isOverlayRegion(const QRegion& region)
{
    return region == m_meterRegion;
}

int32_t Widget_ModuleThumbFader::updateOverlay()
{
    repaintChangedMeters({ m_leftMeter, m_rightMeter }, m_meterRegion);
    return UIWidgets::kResultOk;
}

// Uses the rectangles saved when the meters were attached, so a meter moved later is still drawn
// at its old place until attachMeters runs again.
int32_t Widget_ModuleThumbFader::paintOverlay(QPainter& painter)
{
    if (m_leftMeter != nullptr)
        m_leftMeter->paintMeter(painter, m_leftRect);
    if (m_rightMeter != nullptr)
        m_rightMeter->paintMeter(painter, m_rightRect);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbFader::paintFrame(QPainter&)
{
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
