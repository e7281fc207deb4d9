/*
 * Builds one channel strip as a column of ON key, level box, fader, CUE key and name plate, with a
 * transparent overlay on top for selection and focus frames. Parameter names contain aliases that
 * are resolved from the strip's channel and the current send target, so the same fader can address
 * the main level or a send. refresh() rebinds those addresses and then updates what can be
 * operated; it runs at every show. A strip without a channel keeps the column but gets a blank
 * plate and no overlay. Children are allocated without exceptions, so later code tests each
 * pointer before use.
 */
#include "editor/Widget_EditorChStrip.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "editor/Widget_EditorLabelTextBox.h"
#include "editor/widget_EditorChNamePlate.h"
#include "klib/KVariant.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>

#include <cstring>
#include <new>
#include <vector>

namespace ZEPHRA {

namespace {

    using UIWidgets::BackgroundImage;

    const char* const kTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kSelectedChPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    // The names starting with # in this path and the next are aliases that resolveAliases()
    // replaces before the address is used.
    const char* const kTargetBusTypePath = "/Mixing/#SEND_CH_ELM/BusType:0";
    const char* const kCuePath = "/Volatile/Cue:0/#CH_ELM/On:0";
    const char* const kMonitorFader = "/Setup/Monitor:0/Level:0";
    const char* const kCueNoAssign = ":/Editor/ChStrip/Cue/chstrip_bt_cue_noassign";
    const char* const kPlateNoAssign = ":/Editor/ChStrip/ChPlate/chstrip_chplate_bg_noassign";
    const char* const kStripFocus = ":/Editor/ChStrip/chstrip_focus";
    const char* const kSliderFocus = ":/Editor/ChStrip/Slider/chstrip_slider_focus";
    const char* const kValueFocus = ":/Editor/ChStrip/Value/chstrip_value_focus";
    const char* const kFixedBusType = "FIXED";
    constexpr int32_t kPressDelayMs = 300;
    // The sum of Qt::AlignHCenter (4) and Qt::AlignVCenter (128).
    constexpr int32_t kAlignCentred = 132;

    // Rows of the column at the default height.
    constexpr int kOnY = 0;
    constexpr int kKeyHeight = 27;
    constexpr int kValueY = kOnY + kKeyHeight;
    constexpr int kFaderY = kValueY + kKeyHeight;
    constexpr int kFaderHeight = 164;
    // The offsets add up from the top: value box at 27, fader at 54, CUE key at 54 + 164 + 2 = 220
    // and plate at 247, ending at 292. resizeEvent() adds the extra height to these same
    // constants.
    constexpr int kCueY = kFaderY + kFaderHeight + 2;
    constexpr int kPlateY = kCueY + kKeyHeight;
    constexpr int kPlateHeight = 45;

    const char* const kPreloaded[] = { ":/Editor/ChStrip/Value/chstrip_bt_value",
        ":/Editor/ChStrip/Value/chstrip_bt_value_handled", ":/Editor/ChStrip/Value/chstrip_bt_value_keyboard",
        kCueNoAssign, ":/Editor/ChStrip/Cue/chstrip_bt_cue_off", ":/Editor/ChStrip/Cue/chstrip_bt_cue_off_handled",
        ":/Editor/ChStrip/Cue/chstrip_bt_cue_on", ":/Editor/ChStrip/Cue/chstrip_bt_cue_on_handled", kPlateNoAssign,
        kStripFocus, kSliderFocus, kValueFocus };

    UIWidgets::FaceStyle keyFace(const char* background, const char* backgroundWhenHandled)
    {
        return UIWidgets::FaceStyle { 3, QColor(QStringLiteral("#d8d8d8")), nullptr, nullptr, BackgroundImage,
            background, backgroundWhenHandled };
    }

    // The ON faces are built once, on the first strip, and shared.
    const std::vector<UIWidgets::FaceStyle>& onKeyStyles()
    {
        static const std::vector<UIWidgets::FaceStyle> styles { keyFace(":/Editor/ChStrip/On/chstrip_bt_ch_off",
                                                                    ":/Editor/ChStrip/On/chstrip_bt_ch_off_handled"),
            keyFace(":/Editor/ChStrip/On/chstrip_bt_ch_on", ":/Editor/ChStrip/On/chstrip_bt_ch_on_handled") };
        return styles;
    }

    const UIWidgets::FaceStyle& cueFace(int32_t state)
    {
        static const UIWidgets::FaceStyle faces[]
            = { keyFace(":/Editor/ChStrip/Cue/chstrip_bt_cue_off", ":/Editor/ChStrip/Cue/chstrip_bt_cue_off_handled"),
                  keyFace(":/Editor/ChStrip/Cue/chstrip_bt_cue_on", ":/Editor/ChStrip/Cue/chstrip_bt_cue_on_handled") };
        // Any state other than 0 gets the on face, so the index stays inside the array.
        return faces[state == 0 ? 0 : 1];
    }

    bool isInputSideKind(int32_t kind)
    {
        // A range test, so it depends on the order in which ZephraChInfo declares its kinds.
        return kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kFxReturn;
    }

    double blinkOpacity(qreal blink)
    {
        // Maps the time line's 0 to full opacity and its 1 to 0.3, with 0.65 halfway, so the focus
        // frame fades but does not vanish.
        return (1.0 - blink) * 0.7 + 0.3;
    }

} // namespace

Widget_EditorChStrip::Widget_EditorChStrip(QWidget* parent, uint32_t channelId, uint8_t masterFlag)
    : UIWidgets::PAWidget(parent)
    , m_channel(channelId)
    , m_masterFlag(masterFlag)
{
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    for (const char* path : kPreloaded)
        cache.registerPixmap(QLatin1String(path), true);
    resize(kWidth, kDefaultHeight);
    setParameterName(QLatin1String(kTargetBusPath), kTargetSlot, false);
    setParameterName(QLatin1String(kSelectedChPath), kSelectedChSlot, false);
    setParameterName(QLatin1String(kTargetBusTypePath), kTargetBusTypeSlot, false);
    // The sine curve runs from 0 up to 1 and back within each two-second loop, so repeats join
    // without a jump. A loop count of 0 means endless, and the interval asks for about ten steps a
    // second.
    m_focusBlink.setDuration(2000);
    m_focusBlink.setUpdateInterval(100);
    m_focusBlink.setLoopCount(0);
    m_focusBlink.setEasingCurve(QEasingCurve::SineCurve);
    buildChildren();
}

Widget_EditorChStrip::~Widget_EditorChStrip()
{
    m_focusBlink.stop();
}

void Widget_EditorChStrip::buildChildren()
{
    // A failed allocation leaves a null member and the rest of the strip is still built.
    m_onKey = new (std::nothrow)
        Widget_FaderOnButton(this, m_channel, onKeyStyles(), Widget_FaderOnButton::EditorStrip, kPressDelayMs);
    if (m_onKey != nullptr) {
        m_onKey->setObjectName(QStringLiteral("ChStripOn"));
        m_onKey->setGeometry(0, kOnY, kWidth, kKeyHeight);
    }
    m_valueBox = new (std::nothrow) Widget_EditorLabelTextBox(this);
    if (m_valueBox != nullptr) {
        m_valueBox->setObjectName(QStringLiteral("ChStripLabelFaderVal"));
        m_valueBox->setGeometry(0, kValueY, kWidth, kKeyHeight);
        m_valueBox->applyStyle(kChStripValueBoxStyle);
        m_valueBox->setEditExpression(&editorLevelExpression());
        // Level box and fader report focus changes to one handler, so they share a single blink
        // and a single overlay.
        connect(
            m_valueBox, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_EditorChStrip::childWidgetFocusEvent);
    }
    m_fader = new (std::nothrow) Widget_EditorChStripSlider(this, m_channel, m_masterFlag);
    if (m_fader != nullptr) {
        m_fader->setObjectName(QStringLiteral("ChStripFader"));
        m_fader->setGeometry(0, kFaderY, kWidth, kFaderHeight);
        connect(m_fader, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_EditorChStrip::childWidgetFocusEvent);
    }
    m_cueKey = new (std::nothrow) UIWidgets::PAButton(this, 0, QString(), kPressDelayMs);
    if (m_cueKey != nullptr) {
        m_cueKey->setObjectName(QStringLiteral("ChStripCue"));
        m_cueKey->setGeometry(0, kCueY, kWidth, kKeyHeight);
        connect(m_cueKey, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_EditorChStrip::paintButtonChCueEvent);
        // Without a channel the key has no states and no parameter. It is then just a surface for
        // the unassigned picture, which paintButtonChCueEvent() draws.
        if (hasChannel()) {
            for (int32_t state = 0; state < 2; ++state) {
                const UIWidgets::FaceStyle& face = cueFace(state);
                m_cueKey->addState(KVariant(state), face.fontKey, "#d8d8d8", nullptr, nullptr, face.backgroundType,
                    face.background, face.backgroundWhenHandled);
            }
            m_cueKey->setParameterName(QLatin1String(kCuePath), 0, false);
        }
    }
    // The blank plate takes the same object name as the real one, so resizeEvent() can move either
    // with one lookup. The early return leaves m_namePlate and m_focusOverlay null for such a
    // strip.
    if (!hasChannel()) {
        m_blankPlate = new (std::nothrow) UIWidgets::PABase(this);
        if (m_blankPlate != nullptr) {
            m_blankPlate->setObjectName(QStringLiteral("ChStripNamePlate"));
            m_blankPlate->setGeometry(0, kPlateY, kWidth, kPlateHeight);
            connect(m_blankPlate, &UIWidgets::PAWidget::delegatePaintEvent, this,
                &Widget_EditorChStrip::paintChNamePlateBlankEvent);
        }
        return;
    }
    m_namePlate = new (std::nothrow)
        Widget_EditorChNamePlate(this, m_channel, Widget_EditorChNamePlate::kNarrowStyle, kPressDelayMs);
    if (m_namePlate != nullptr) {
        m_namePlate->setObjectName(QStringLiteral("ChStripNamePlate"));
        m_namePlate->setGeometry(0, kPlateY, kWidth, kPlateHeight);
        m_namePlate->addState(KVariant(static_cast<int32_t>(0)), 0, nullptr, nullptr, nullptr, BackgroundImage,
            ":/Editor/ChStrip/ChPlate/chstrip_chplate_bg", ":/Editor/ChStrip/ChPlate/chstrip_chplate_bg_handled");
        connect(m_namePlate, &UIWidgets::PAButton::released, this, &Widget_EditorChStrip::releaseEditorChNamePlate);
        connect(m_namePlate, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &Widget_EditorChStrip::paintChNamePlateBlankEvent);
    }
    // Created last so that it stacks above its siblings. It covers the whole strip, so it must let
    // mouse events through or the keys and fader below would receive none.
    m_focusOverlay = new (std::nothrow) UIWidgets::PABase(this);
    if (m_focusOverlay != nullptr) {
        m_focusOverlay->setObjectName(QStringLiteral("ChStripFocus"));
        m_focusOverlay->setGeometry(rect());
        m_focusOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_focusOverlay->setOpaquePaintEvent(false);
        connect(m_focusOverlay, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_EditorChStrip::paintFocusEvent);
        // The overlay is the context object of this connection, so Qt drops the connection when
        // the overlay is destroyed and the lambda cannot run with a dead pointer.
        connect(&m_focusBlink, &QTimeLine::valueChanged, m_focusOverlay,
            [this](qreal) { UIWidgets::MeterClock::instance().updateOnNextFrame(m_focusOverlay); });
    }
}

bool Widget_EditorChStrip::hasChannel() const
{
    const int32_t kind = m_channel.getKind();
    return kind != ZephraChInfo::kNone && kind != ZephraChInfo::kUnspecified && kind != ZephraChInfo::kRollOut;
}

// Turns a send target into the bus element's address. Targets 9 to 14 are stereo pairs numbered by
// their even first index: 9 gives StMix:0, 10 gives StMix:2 and 14 gives StMix:10. Zero, values
// above 20 and values that turn negative in the cast give an empty string.
QString Widget_EditorChStrip::targetBusElement(uint32_t target)
{
    const int32_t t = static_cast<int32_t>(target);
    if (t >= 1 && t <= 8)
        return QStringLiteral("Mix:%1").arg(t - 1);
    if (t >= 9 && t <= 14)
        return QStringLiteral("StMix:%1").arg(2 * t - 18);
    if (t == 15 || t == 16)
        return QStringLiteral("FxBus:%1").arg(t - 15);
    if (t >= 17 && t <= 20)
        return QStringLiteral("Matrix:%1").arg(t - 17);
    return QString();
}

// Names the level element that the fader controls for this channel and target. An input-side
// channel with target 10 gets ToStMix:2. A mix channel has sends only to targets 17 to 20, so 18
// gives ToMatrix:1 while 3 falls back to its own Fader:0. An invalid channel gives an empty string
// unless the target is 0.
QString Widget_EditorChStrip::sendElement(const ZephraChInfo& channel, uint32_t target)
{
    const QString fader = QStringLiteral("Fader:0");
    if (target == 0)
        return fader;
    if (!channel.isValid())
        return QString();
    const int32_t t = static_cast<int32_t>(target);
    const int32_t kind = channel.getKind();
    const bool inputSide = isInputSideKind(kind) && t >= 1 && t <= 20;
    const bool outputSide = (kind == ZephraChInfo::kMix || kind == ZephraChInfo::kStereo) && t >= 17 && t <= 20;
    if (!inputSide && !outputSide)
        return fader;
    // Upper bounds are enough from here on: input-side targets are already within 1 to 20, and
    // output-side ones start at 17 and so reach the last line.
    if (t <= 8)
        return QStringLiteral("ToMix:%1").arg(t - 1);
    if (t <= 14)
        return QStringLiteral("ToStMix:%1").arg(2 * t - 18);
    if (t <= 16)
        return QStringLiteral("ToFX:%1").arg(t - 15);
    return QStringLiteral("ToMatrix:%1").arg(t - 17);
}

// Replaces the aliases in a fixed order. #FADER must come first because its replacement can itself
// contain #CH_ELM and #ELM2; with target 10 on an input channel it becomes /Mixing/, the channel's
// element and /ToStMix:2. #SEND_CH_ELM does not contain the text #CH_ELM, so the earlier
// replacement leaves it whole.
QString Widget_EditorChStrip::resolveAliases(const QString& name, const ZephraChInfo& channel, uint32_t target)
{
    QString resolved = name;
    if (resolved.contains(QLatin1String("#FADER"))) {
        resolved.replace(QLatin1String("#FADER"),
            channel.getKind() == ZephraChInfo::kMonitor ? QLatin1String(kMonitorFader)
                                                        : QLatin1String("/Mixing/#CH_ELM/#ELM2"));
    }
    if (resolved.contains(QLatin1String("#CH_ELM")))
        resolved.replace(
            QLatin1String("#CH_ELM"), QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot)));
    if (resolved.contains(QLatin1String("#ELM2")))
        resolved.replace(QLatin1String("#ELM2"), sendElement(channel, target));
    if (resolved.contains(QLatin1String("#SEND_CH_ELM")))
        resolved.replace(QLatin1String("#SEND_CH_ELM"), targetBusElement(target));
    return resolved;
}

bool Widget_EditorChStrip::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The target is read at each evaluation, so rebinding after it has changed leads to a
    // different address. Without a channel the name passes on unchanged.
    if (hasChannel())
        parameter = resolveAliases(parameter, m_channel, static_cast<uint32_t>(parameterInt(kTargetSlot)));
    return UIWidgets::PAWidget::evaluateParameterAddress(widget, parameter);
}

// The base class handles the change first. A new selection then affects just the overlay, while a
// new bus type can lock or unlock the level controls.
int32_t Widget_EditorChStrip::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    if (slot == kSelectedChSlot)
        updateFocusOverlay();
    else if (slot == kTargetBusTypeSlot)
        updateEnabled();
    return result;
}

// Brings the strip in line with its channel and target. Rebinding comes first, because
// updateEnabled() reads the bus type through an address that depends on the target.
int32_t Widget_EditorChStrip::refresh()
{
    if (hasChannel())
        rebindParameters(true);
    if (m_onKey != nullptr)
        m_onKey->updateParameterAddress();
    updateEnabled();
    // A monitor strip keeps its level controls, but its CUE key and name plate are disabled and
    // the CUE key stops following the model.
    const bool operable = hasChannel() && !isMonitor();
    if (m_cueKey != nullptr) {
        m_cueKey->setEnabled(operable);
        m_cueKey->setUseModelState(operable);
        m_cueKey->update();
    }
    if (m_namePlate != nullptr) {
        m_namePlate->setEnabled(operable);
        m_namePlate->invalidate();
    }
    updateFocusOverlay();
    return 0;
}

// Decides whether the level box and fader can be operated. They are locked without a channel, and
// also when an input-side channel sends to a target from 1 to 6 whose bus type is the text FIXED.
// With target 3 that type locks them; with target 7 it is not consulted.
int32_t Widget_EditorChStrip::updateEnabled()
{
    bool enabled = hasChannel();
    const int32_t target = parameterInt(kTargetSlot);
    if (enabled && target >= 1 && target <= 6 && isInputSideKind(m_channel.getKind())) {
        const KVariant busType = parameterValue(kTargetBusTypeSlot);
        bool isText = false;
        const char* text = busType.getString(&isText);
        enabled = !(isText && text != nullptr && std::strcmp(text, kFixedBusType) == 0);
    }
    if (m_valueBox != nullptr) {
        // An open edit is closed even if the box stays enabled, so this also ends an entry in
        // progress on every refresh.
        m_valueBox->closeEdit();
        m_valueBox->setEnabled(enabled);
    }
    if (m_fader != nullptr) {
        m_fader->setEnabled(enabled);
        m_fader->invalidateCache();
    }
    return 0;
}

bool Widget_EditorChStrip::isSelectedChannel() const
{
    // The id is compared as unsigned, matching toId(). The channel test comes first, so an
    // unassigned strip cannot count as selected.
    return hasChannel() && static_cast<uint32_t>(parameterInt(kSelectedChSlot)) == m_channel.toId();
}

void Widget_EditorChStrip::releaseEditorChNamePlate(UIWidgets::PAButton* button)
{
    if (button == nullptr || !hasChannel() || isMonitor())
        return;
    // Selecting means writing this channel's id to the shared parameter. If no model data is
    // bound, nothing is written and the overlay simply shows the current selection again.
    ModelFramework::IModelData* selected = modelData(kSelectedChSlot);
    if (selected != nullptr)
        selected->setValue(KVariant(m_channel.toId()), m_focusId);
    updateFocusOverlay();
}

void Widget_EditorChStrip::childWidgetFocusEvent(UIWidgets::PAWidget&, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = true;
    if (!hasChannel()) {
        event.ignore();
        return;
    }
    if (event.gotFocus()) {
        // QTimeLine does not restart while it is running, so the state is tested first. Moving the
        // focus from level box to fader stops the blink with the first event and starts it again
        // with the second.
        if (m_focusBlink.state() != QTimeLine::Running)
            m_focusBlink.start();
    } else {
        m_focusBlink.stop();
    }
    updateFocusOverlay();
}

void Widget_EditorChStrip::updateFocusOverlay()
{
    // Strips without a channel have no overlay and end here.
    if (m_focusOverlay == nullptr)
        return;
    // Hidden while it draws nothing: the fader's meters repaint under it many times a second.
    const bool shows = isSelectedChannel() || (m_valueBox != nullptr && m_valueBox->hasFocus())
        || (m_fader != nullptr && m_fader->hasFocus());
    m_focusOverlay->setVisible(shows);
    if (shows)
        m_focusOverlay->update();
}

void Widget_EditorChStrip::paintButtonChCueEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    const QRect area = widget.rect();
    if (!hasChannel()) {
        UIWidgets::paintBackground(painter, area, BackgroundImage, QLatin1String(kCueNoAssign));
        return;
    }
    int32_t state = 0;
    bool enabled = false;
    if (!isMonitor() && m_cueKey != nullptr) {
        // A negative state is drawn as off. A monitor strip skips this block and keeps state 0 and
        // the disabled look, whatever the key holds.
        state = m_cueKey->state() < 0 ? 0 : m_cueKey->state();
        enabled = m_cueKey->isEnabled();
    }
    if (state >= 2)
        return;
    if (!enabled) {
        // The grey is filled before the opacity is lowered, so it stays solid and the face drawn
        // over it looks dimmed.
        painter.fillRect(area, QColor(QStringLiteral("#444444")));
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    }
    const bool handled = m_cueKey != nullptr && m_cueKey->isPressed();
    UIWidgets::paintFace(painter, area, kAlignCentred, QStringLiteral("CUE"), cueFace(state), handled, false, -1);
}

void Widget_EditorChStrip::paintChNamePlateBlankEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Connected to both kinds of plate. With a channel it reports the event as not consumed,
    // leaving the painting to the name plate itself.
    if (hasChannel()) {
        returnConsumed = false;
        return;
    }
    returnConsumed = true;
    QPainter painter(&widget);
    UIWidgets::paintBackground(painter, widget.rect(), BackgroundImage, QLatin1String(kPlateNoAssign));
}

void Widget_EditorChStrip::paintFocusEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    if (isSelectedChannel()) {
        // Its pieces are copied without scaling: only an unscaled copy of them is the same picture.
        if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
            painter.drawPixmap(0, 0, selectionFrame());
        } else {
            paintSelectionFrame(painter);
        }
    }
    // Computed after the selection frame has been drawn, so that frame stays steady while just the
    // focus frames fade.
    const double opacity = blinkOpacity(m_focusBlink.currentValue());
    if (m_valueBox != nullptr && m_valueBox->hasFocus()) {
        painter.setOpacity(opacity);
        UIWidgets::paintBackground(
            painter, m_valueBox->geometry(), UIWidgets::BackgroundNinePatch, QLatin1String(kValueFocus));
    }
    if (m_fader != nullptr && m_fader->hasFocus()) {
        painter.setOpacity(opacity);
        UIWidgets::paintBackground(
            painter, m_fader->geometry(), UIWidgets::BackgroundNinePatch, QLatin1String(kSliderFocus));
    }
}

QRegion Widget_EditorChStrip::selectionFrameShape() const
{
    // The plate's kind label is as wide as the strip: the frame breaks round it rather than cross it.
    QRegion frame(rect());
    // The label's rectangle is moved by the plate's position to bring it into strip coordinates
    // before it is cut out.
    if (m_namePlate != nullptr)
        frame -= m_namePlate->kindTextRect().translated(m_namePlate->pos());
    return frame;
}

void Widget_EditorChStrip::paintSelectionFrame(QPainter& painter) const
{
    painter.setClipRegion(selectionFrameShape());
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundNinePatch, QLatin1String(kStripFocus));
    // The caller goes on to draw focus frames with the same painter, and a clip left in place
    // would cut those as well.
    painter.setClipping(false);
}

// Keeps the selection frame as a picture, so that blinking does not compose it again at every
// step. It is rebuilt when the strip's size or the plate's geometry differs from the last build,
// since the cut-out follows the plate.
const QPixmap& Widget_EditorChStrip::selectionFrame()
{
    const QRect plate = m_namePlate != nullptr ? m_namePlate->geometry() : QRect();
    if (m_selectionFrame == nullptr || m_selectionFrame->size() != size() || m_selectionFramePlate != plate) {
        m_selectionFrame = std::make_unique<QPixmap>(size());
        // A new QPixmap has undefined contents, and the parts outside the frame must stay
        // see-through.
        m_selectionFrame->fill(Qt::transparent);
        QPainter painter(m_selectionFrame.get());
        paintSelectionFrame(painter);
        m_selectionFramePlate = plate;
    }
    return *m_selectionFrame;
}

void Widget_EditorChStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Gives the strip a black ground, visible for example in the two-pixel gap between fader and
    // CUE key.
    painter.fillRect(rect(), Qt::black);
}

void Widget_EditorChStrip::resizeEvent(QResizeEvent* event)
{
    UIWidgets::PAWidget::resizeEvent(event);
    // Only the fader takes up the difference in height; the parts below it move and those above
    // stay put. With 40 extra pixels the fader is 204 high, the CUE key sits at 260 and the plate
    // at 287.
    const int grow = height() - kDefaultHeight;
    if (m_focusOverlay != nullptr)
        m_focusOverlay->setGeometry(rect());
    if (m_fader != nullptr)
        m_fader->resize(m_fader->width(), kFaderHeight + grow);
    if (m_cueKey != nullptr)
        m_cueKey->move(m_cueKey->x(), kCueY + grow);
    if (auto* plate = findChild<QWidget*>(QStringLiteral("ChStripNamePlate"), Qt::FindDirectChildrenOnly))
        plate->move(plate->x(), kPlateY + grow);
}

void Widget_EditorChStrip::showEvent(QShowEvent* event)
{
    UIWidgets::PAWidget::showEvent(event);
    // Refreshing at each show picks up a target or channel state that changed while the strip was
    // hidden.
    refresh();
}

} // namespace ZEPHRA
