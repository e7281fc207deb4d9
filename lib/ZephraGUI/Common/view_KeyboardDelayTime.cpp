/*
 * Lets a delay be typed in one of five units and ties the page to the parameter it edits. Opening
 * takes the unit, then an optional effect, then the parameter address, so that unit and effect are
 * settled before the value is bound and shown. The unit text alone picks the expression handed to
 * the numeric base page. Slot 0 watches the selected channel, slot 1 the delay and slot 2 an
 * effect's plugin name.
 */
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/ZephraEffectType.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"
#include "expression/ExpressionCollection.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSelectedChannelSlot = 0;
    constexpr uint32_t kDelaySlot = 1;
    constexpr uint32_t kPluginNameSlot = 2;
    // The upper bound tested in selectEffect(); kinds run from 0 up to and including this one.
    constexpr int32_t kHighestKind = EffectType::FxBus;
    constexpr int32_t kLeftCentred = 0x81;

    const ZephraWidgetRecord* layoutTable()
    {
        // The label has no text of its own here; eventOpen() writes the unit into it. It is static
        // because the table below keeps its address.
        static const UIWidgets::PALabelProperty unit { false, 13, "#bebebe", kLeftCentred, nullptr, KVariant(), 0,
            nullptr };
        // No count goes to the factory with the table, so the empty last record has to stay as its
        // end mark.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "LabelUnit", 0, 550, 80, 60, 50, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &unit, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Takes the enum itself or whatever QVariant can turn into an int: the text "3" gives 3, while
    // "abc" fails to convert and gives kind 0.
    EffectType::KindEnum effectKind(const QVariant& value)
    {
        if (value.userType() == qMetaTypeId<EffectType::KindEnum>())
            return value.value<EffectType::KindEnum>();
        bool ok = false;
        const int kind = value.toInt(&ok);
        return static_cast<EffectType::KindEnum>(ok ? kind : 0);
    }
} // namespace

View_KeyboardDelayTime::View_KeyboardDelayTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardNumeric(viewInfo, parent, ":/Service/Monitor/mon_key_ttl_delay", kDelaySlot)
{
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_effectAccess.setCollection(modelCollection());
    m_effectModel.attachAccess(&m_effectAccess);
    setModelNode(&m_effectModel, FXAPI::getFxExpressionCollection());
    setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), kSelectedChannelSlot, true);
}

// The five expressions are static, so the address that valueExpression() takes stays good after
// the call. The comparison is exact: "Feet" or an empty text ends at milliseconds.
const Expression::IExpression& View_KeyboardDelayTime::unitExpression(const QString& unit)
{
    static const Expression::DelayTimeExpression milliseconds;
    static const Expression::DelayTimeSampleExpression samples;
    static const Expression::DelayTimeFrameExpression frames;
    static const Expression::DelayTimeMeterExpression metres;
    static const Expression::DelayTimeFeetExpression feet;
    if (unit == QLatin1String("sample"))
        return samples;
    if (unit == QLatin1String("frame"))
        return frames;
    if (unit == QLatin1String("meter"))
        return metres;
    if (unit == QLatin1String("feet"))
        return feet;
    return milliseconds;
}

const Expression::IExpression* View_KeyboardDelayTime::valueExpression() const
{
    return &unitExpression(m_unit);
}

int32_t View_KeyboardDelayTime::selectEffect(int32_t kind, uint32_t id)
{
    if (kind < 0 || kind > kHighestKind)
        return UIWidgets::kResultFailed;
    // Whole division, so two neighbouring ids share one effect: 6 and 7 both give 3. For an insert
    // effect the plugin name is then read from /FX/InsFX:3/Param:0/PluginName:0.
    const uint32_t number = id / 2;
    const bool insert = kind == EffectType::InsertFx;
    // The page may have been given its collection after it was built.
    m_effectAccess.setCollection(modelCollection());
    m_effectModel.attachAccess(&m_effectAccess);
    m_effectAccess.bindEffect(insert, number, false);
    setParameterName(QStringLiteral("/FX/%0:%1/Param:0/PluginName:0")
                         .arg(insert ? QStringLiteral("InsFX") : QStringLiteral("FX"))
                         .arg(number),
        kPluginNameSlot, true);
    return UIWidgets::kResultOk;
}

int32_t View_KeyboardDelayTime::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_KeyboardNumeric::eventOpen(rect, properties);
    if (result < 0)
        return UIWidgets::kResultFailed;
    // Stored before the delay is bound and shown further down, because valueExpression() reads
    // m_unit to convert the number.
    m_unit = properties.value(QStringLiteral("_Unit")).toString();
    const QVariant kind = properties.value(QStringLiteral("_FX_KIND"));
    // A missing key yields an invalid QVariant, which is how a delay that belongs to no effect is
    // told apart from effect kind 0.
    if (kind.isValid())
        selectEffect(effectKind(kind), properties.value(QStringLiteral("_FX_ID")).toUInt());
    else
        setParameterName(QStringLiteral(""), kPluginNameSlot, true);
    if (auto* label = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelUnit")))
        label->setText(m_unit);
    bindOpenParameter(properties, "_MMSAddress", kDelaySlot);
    showValueText();
    const QVariant channel = properties.value(QStringLiteral("_ChInfo"));
    // Without a channel the member is reset to an invalid one, so a channel from an earlier
    // opening is no longer followed.
    if (!channel.isValid())
        m_channel = ZephraChInfo(-1, -1, 0);
    else if (const ZephraChInfo opened = View_KeyboardChannelNumeric::channelOf(channel); opened.isValid())
        m_channel = opened;
    return result;
}

int32_t View_KeyboardDelayTime::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // For the selected-channel slot the base page is reached only if this page has a channel and
    // closeUnlessSelected() did not report a close. The other slots go straight to the base.
    if (slot == kSelectedChannelSlot) {
        // Only a channel delay follows its channel.
        if (!m_channel.isValid() || closeUnlessSelected(m_channel, modelData))
            return UIWidgets::kResultOk;
    }
    return View_KeyboardNumeric::modelValueChanged(slot, modelData);
}

} // namespace ZEPHRA
