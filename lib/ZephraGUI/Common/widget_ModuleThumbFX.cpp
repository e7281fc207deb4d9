/*
 * Draws and steers the thumbnail of an effect: name and type on top, and below them either the
 * level sent to the effect or its dry/wet balance. The kind given at construction settles which of
 * the two is shown and which value the screen encoder steps. setThumbChInfo() takes over the
 * channel and then binds the slots by names with placeholders, which evaluateParameterAddress()
 * fills in from the channel, the kind and the effect index. Painting reads the slots afresh, and
 * the slot helpers turn an unbound one into off, zero or empty text.
 */
#include "ZephraGUI/Common/widget_ModuleThumbFX.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"

#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kTextFont = 2;
    constexpr qreal kBypassOpacity = 0.3;
    // One step is one pixel of the balance bar, because paintBalance() uses the position as a clip
    // width.
    constexpr int32_t kBalanceSteps = 53;
    // The background, the level image and the marker line of the send bar are all placed from this
    // corner.
    const QPoint kBarAt(21, 35);
    constexpr int kBarHeight = 18;

    struct BarImage {
        const char* key;
        const char* path;
    };
    // Keys are compared exactly, case included, with the text of the bus colour. sendBarImage()
    // picks the last two keys itself.
    const BarImage kBarImages[] = {
        { "Blue", ":/ModuleThumb/FX/FX_acutual_sdlvl_blue" },
        { "Green", ":/ModuleThumb/FX/FX_acutual_sdlvl_green" },
        { "Orange", ":/ModuleThumb/FX/FX_acutual_sdlvl_orange" },
        { "Pink", ":/ModuleThumb/FX/FX_acutual_sdlvl_pink" },
        { "Purple", ":/ModuleThumb/FX/FX_acutual_sdlvl_purple" },
        { "Red", ":/ModuleThumb/FX/FX_acutual_sdlvl_red" },
        { "SkyBlue", ":/ModuleThumb/FX/FX_acutual_sdlvl_cyan" },
        { "Yellow", ":/ModuleThumb/FX/FX_acutual_sdlvl_yellow" },
        { "SendOFF", ":/ModuleThumb/FX/FX_acutual_sdlvl_sendoff" },
        { "OFF", ":/ModuleThumb/FX/FX_acutual_sdlvl_off" },
    };
    const char* const kOffBar = ":/ModuleThumb/FX/FX_acutual_sdlvl_off";

    QPixmap image(const char* path)
    {
        return UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
    }

    // A value that cannot be read as a string gives an empty text.
    QString textOfValue(const KVariant& value)
    {
        bool ok = false;
        const char* text = value.getString(&ok);
        return ok && text != nullptr ? QString::fromUtf8(text) : QString();
    }

    // Leaves the painter with a white pen and this font, so a caller that wants another pen has to
    // set it afterwards, as paintSend() does for its line.
    void drawText(QPainter& painter, const QRect& box, int alignment, const QString& text)
    {
        painter.setPen(Qt::white);
        painter.setFont(UIWidgets::ResourceCache::instance().font(kTextFont));
        painter.drawText(box, alignment, text);
    }
} // namespace

Widget_ModuleThumbFX::Widget_ModuleThumbFX(
    QWidget* parent, int32_t kind, const QString& displayName, int32_t moduleIndex, int32_t style)
    : Widget_AbstractModuleThumb(parent, moduleIndex)
    , m_kind(kind)
    , m_displayName(displayName)
    , m_sendMode(kind == SendToFx1 || kind == SendToFx2)
    , m_effectIndex(moduleIndex)
{
    (void)setThumbStyle(style);
    setObjectName(displayName);
    resize(97, 62);
    (void)setOpenProperties({ { QStringLiteral("_FxKind"), kind } });
    setModuleViewName(QStringLiteral("View_SelChFx"));
    (void)setPixmapCache(true);
}

void Widget_ModuleThumbFX::bindSlots()
{
    QString pluginName;
    // When no path can be built for the plugin name, its slot is not bound here, but the others
    // still are.
    if (ZephraGUIUtil::fxPluginNamePath(m_kind, m_effectIndex, pluginName) == UIWidgets::kResultOk)
        (void)setParameterName(pluginName, SlotPluginName, true);
    (void)setParameterName(QStringLiteral("#FX_CH/Label:0/Color:0"), SlotBusColour, true);
    (void)setParameterName(QStringLiteral("/FX/#SEL_FX/Bypass:0"), SlotBypass, true);
    (void)setParameterName(QStringLiteral("/FX/#SEL_FX/MixBalance:0"), SlotBalance, true);
    (void)setParameterName(QStringLiteral("#SEL_CH/#SEL_TOFX/Pre:0"), SlotPre, true);
    (void)setParameterName(QStringLiteral("#SEL_CH/#SEL_TOFX/On:0"), SlotSendOn, true);
    (void)setParameterName(QStringLiteral("#SEL_CH/#SEL_TOFX/Level:0"), SlotSendLevel, true);
    (void)setParameterName(QStringLiteral("#SEL_CH/Fader:0/On:0"), SlotChannelOn, true);
    (void)setParameterName(QStringLiteral("#SEL_CH/Fader:0/Level:0"), SlotFaderLevel, true);
    for (int32_t d = 0; d < kDcaCount; ++d) {
        // Each DCA takes two neighbouring slots, the assignment and then the level: DCA 3 uses
        // SlotFirstDca + 6 and + 7. sendBarLength() counts on the same layout.
        const uint32_t slot = SlotFirstDca + 2 * static_cast<uint32_t>(d);
        (void)setParameterName(QStringLiteral("#SEL_CH/DCAGroup:%1/Assign:0").arg(d), slot, true);
        (void)setParameterName(QStringLiteral("/Mixing/DCA:%1/Fader:0/Level:0").arg(d), slot + 1, true);
    }
}

int32_t Widget_ModuleThumbFX::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    // Here the channel itself picks the effect: number 1 gives index 1 and the name "FX2". Other
    // kinds keep the index and name from the constructor. This has to precede bindSlots(), which
    // uses the index for the plugin path.
    if (m_kind == FxBusEffect) {
        m_effectIndex = channel.getNumber();
        m_displayName = QStringLiteral("FX%1").arg(channel.getNumber() + 1);
    }
    bindSlots();
    return UIWidgets::kResultOk;
}

// Rewrites the address in place. With effect index 1, "#SEL_CH/#SEL_TOFX/On:0" becomes the
// channel's address followed by "/ToFX:1/On:0". Without a valid channel "#SEL_CH" stays in the
// text.
bool Widget_ModuleThumbFX::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (chInfo().isValid())
        parameter.replace(
            QLatin1String("#SEL_CH"), QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddress)));
    parameter.replace(QLatin1String("#SEL_TOFX"), QStringLiteral("ToFX:%1").arg(m_effectIndex));
    parameter.replace(QLatin1String("#SEL_FX"), QStringLiteral("FX:%1").arg(m_effectIndex));
    if (parameter.contains(QLatin1String("#FX_CH"))) {
        // A send takes the effect bus whose number is the value of its kind, so those enum values
        // double as bus numbers. Other kinds use the thumbnail's own channel.
        ZephraChInfo bus = chInfo();
        if (m_kind == SendToFx1 || m_kind == SendToFx2)
            bus = ZephraChInfo(ZephraChInfo::kFxBus, m_kind);
        if (bus.isValid())
            parameter.replace(QLatin1String("#FX_CH"), QString::fromStdString(bus.getName(ZephraChInfo::kNameAddress)));
    }
    return false;
}

int32_t Widget_ModuleThumbFX::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    if (slot != SlotPluginName || modelData == nullptr)
        return result;
    // Stays 0 unless getValue() writes to it. Only a change of the plugin name that comes with
    // data gets this far and emits the signal.
    uint8_t factor = 0;
    int32_t error = 0;
    (void)modelData->getValue(0, &factor, &error);
    emit refreshFocus(factor);
    return result;
}

bool Widget_ModuleThumbFX::isSlotOn(uint32_t slot) const
{
    return modelData(slot) != nullptr && parameterInt(slot) != 0;
}

QString Widget_ModuleThumbFX::textOf(uint32_t slot) const
{
    return modelData(slot) != nullptr ? textOfValue(parameterValue(slot)) : QString();
}

int32_t Widget_ModuleThumbFX::intOf(uint32_t slot) const
{
    return modelData(slot) != nullptr ? parameterInt(slot) : 0;
}

// The slot's expression places its value on a scale of `steps`. The callers use the result
// directly as a length or an offset in pixels.
uint32_t Widget_ModuleThumbFX::positionOf(uint32_t slot, uint32_t steps) const
{
    ModelFramework::IModelData* data = modelData(slot);
    return m_value.valueIndex(data, data != nullptr ? expression(slot) : nullptr, steps);
}

int32_t Widget_ModuleThumbFX::sendBarLength() const
{
    // A pre-fader send does not depend on the fader, so its own position, capped at kBarSteps, is
    // the length.
    if (isSlotOn(SlotPre))
        return std::min<int32_t>(static_cast<int32_t>(positionOf(SlotSendLevel, kBarSteps)), kBarSteps);
    ModelFramework::IModelData* fader = modelData(SlotFaderLevel);
    const Expression::IExpression* faderExpression = fader != nullptr ? expression(SlotFaderLevel) : nullptr;
    if (faderExpression == nullptr)
        return 0;
    // For a post-fader send the raw levels add up: a send of -600, a fader at -200 and one
    // assigned DCA at 100 give -700. A DCA that is not assigned adds nothing.
    int32_t total = intOf(SlotSendLevel) + intOf(SlotFaderLevel);
    for (int32_t d = 0; d < kDcaCount; ++d) {
        const uint32_t slot = SlotFirstDca + 2 * static_cast<uint32_t>(d);
        if (isSlotOn(slot))
            total += intOf(slot + 1);
    }
    KVariant value;
    Expression::ValueInfo info;
    if (m_value.readValueInfo(value, info, fader) != UIWidgets::kResultOk)
        return 0;
    // The sum can leave the fader's range, so it is held within it before the fader's expression
    // turns it into an index. With a maximum of 1000, a sum of 1300 counts as 1000.
    total = std::max(total, static_cast<int32_t>(info.minimum.getInteger()));
    total = std::min(total, static_cast<int32_t>(info.maximum.getInteger()));
    uint32_t index = 0;
    if (faderExpression->toIndex(index, kBarSteps, KVariant(total), info) != UIWidgets::kResultOk)
        return 0;
    return std::min<int32_t>(static_cast<int32_t>(index), kBarSteps);
}

QString Widget_ModuleThumbFX::sendBarImage() const
{
    // The order of the tests sets the priority: bypass comes before a send that is off, and that
    // before the bus colour. A colour text with no entry in the table ends at the fallback, which
    // is the same image as for "OFF".
    QString key = QStringLiteral("OFF");
    if (!isSlotOn(SlotBypass)) {
        if (!isSlotOn(SlotSendOn))
            key = QStringLiteral("SendOFF");
        else if (modelData(SlotBusColour) != nullptr && parameterValue(SlotBusColour).isValid())
            key = textOf(SlotBusColour);
    }
    for (const BarImage& bar : kBarImages)
        if (key == QLatin1String(bar.key))
            return QString::fromLatin1(bar.path);
    return QString::fromLatin1(kOffBar);
}

void Widget_ModuleThumbFX::paintSend(QPainter& painter, qreal opacity)
{
    const bool chView = isChViewStyle();
    QString level;
    ModelFramework::IModelData* send = modelData(SlotSendLevel);
    (void)m_value.valueText(level, send, send != nullptr ? expression(SlotSendLevel) : nullptr, 0);
    drawText(painter, QRect(chView ? 42 : 45, 5, 44, 14), Qt::AlignRight | Qt::AlignVCenter, level);
    // Goes back to the undimmed opacity. The level text above was still drawn with the bypass
    // dimming, whereas the bar shows bypass through its image.
    painter.setOpacity(opacity);
    painter.drawPixmap(kBarAt,
        image(isSlotOn(SlotSendOn) ? ":/ModuleThumb/FX/FX_acutual_sdlvl_bg" : ":/ModuleThumb/FX/FX_acutual_sdlvl_bg_sendoff"));
    painter.save();
    // The full image is drawn and the clip lets only its left part through: a length of 20 shows x
    // 21 to 40. The restore lifts the clip before the line and the dot are drawn.
    painter.setClipRect(QRect(kBarAt, QSize(sendBarLength(), kBarHeight)));
    painter.drawPixmap(kBarAt, UIWidgets::ResourceCache::instance().pixmap(sendBarImage()));
    painter.restore();

    // The line marks the send's own setting. The bar of a post-fader send also takes in the fader
    // and the DCAs, so the two can stand apart.
    const int p = kBarAt.x() + static_cast<int>(positionOf(SlotSendLevel, kBarSteps));
    int32_t error = 0;
    // The line turns yellow when the send is exactly at its nominal value. The null test comes
    // first because getNominal() is called on the data itself.
    const bool atNominal = send != nullptr && parameterValue(SlotSendLevel) == send->getNominal(&error);
    painter.setPen(atNominal ? QColor(Qt::yellow) : QColor(Qt::white));
    painter.drawLine(p, kBarAt.y(), p, kBarAt.y() + kBarHeight);

    QColor dot(QStringLiteral("#90D502"));
    // A pre-fader send keeps the fixed dot colour; otherwise channelColor() is asked for one.
    if (!isSlotOn(SlotPre))
        (void)ZephraGUIUtil::channelColor(dot, QString(), 0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(dot);
    painter.setBrush(dot);
    painter.drawEllipse(QRect(11, 49, 5, 5));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void Widget_ModuleThumbFX::paintBalance(QPainter& painter, qreal opacity)
{
    const bool chView = isChViewStyle();
    QString balance;
    ModelFramework::IModelData* data = modelData(SlotBalance);
    (void)m_value.valueText(balance, data, data != nullptr ? expression(SlotBalance) : nullptr, 0);
    drawText(painter, QRect(chView ? 42 : 45, 5, 44, 14), Qt::AlignRight | Qt::AlignVCenter, balance);
    drawText(painter, QRect(chView ? 9 : 7, 40, 12, 14), Qt::AlignCenter, QStringLiteral("D"));
    drawText(painter, QRect(chView ? 75 : 76, 40, 12, 14), Qt::AlignCenter, QStringLiteral("W"));
    // As in paintSend(), the text before this point keeps the bypass dimming and the bar after it
    // does not.
    painter.setOpacity(opacity);
    const QPoint at(chView ? 21 : 20, 41);
    painter.drawPixmap(at, image(":/ModuleThumb/FX/FX_drywet_bg"));
    painter.save();
    // The foreground is uncovered from the left: position 26 of 53 shows its first 26 pixels over
    // the background.
    painter.setClipRect(QRect(at, QSize(static_cast<int>(positionOf(SlotBalance, kBalanceSteps)), kBarHeight)));
    painter.drawPixmap(
        at, image(isSlotOn(SlotBypass) ? ":/ModuleThumb/FX/FX_drywet_fg_off" : ":/ModuleThumb/FX/FX_drywet_fg"));
    painter.restore();
}

int32_t Widget_ModuleThumbFX::paintContent(QPainter& painter)
{
    painter.save();
    // Read before the dimming, so that the send and balance painting can return to it. From an
    // opacity of 1.0, bypass draws the name and type at 0.3.
    const qreal opacity = painter.opacity();
    if (isSlotOn(SlotBypass))
        painter.setOpacity(opacity * kBypassOpacity);
    const int x = isChViewStyle() ? 10 : 9;
    drawText(painter, QRect(x, 5 + m_offsetY, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, m_displayName);
    const QString type = textOf(SlotPluginName);
    drawText(painter, QRect(x, 20 + m_offsetY, 82, 14), Qt::AlignLeft | Qt::AlignVCenter,
        ZephraGUIUtil::effectTypeCategory(Widget_Fx::effectTypeOfName(type)));
    if (m_sendMode)
        paintSend(painter, opacity);
    else
        paintBalance(painter, opacity);
    painter.restore();
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbFX::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // The same value that paintContent() shows. If it is unbound, stepOnScreenEncoder() still
    // takes the screen encoder's turn but steps nothing.
    const uint32_t slot = m_sendMode ? SlotSendLevel : SlotBalance;
    ModelFramework::IModelData* data = modelData(slot);
    return stepOnScreenEncoder(m_value, event, data, data != nullptr ? expression(slot) : nullptr);
}

} // namespace ZEPHRA
