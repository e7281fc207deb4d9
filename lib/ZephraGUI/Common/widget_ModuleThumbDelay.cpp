/*
 * Shows a channel's delay time in the unit chosen in the preferences, as one value or as a left
 * and right pair. The constructor builds the labels from a table and binds the settings common to
 * all channels; setThumbChInfo then binds the channel's on switch and picks which value labels are
 * visible. A model change leads to recompute, which gives the labels the unit's expression and
 * asks for a repaint. Painting brings the title image, the unit text and the enabled state up to
 * date. The encoder works through the single value label even when that label is hidden.
 */
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"
#include "klib/KVariant.h"

#include <string>

namespace ZEPHRA {

namespace {
    // The unit, frame and word clock slots are bound once in the constructor. The on switch
    // depends on the channel's address, so setThumbChInfo binds it.
    enum Slot : uint32_t { SlotUnit = 0, SlotFrame = 1, SlotOn = 2, SlotWordClock = 3 };
    const char* const kUnitPath = "/ConsoleSetup/Preference:0/Delay:0/Scale:0";
    const char* const kFramePath = "/ConsoleSetup/Preference:0/Delay:0/Frame:0";
    const char* const kWordClockPath = "/Setup/WordClock:0/Source:0";
    const char* const kTime = "#SEL_CH/Delay:0/Time:0";
    const char* const kOnImage = ":/ModuleThumb/Delay/Delay_On";
    const char* const kOffImage = ":/ModuleThumb/Delay/Delay_Off";

    constexpr int kWidth = 97;
    constexpr int kHeight = 62;
    constexpr int kSelChOffset = 13;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kRight = 130;

    const ZephraWidgetRecord* layoutTable()
    {
        // This and the blocks below are static because the records keep their addresses.
        static const KVariant zero(static_cast<int32_t>(0));
        static const UIWidgets::PALabelProperty title { false, 2, "#bebebe", kCentred, "", zero,
            UIWidgets::BackgroundImage, kOffImage };
        static const UIWidgets::PALabelProperty scale { false, 2, "#bebebe", kRight, "ms", zero,
            UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty value { true, 7, "white", kCentred, nullptr, zero,
            UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty side { true, 3, "white", kCentred, nullptr, zero,
            UIWidgets::BackgroundNone, nullptr };
        // The entries differ in name, place, parameter and block; the rest is the same for each
        // label.
        const auto label = [](const char* name, int x, int y, int w, int h, const char* parameter,
                               const UIWidgets::PALabelProperty* block) {
            return ZephraWidgetRecord { ZephraWidgetFactory::TypeLabel, name, 0, x, y, w, h, parameter, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, block, nullptr };
        };
        // The single value covers y 27 to 43 and the pair covers 22 to 35 and 35 to 48. They
        // overlap, so setThumbChInfo must show one or the other. The empty record ends the table.
        static const ZephraWidgetRecord table[] = {
            label("LabelTitle", 11, 4, 48, 16, nullptr, &title),
            label("LabelDelayTimeScale", 40, 46, 40, 12, nullptr, &scale),
            label("LabelDelayTimeValue", 8, 27, 82, 16, kTime, &value),
            label("LabelDelayTimeValue_L", 8, 22, 82, 13, kTime, &side),
            label("LabelDelayTimeValue_R", 8, 35, 82, 13, kTime, &side),
            ZephraWidgetRecord {},
        };
        return table;
    }

    bool isStereoChannel(const ZephraChInfo& channel)
    {
        // An invalid channel counts as mono, so no pair is worked out from its number.
        if (!channel.isValid())
            return false;
        const int32_t attributes = channel.getAttributes();
        // The test for -1 is needed because -1 has all its bits set and would otherwise pass as
        // stereo.
        return attributes != -1 && (attributes & ZephraChInfo::kStereoFlag) != 0;
    }

    QString timePathOf(const ZephraChInfo& channel)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Delay:0/Time:0");
    }
} // namespace

Widget_ModuleThumbDelay::Widget_ModuleThumbDelay(QWidget* parent, int32_t style)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Delay"));
    (void)setThumbStyle(style);
    // In the selected channel style the labels move down 13 pixels, so the title goes from y 4 to
    // 17, and the tile keeps its size. Other styles get the fixed size and no shift.
    if (style == ThumbSelCh)
        m_offsetY = kSelChOffset;
    else
        resize(kWidth, kHeight);
    ZephraWidgetFactory factory;
    (void)factory.build(this, layoutTable());
    setParameterName(QString::fromLatin1(kUnitPath), SlotUnit, false);
    setParameterName(QString::fromLatin1(kFramePath), SlotFrame, false);
    setParameterName(QString::fromLatin1(kWordClockPath), SlotWordClock, false);
    // The names must match the table's. A label that is not found stays null, and the methods
    // below skip it.
    m_title = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelTitle"));
    m_value = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelDelayTimeValue"));
    m_left = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelDelayTimeValue_L"));
    m_right = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelDelayTimeValue_R"));
    m_unit = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelDelayTimeScale"));
    if (style == ThumbChView && m_title != nullptr)
        m_title->hide();
    // Direct children only: a label nested inside another widget already moves with its parent,
    // and would be shifted twice.
    for (UIWidgets::PALabel* label : findChildren<UIWidgets::PALabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->move(label->x(), label->y() + m_offsetY);
    setModuleViewName(QStringLiteral("View_SelChDelay"));
    (void)setPixmapCache(true);
}

QString Widget_ModuleThumbDelay::unitText(int32_t unit)
{
    // Frame has no case of its own: 3 reaches the default together with values outside the enum.
    switch (unit) {
    case Meter:
        return QStringLiteral("meter");
    case Feet:
        return QStringLiteral("feet");
    case Millisecond:
        return QStringLiteral("ms");
    case Sample:
        return QStringLiteral("sample");
    default:
        return QStringLiteral("frame");
    }
}

// The expressions are function statics, so the pointers stay valid after the call and several
// labels can share one. Callers must not delete them.
const Expression::IExpression* Widget_ModuleThumbDelay::unitExpression(int32_t unit)
{
    // One of each for every delay display.
    static const Expression::DelayTimeMeterExpression meter;
    static const Expression::DelayTimeFeetExpression feet;
    static const Expression::DelayTimeExpression millisecond;
    static const Expression::DelayTimeFrameExpression frame;
    static const Expression::DelayTimeSampleExpression sample;
    switch (unit) {
    case Meter:
        return &meter;
    case Feet:
        return &feet;
    case Millisecond:
        return &millisecond;
    case Sample:
        return &sample;
    default:
        return &frame;
    }
}

// Binds the on switch and the left and right times for the new channel, and chooses between the
// single value and the pair. The single label keeps the selected channel's path from the layout
// table.
int32_t Widget_ModuleThumbDelay::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    setParameterName(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Delay:0/On:0"),
        SlotOn, false);
    const bool stereo = isStereoChannel(channel);
    // A mono channel gives both hidden side labels the selected channel's path, so they do not
    // keep the paths of an earlier stereo pair.
    QString leftPath = QString::fromLatin1(kTime);
    QString rightPath = leftPath;
    if (stereo) {
        // Integer division rounds down to the even number of the pair: 4 and 5 both give 4, so
        // either side shows 4 on the left and 5 on the right.
        const int32_t first = channel.getNumber() / 2 * 2;
        leftPath = timePathOf(ZephraChInfo(channel.getKind(), first));
        rightPath = timePathOf(ZephraChInfo(channel.getKind(), first + 1));
    }
    if (m_value != nullptr)
        m_value->setVisible(!stereo);
    if (m_left != nullptr) {
        m_left->setVisible(stereo);
        m_left->setParameterName(leftPath, 0, false);
    }
    if (m_right != nullptr) {
        m_right->setVisible(stereo);
        m_right->setParameterName(rightPath, 0, false);
    }
    (void)rebindParameters(false);
    // Comes last because it reads the on switch, whose path was set above for this channel.
    return recompute();
}

bool Widget_ModuleThumbDelay::isOn() const
{
    return parameterInt(SlotOn) != 0;
}

// Gives the value labels the current unit's expression and the on state, hidden ones included, so
// they are right when they become visible. An unknown unit gets the frame expression.
int32_t Widget_ModuleThumbDelay::applyUnit()
{
    const Expression::IExpression* expression = unitExpression(parameterInt(SlotUnit));
    for (UIWidgets::PALabel* label : { m_value, m_left, m_right }) {
        if (label == nullptr)
            continue;
        label->setEnabled(isOn());
        label->setExpression(expression, 0, true);
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbDelay::recompute()
{
    // The expressions are set before the repaint is requested, so the new picture uses the new
    // unit.
    applyUnit();
    return invalidate();
}

// Updates the child labels before the base class paints. The unit text is set here alone, so a new
// unit shows in it after the next paint; until the first one it is the table's "ms".
int32_t Widget_ModuleThumbDelay::paintContent(QPainter& painter)
{
    const bool on = isOn();
    if (m_title != nullptr)
        m_title->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, on ? kOnImage : kOffImage);
    if (m_unit != nullptr) {
        m_unit->setEnabled(on);
        m_unit->setText(unitText(parameterInt(SlotUnit)));
    }
    for (UIWidgets::PALabel* label : { m_value, m_left, m_right }) {
        if (label != nullptr)
            label->setEnabled(on);
    }
    return Widget_AbstractModuleThumb::paintContent(painter);
}

bool Widget_ModuleThumbDelay::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // Takes the single label's time in stereo too, where that label is hidden but still bound to
    // the selected channel.
    ModelFramework::IModelData* time = m_value != nullptr ? m_value->modelData(0) : nullptr;
    // The expression is read only when there is a time, which also proves that m_value is not
    // null.
    return stepOnScreenEncoder(m_stepper, event, time, time != nullptr ? m_value->expression(0) : nullptr);
}

int32_t Widget_ModuleThumbDelay::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The base class handles the change first, and its result is the one returned; the result of
    // recompute is dropped.
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // The unit, the frame rate, the word clock and the on switch all change what the labels show.
    (void)recompute();
    return result;
}

} // namespace ZEPHRA
