/*
 * Draws a channel's name plate and keeps it in step with the channel's parameters. The constructor
 * fixes the size, the button mode and the state images, builds the pan slider for the large plate
 * and binds the channel. Model changes, presses and focus changes then mark the cached image
 * stale, and the next paint event redraws it in layers before copying it to the screen. The
 * relation parameter decides whether a mix or matrix shows a pan or balance slider, so binding,
 * slider visibility and balance display are refreshed together, in that order. On the large plate
 * the keyboard focus may sit on the plate or on its slider, and one focus flag stands for both.
 */
#include "ZephraGUI/Common/widget_ChNamePlate.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_FittingFont.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace ZEPHRA {

// Geometry of one plate size in pixels. The points are top left corners inside the plate, and the
// two font fields are keys passed on to the text painting. The text areas are made 4 pixels taller
// than the heights given here.
struct Widget_ChNamePlate::Layout {
    int width;
    int height;
    QPoint strip;
    QPoint label;
    QPoint icon;
    int nameY;
    uint32_t labelFont;
    int labelHeight;
    uint32_t nameFont;
    int nameHeight;
};

namespace {
    constexpr int32_t kToggleMode = 0;
    constexpr int32_t kPushMode = 2;
    constexpr int32_t kAlignLeft = 1;
    constexpr int32_t kAlignCentred = 132;
    constexpr int kExpandedStripY = 90;
    constexpr int kOmniOffset = 13;
    const QPoint kJumpMark(68, 60);
    constexpr double kShadeOpacity = 0.3;
    // Icon size variant of the plates.
    constexpr int32_t kIconSize = 1;
    constexpr int32_t kLightShade = 1;

    // Push plates have a single face, toggle plates an off and an on face. Normal and sizes above
    // ExpansionOmni push, the rest toggle. The constructor picks the state images by this mode.
    int32_t modeOfSize(int32_t size)
    {
        return size == Widget_ChNamePlate::Normal || size > Widget_ChNamePlate::ExpansionOmni ? kPushMode
                                                                                                 : kToggleMode;
    }

    bool isExpansion(int32_t size)
    {
        return size == Widget_ChNamePlate::Expansion || size == Widget_ChNamePlate::ExpansionOmni;
    }

    // The opacity is saved and restored, so what is painted after the shade keeps full strength.
    void shade(QPainter& painter, const QRect& rect)
    {
        painter.save();
        painter.setOpacity(kShadeOpacity);
        painter.fillRect(rect, Qt::black);
        painter.restore();
    }
} // namespace

const Widget_ChNamePlate::Layout& Widget_ChNamePlate::layoutOf(int32_t size)
{
    // The rows are indexed by PlateSize, so their order must follow the enum. A size of 7 or -1
    // takes row 0, which is 78 by 53.
    static const std::array<Layout, 5> layouts { {
        { 78, 53, { 7, 42 }, { 7, 4 }, { 0, 0 }, 19, 4, 14, 20, 18 },
        { 88, 76, { 0, 66 }, { 6, 19 }, { 40, 0 }, 39, 8, 20, 21, 22 },
        { 95, 88, { 0, 78 }, { 6, 30 }, { 40, 20 }, 50, 8, 20, 21, 22 },
        { 88, 100, { 0, 79 }, { 6, 30 }, { 40, 10 }, 50, 8, 20, 21, 22 },
        { 88, 100, { 0, 79 }, { 6, 30 }, { 40, 10 }, 50, 8, 20, 21, 22 },
    } };
    // Sizes beyond the table keep the Small layout.
    return layouts[static_cast<size_t>(size >= 0 && size <= ExpansionOmni ? size : Small)];
}

Widget_ChNamePlate::Widget_ChNamePlate(QWidget* parent, const ZephraChInfo& channel, int32_t size, int32_t cornerMask,
    int32_t popup, uint8_t focusFlag, const QString& imageStem, int32_t pressDelay)
    : PAButton(parent, modeOfSize(size), QString(), pressDelay)
    , m_channel(channel)
    , m_size(size)
    , m_cornerMask(cornerMask)
    , m_popup(popup)
    , m_focusFlag(focusFlag)
    , m_stem(imageStem)
{
    setObjectName(QStringLiteral("Widget_ChNamePlate"));
    const Layout& layout = layoutOf(size);
    resize(layout.width, layout.height);
    // The cache gets the size of the layout, and this is the one place where it is allocated.
    // Painting takes its viewport from this pixmap, so the plate is expected to keep the size set
    // just above.
    m_cache = std::make_unique<QPixmap>(layout.width, layout.height);
    // The slider has to exist before bindChannel, which attaches the pan parameter to it and
    // decides whether it shows.
    if (size == WithPan)
        createPanSlider();
    bindChannel();
    updatePanStereo();
    m_paintedState = -1;
    markStale();

    const QString set = m_stem + stateSetName();
    // The index in this list is the state number: a toggle plate has off at 0 and on at 1, a push
    // plate has its on image at 0. For example, a popup toggle plate takes the stem followed by
    // "_popup_off" and "_popup_on". The pointers come from internString and stay valid as long as
    // the plate.
    if (buttonMode() == kToggleMode) {
        m_stateImages = { internString(set + QStringLiteral("_off")), internString(set + QStringLiteral("_on")) };
    } else {
        m_stateImages = { internString(set + QStringLiteral("_on")) };
    }
    for (size_t index = 0; index < m_stateImages.size(); ++index) {
        addState(KVariant(static_cast<int32_t>(index)), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
            m_stateImages[index], m_stateImages[index]);
    }
}

Widget_ChNamePlate::~Widget_ChNamePlate() = default;

// With a parent given, Qt's parent and child ownership deletes the plate along with that parent.
UIWidgets::PAWidget* Widget_ChNamePlate::create(QWidget* parent, const ZephraChInfo& channel, int32_t size,
    int32_t cornerMask, int32_t popup, bool focusFlag, const QString& imageStem, int32_t pressDelay)
{
    return new Widget_ChNamePlate(
        parent, channel, size, cornerMask, popup, static_cast<uint8_t>(focusFlag ? 1 : 0), imageStem, pressDelay);
}

// Returns a bare pointer that other objects may hold on to. This relies on m_strings being a list,
// whose elements stay in place as it grows, and on entries never being changed or removed. The
// search keeps repeated paints from adding the same path again.
const char* Widget_ChNamePlate::internString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const auto found = std::find(m_strings.begin(), m_strings.end(), bytes);
    if (found != m_strings.end())
        return found->constData();
    m_strings.push_back(bytes);
    return m_strings.back().constData();
}

QString Widget_ChNamePlate::stateSetName() const
{
    return m_popup != 0 ? QStringLiteral("_popup") : QStringLiteral("_main");
}

// Sets the flag that makes paintEvent redraw the cache. A plain update() would only copy the old
// image to the screen again.
void Widget_ChNamePlate::markStale()
{
    m_stale = 1;
    update();
}

int32_t Widget_ChNamePlate::setButtonMode(uint32_t)
{
    return UIWidgets::kResultFailed;
}

// Being handled changes the shade and the text colour, so the cached image is outdated by a press.
// Marking first is enough, because update() merely schedules the paint, which then sees the state
// the base class has set.
int32_t Widget_ChNamePlate::press(uint32_t sources)
{
    markStale();
    return PAButton::press(sources);
}

int32_t Widget_ChNamePlate::release(uint32_t sources)
{
    markStale();
    return PAButton::release(sources);
}

int32_t Widget_ChNamePlate::clearChangedFlag()
{
    markStale();
    return PAButton::clearChangedFlag();
}

int32_t Widget_ChNamePlate::createPanSlider()
{
    // The property block takes plain character pointers, so the paths are interned rather than
    // passed from temporary strings.
    const char* foreground = internString(m_stem + QStringLiteral("_pan_fg"));
    const char* groove = internString(m_stem + QStringLiteral("_pan_bg"));
    Widget_SliderProperty block {};
    block.orientation = 1;
    block.valueBarValue = KVariant(static_cast<int32_t>(0));
    block.valueBarType = UIWidgets::BackgroundImage;
    block.valueBarImage = foreground;
    block.grooveValue = KVariant(static_cast<int32_t>(0));
    block.grooveType = UIWidgets::BackgroundImage;
    block.grooveImage = groove;
    block.knobWidth = 20;
    block.knobHeight = 14;
    block.holdTime = 0;
    block.fineControl = true;
    block.stepScale = 1.0F;
    block.knobValue = KVariant(static_cast<int32_t>(0));
    block.knobFontKey = 0;
    block.knobTextColor = "white";
    block.knobBackgroundType = UIWidgets::BackgroundColour;
    block.knobBackground = "#308000";
    block.knobBackgroundWhenHandled = "#308000";
    block.useModel = true;
    block.knobText = "";
    block.knobTextAlignment = kAlignCentred;
    block.knobInside = true;
    block.barMode = 1;
    // The name plate's pan groove.
    block.sliderStyle = 4;
    block.grooveFlag = 0;
    const ZephraWidgetRecord table[] = {
        { ZephraWidgetFactory::ConsoleSlider, "PAN", 0, 0, 0, 95, 29, nullptr, nullptr, nullptr, 0, 0, 0, nullptr,
            nullptr, &block, nullptr },
        ZephraWidgetRecord {},
    };
    ZephraWidgetFactory factory;
    if (factory.build(this, table) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The slider is found by its object name, which has to match the name in the record above. If
    // it is not found, m_panSlider stays null, and the rest of the class treats the plate as one
    // without a slider.
    m_panSlider = findChild<Widget_Slider*>(QStringLiteral("PAN"));
    if (m_panSlider == nullptr)
        return UIWidgets::kResultFailed;
    connect(m_panSlider, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_ChNamePlate::panFocusEvent);
    return UIWidgets::kResultOk;
}

// Attaches the plate to the parameters of the current channel. It can run repeatedly: on
// construction, on a change of channel, on each showing and when the relation changes. The
// channel's kind selects the pan or balance path; a kind without either leaves the path empty,
// which detaches and hides the slider.
int32_t Widget_ChNamePlate::bindChannel()
{
    const QString base = QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress));
    const QString relation = base + QStringLiteral("/Signal:0/Relation:0");
    const QString balance = base + QStringLiteral("/Output:0/Balance:0");
    const QString pan = base + QStringLiteral("/ToStereo:0/Pan:0");
    QString panParameter;
    QString relationParameter;
    switch (m_channel.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kFxReturn:
        panParameter = pan;
        break;
    // The relation must be bound before it is read here. A nonzero value selects
    // "/Output:0/Balance:0", zero or an unbound slot selects "/ToStereo:0/Pan:0". Since the choice
    // is made at binding time, modelValueChanged binds again when the relation changes.
    case ZephraChInfo::kMix:
        // The relation decides which parameter the slider moves.
        setParameterName(relation, kRelationSlot, true);
        relationParameter = relation;
        panParameter = isStereoRelation() ? balance : pan;
        break;
    case ZephraChInfo::kStereoMix:
    case ZephraChInfo::kStereo:
        panParameter = balance;
        break;
    case ZephraChInfo::kMatrix:
        panParameter = balance;
        relationParameter = relation;
        break;
    default:
        break;
    }
    if (relationParameter.isEmpty()) {
        // A channel that changed kind keeps no relation of its former one.
        setParameterName(QStringLiteral(""), kRelationSlot, false);
    }
    // With a relation, its value settles the visibility. Without one, as for an input, the slider
    // simply shows.
    if (m_size == WithPan && !panParameter.isEmpty() && m_panSlider != nullptr) {
        m_panSlider->setParameterName(panParameter, 0, true);
        if (!relationParameter.isEmpty()) {
            setParameterName(relationParameter, kRelationSlot, true);
            updatePanVisibility();
        } else {
            setPanVisible(true);
        }
    } else if (m_panSlider != nullptr) {
        m_panSlider->setParameterName(QStringLiteral(""), 0, false);
        setPanVisible(false);
    }
    const QString label = base + QStringLiteral("/Label:0");
    setParameterName(label + QStringLiteral("/Category:0"), kCategorySlot, true);
    setParameterName(label + QStringLiteral("/Name:0"), kNameSlot, true);
    setParameterName(label + QStringLiteral("/Color:0"), kColorSlot, true);
    setParameterName(label + QStringLiteral("/Icon:0"), kIconSlot, true);
    return UIWidgets::kResultOk;
}

bool Widget_ChNamePlate::isStereoRelation() const
{
    return modelData(kRelationSlot) != nullptr && parameterInt(kRelationSlot) != 0;
}

int32_t Widget_ChNamePlate::setChInfo(const ZephraChInfo& channel)
{
    m_channel = channel;
    bindChannel();
    updatePanStereo();
    // No state is painted as -1, so the record of the previous channel's painting cannot hold back
    // a redraw.
    m_paintedState = -1;
    markStale();
    return UIWidgets::kResultOk;
}

void Widget_ChNamePlate::restoreFocus(bool hadFocus)
{
    if (m_size == WithPan && hadFocus)
        takeFocus();
}

int32_t Widget_ChNamePlate::refreshName()
{
    // The focus is read before the slider can be hidden, because Qt takes the focus away from a
    // widget that is hidden. Afterwards takeFocus gives it to the slider if that still shows,
    // otherwise to the plate.
    const bool hadFocus = hasPlateFocus();
    updatePanVisibility();
    updatePanStereo();
    restoreFocus(hadFocus);
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::invalidate()
{
    markStale();
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::setNameFormat(bool withoutSide)
{
    m_nameFormat = withoutSide ? 1 : 0;
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::setCornerMask(int32_t mask)
{
    m_cornerMask = mask;
    markStale();
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::setFocusFlag(bool on)
{
    // Only a real change costs a redraw. The flag matters to the image because it brings up the
    // jump mark and narrows the name.
    if (on != (m_focusFlag != 0)) {
        m_focusFlag = on ? 1 : 0;
        markStale();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::takeFocus()
{
    if (m_size != WithPan)
        return UIWidgets::kResultOk;
    // isHidden() reports explicit hiding only, so a slider counts as available even while the
    // window around it is not on the screen.
    if (m_panSlider != nullptr && !m_panSlider->isHidden())
        m_panSlider->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    // A pan that kept the focus meanwhile (the focus came back to it after a screen closed over
    // it) sends no focus event: the mark follows the focus itself, so the next click acts.
    if (m_panSlider != nullptr && !m_panSlider->isHidden())
        (void)setFocusFlag(m_panSlider->hasFocus());
    return UIWidgets::kResultOk;
}

// Other sizes have no focus handling of their own and report the flag they were given. The large
// plate asks the widget that would hold the focus, by the same choice takeFocus makes.
bool Widget_ChNamePlate::hasPlateFocus() const
{
    if (m_size != WithPan)
        return m_focusFlag != 0;
    if (m_panSlider != nullptr && !m_panSlider->isHidden())
        return m_panSlider->hasFocus();
    return hasFocus();
}

int32_t Widget_ChNamePlate::setPanVisible(bool on)
{
    if (m_panSlider == nullptr)
        return UIWidgets::kResultFailed;
    m_panVisible = on ? 1 : 0;
    m_panSlider->setVisible(on);
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::updatePanVisibility()
{
    // Without a bound relation the visibility chosen by bindChannel stands.
    if (modelData(kRelationSlot) == nullptr)
        return UIWidgets::kResultOk;
    // A matrix shows its slider only while the relation is nonzero. A mix shows it in either case,
    // as pan or as balance.
    if (m_channel.getKind() == ZephraChInfo::kMatrix)
        return onMatrixRelation(modelData(kRelationSlot));
    if (m_panSlider != nullptr)
        setPanVisible(m_channel.getKind() == ZephraChInfo::kMix);
    return UIWidgets::kResultOk;
}

int32_t Widget_ChNamePlate::onMatrixRelation(ModelFramework::IModelData* relation)
{
    int32_t error = 0;
    const int32_t value = relation != nullptr ? relation->getValue(0, nullptr, &error).getInteger() : 0;
    if (m_panSlider != nullptr)
        setPanVisible(value != 0);
    return UIWidgets::kResultOk;
}

// Tells the slider whether to draw itself as a balance. Stereo kinds always do, a mix or matrix
// does so while its relation is nonzero, and the other kinds show a pan. The relation has to be
// bound before this runs.
int32_t Widget_ChNamePlate::updatePanStereo()
{
    if (m_panSlider == nullptr)
        return UIWidgets::kResultOk;
    bool balance = false;
    switch (m_channel.getKind()) {
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kFxReturn:
    case ZephraChInfo::kStereoMix:
    case ZephraChInfo::kStereo:
        balance = true;
        break;
    case ZephraChInfo::kMix:
    case ZephraChInfo::kMatrix:
        balance = isStereoRelation();
        break;
    default:
        break;
    }
    m_panSlider->balanceDisplay = balance ? 1 : 0;
    if (balance)
        m_panSlider->update();
    return UIWidgets::kResultOk;
}

QString Widget_ChNamePlate::slotText(uint32_t slot, const char* monitorDefault, const char* mainDefault) const
{
    // A bound slot wins even when its text is null, which yields an empty string and not the
    // default. The variant stays in a local until its characters have been copied into the
    // QString.
    if (modelData(slot) != nullptr) {
        const KVariant value = parameterValue(slot);
        const char* text = value.getString();
        return text != nullptr ? QString::fromUtf8(text) : QString();
    }
    if (m_channel.getKind() == ZephraChInfo::kMonitor)
        return QString::fromLatin1(monitorDefault);
    if (m_channel.getKind() == ZephraChInfo::kUnspecified)
        return QString::fromLatin1(mainDefault);
    return QString();
}

QString Widget_ChNamePlate::colorName() const
{
    return slotText(kColorSlot, "Purple", "red");
}

QString Widget_ChNamePlate::iconName() const
{
    return slotText(kIconSlot, "Blank", "Blank");
}

QString Widget_ChNamePlate::nameText() const
{
    return slotText(kNameSlot, "MONITOR", "Main");
}

int32_t Widget_ChNamePlate::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    // Slot 0 is the button's own parameter. When the reported state is the one already in the
    // cache, the redraw is skipped. Changes in the name, colour or icon slots always go on to mark
    // the plate stale.
    if (slot == 0 && state() == m_paintedState)
        return UIWidgets::kResultOk;
    if (slot == kRelationSlot) {
        bindChannel();
        const bool hadFocus = hasPlateFocus();
        updatePanVisibility();
        updatePanStereo();
        restoreFocus(hadFocus);
    }
    markStale();
    return UIWidgets::kResultOk;
}

void Widget_ChNamePlate::focusInEvent(QFocusEvent* event)
{
    PAButton::focusInEvent(event);
    // Only the large plate lets Qt's focus events move the flag. For the other sizes the flag is
    // set from outside.
    if (m_size == WithPan)
        setFocusFlag(true);
}

void Widget_ChNamePlate::focusOutEvent(QFocusEvent* event)
{
    PAButton::focusOutEvent(event);
    if (m_size == WithPan)
        setFocusFlag(false);
}

void Widget_ChNamePlate::panFocusEvent(UIWidgets::PAWidget&, QFocusEvent& event, bool& returnConsumed)
{
    // The slider handles the event as well.
    returnConsumed = false;
    if (m_size != WithPan)
        return;
    // While the slider holds the focus the plate itself gets no focus events, so the slider's
    // events are mirrored into the same flag.
    if (event.type() == QEvent::FocusIn)
        setFocusFlag(true);
    else if (event.type() == QEvent::FocusOut)
        setFocusFlag(false);
}

void Widget_ChNamePlate::showEvent(QShowEvent* event)
{
    PAButton::showEvent(event);
    bindChannel();
    updatePanVisibility();
    updatePanStereo();
}

QColor Widget_ChNamePlate::textColor() const
{
    static const QColor dark(QStringLiteral("#1c1c1c"));
    static const QColor light(QStringLiteral("#dfdfdf"));
    static const QColor grey(QStringLiteral("#808080"));
    switch (m_size) {
    // The small plate has a light text on its off face or while handled, and dark text when on.
    case Small:
        if (isHandled())
            return light;
        return state() > 0 ? dark : light;
    case Normal:
        return dark;
    case WithPan: {
        const int32_t kind = m_channel.getKind();
        if (kind == ZephraChInfo::kMonitor || kind == ZephraChInfo::kUnspecified)
            return grey;
        return onUnlitFace() ? light : dark;
    }
    default:
        return isHandled() || onUnlitFace() ? light : dark;
    }
}

bool Widget_ChNamePlate::onUnlitFace() const
{
    // Only toggle plates have more than one state image. A push plate in state 0 shows its on
    // image, so it must not count as unlit.
    return m_stateImages.size() > 1 && state() <= 0;
}

void Widget_ChNamePlate::paintEvent(QPaintEvent* event)
{
    QPainter widgetPainter(this);
    // A plate of a scrolled grid may stand partly outside the grid's area. Drawn through a painter
    // that carries a clip of its own (the editor's screen cache), the toolkit does not narrow it to
    // each widget, so the plate keeps to the part the event names: the part that shows.
    if (event != nullptr)
        widgetPainter.setClipRegion(event->region(), Qt::IntersectClip);
    if (m_cache == nullptr) {
        paintPlate(widgetPainter);
        return;
    }
    // The cache is cleared first because images with transparent parts would otherwise let the
    // former text show through. The clip set above applies to the widget's painter only, so the
    // cache receives the whole plate and can serve later exposures of other parts. The inner scope
    // ends the cache painter before the pixmap is drawn.
    if (m_stale != 0) {
        m_cache->fill(Qt::transparent);
        QPainter cachePainter(m_cache.get());
        paintPlate(cachePainter);
        m_stale = 0;
    }
    widgetPainter.drawPixmap(0, 0, *m_cache);
}

// Paints from back to front, and the order carries meaning. The handled shade lies over the
// background only, so strip, icon and text stay bright. The disabled shade comes after the text
// and dims them all. The rounded corners go last, so that no shade covers them.
void Widget_ChNamePlate::paintPlate(QPainter& painter)
{
    const QRect viewport = painter.viewport();
    const Layout& layout = layoutOf(m_size);
    // A negative state is painted as state 0 and recorded as such. Each state counted by
    // stateCount() needs its entry in m_stateImages, as the number is used as an index there.
    const int32_t current = std::max(state(), 0);
    m_paintedState = current;
    if (current < stateCount()) {
        UIWidgets::paintImage(painter, viewport.topLeft(), QString::fromUtf8(m_stateImages[static_cast<size_t>(current)]));
        if (m_size == ExpansionOmni) {
            UIWidgets::paintImage(painter, viewport.topLeft() + QPoint(0, kOmniOffset),
                QString::fromUtf8(internString(m_stem + QStringLiteral("_omni"))));
        }
    } else {
        UIWidgets::fillDisabledRect(painter, viewport);
    }
    if (isHandled())
        shade(painter, viewport);

    const int32_t kind = m_channel.getKind();
    if (!(kind == ZephraChInfo::kNone && m_size == Small)) {
        // The colour becomes part of an image name in lower case: "Purple" gives the stem plus
        // "_color_purple". An empty colour falls back to gray, and an unspecified channel is red
        // whatever its slot holds.
        QString colour = kind == ZephraChInfo::kUnspecified ? QStringLiteral("red") : colorName();
        if (colour.isEmpty())
            colour = QStringLiteral("Gray");
        QPoint at = layout.strip;
        // When an expansion plate is on, its strip moves from y 79 down to 90.
        if (isExpansion(m_size) && current != 0)
            at.setY(kExpandedStripY);
        UIWidgets::paintImage(
            painter, at, QString::fromUtf8(internString(m_stem + QStringLiteral("_color_") + colour.toLower())));
    }
    if (m_size != Small) {
        QColor colour;
        QPixmap icon;
        // The icon is tinted with the channel colour. If either the colour or the tinted image
        // cannot be had, the plate goes without an icon.
        if (ZephraGUIUtil::channelColor(colour, colorName(), kLightShade) == UIWidgets::kResultOk
            && ZephraGUIUtil::colorizeImage(icon, iconName(), kIconSize, colour) == UIWidgets::kResultOk)
            painter.drawPixmap(layout.icon, icon);
    }
    paintLabel(painter);
    paintName(painter);
    if (showsJumpMark()) {
        UIWidgets::paintImage(painter, kJumpMark,
            isHandled() ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                        : QStringLiteral(":/Common/Button/bt_jump_off"));
    }
    if (!isEnabled())
        shade(painter, viewport);
    if (m_cornerMask != 0)
        paintCorners(painter, current);
}

void Widget_ChNamePlate::paintLabel(QPainter& painter)
{
    const int32_t kind = m_channel.getKind();
    QString text;
    if (kind != ZephraChInfo::kNone && kind != ZephraChInfo::kUnspecified) {
        text = QString::fromStdString(
            m_channel.getName(m_nameFormat != 0 ? ZephraChInfo::kNameLabelWithoutSide : ZephraChInfo::kNameLabel));
    }
    const Layout& layout = layoutOf(m_size);
    const QRect viewport = painter.viewport();
    const QRect area(viewport.left() + layout.label.x(), viewport.top() + layout.label.y(), viewport.width(),
        layout.labelHeight + 4);
    UIWidgets::paintText(painter, area, text, layout.labelFont, textColor(), kAlignLeft, -1, nullptr, false);
}

// An absent channel is named "None" on the small plate and left blank on the larger ones, without
// consulting the name slot.
QString Widget_ChNamePlate::plateName() const
{
    if (m_channel.getKind() != ZephraChInfo::kNone)
        return nameText();
    return m_size == Small ? QStringLiteral("None") : QString();
}

QRect Widget_ChNamePlate::nameArea(const QRect& viewport) const
{
    const Layout& layout = layoutOf(m_size);
    // The label's left margin is kept on both sides: the large plate has 95 - 2 * 6 = 83 pixels.
    // With the jump mark the limit is 68 - 6 - 1 = 61, so the name covers x 6 to 66 and the mark
    // starts at 68.
    int width = viewport.width() - 2 * layout.label.x();
    // The jump mark stands over the name's right part: the name keeps to its left, a pixel apart.
    if (showsJumpMark())
        width = std::min(width, kJumpMark.x() - layout.label.x() - 1);
    return QRect(viewport.left() + layout.label.x(), layout.nameY, width, layout.nameHeight + 4);
}

uint32_t Widget_ChNamePlate::nameFont(const QString& name, int32_t width) const
{
    // A name a little too wide for the plate fits in a slightly smaller face before it is cut.
    return UIWidgets::fittingFont(name, layoutOf(m_size).nameFont, width, 4);
}

// Repeats the fitting and cutting of paintName without painting, so a change to one belongs in the
// other as well. It measures with the widget's rectangle where paintName uses the painter's
// viewport; both agree while the plate has its layout size.
QString Widget_ChNamePlate::shownName() const
{
    const QString name = plateName();
    const int32_t width = nameArea(rect()).width();
    return UIWidgets::elideText(name, nameFont(name, width), width, QStringLiteral(".."));
}

void Widget_ChNamePlate::paintName(QPainter& painter)
{
    const QString text = plateName();
    const QRect area = nameArea(painter.viewport());
    const uint32_t font = nameFont(text, area.width());
    const QString shown = UIWidgets::elideText(text, font, area.width(), QStringLiteral(".."));
    // A name that fits is centred. A cut one starts at the left edge, so that its beginning and
    // the dots fill the area.
    UIWidgets::paintText(
        painter, area, shown, font, textColor(), shown == text ? kAlignCentred : kAlignLeft, -1, nullptr, false);
}

bool Widget_ChNamePlate::showsJumpMark() const
{
    return m_size == WithPan && m_focusFlag != 0;
}

// Rounds the corners chosen by the mask by copying matching quarters of a frame image over the
// plate. The bits are 1 top left, 2 top right, 4 bottom left and 8 bottom right, so a mask of 5
// rounds the left side. Source and target rectangles are the same, which requires a frame image of
// the plate's size. If the image cannot be loaded, the corners stay as painted.
void Widget_ChNamePlate::paintCorners(QPainter& painter, int32_t state)
{
    QString path = m_stem + stateSetName();
    if (isExpansion(m_size))
        path += state != 0 ? QStringLiteral("_on") : QStringLiteral("_off");
    path += QStringLiteral("_frame_round");
    const QPixmap frame = UIWidgets::ResourceCache::instance().pixmap(QString::fromUtf8(internString(path)));
    if (frame.isNull())
        return;
    const QRect viewport = painter.viewport();
    const qreal halfWidth = viewport.width() / 2.0;
    const qreal halfHeight = viewport.height() / 2.0;
    const struct {
        int32_t bit;
        QRectF part;
    } parts[] = {
        { 1, { 0, 0, halfWidth, halfHeight } },
        { 2, { halfWidth, 0, halfWidth, halfHeight } },
        { 4, { 0, halfHeight, halfWidth, halfHeight } },
        { 8, { halfWidth, halfHeight, halfWidth, halfHeight } },
    };
    for (const auto& corner : parts) {
        if ((m_cornerMask & corner.bit) != 0)
            painter.drawPixmap(corner.part, frame, corner.part);
    }
}

// The list is added to, not cleared, so collecting from overlapping widgets gives duplicates. The
// widget itself is not included, even if it is a plate, and null adds nothing.
void collectChNamePlates(QList<Widget_ChNamePlate*>& plates, QWidget* widget)
{
    if (widget == nullptr)
        return;
    plates.append(widget->findChildren<Widget_ChNamePlate*>());
}

} // namespace ZEPHRA
