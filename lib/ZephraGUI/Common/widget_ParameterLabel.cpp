/*
 * Paints a caption with a parameter's value below it, plus a focus frame whose strength follows
 * the time line of the base class. setChInfo stores the channel and rebinds, and
 * evaluateParameterAddress then puts the channel's address into the names. paintEvent reads the
 * value of slot 0 on each paint and does all the drawing itself.
 */
#include "ZephraGUI/Common/widget_ParameterLabel.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    const QString kChannelToken = QStringLiteral("#SEL_CH");
    const QRect kCaptionBox(2, 3, 50, 12);
    constexpr uint32_t kCaptionFont = 1;
    const QColor kCaptionColour(QStringLiteral("#bebebe"));
    constexpr int kCaptionFlags = 129;
    const QRect kValueBox(0, 15, 50, 22);
    constexpr uint32_t kValueFont = 7;
    constexpr int kValueFlags = 130;
    constexpr int32_t kFrameEnd = 15;
    constexpr uint32_t kValueSlot = 0;
} // namespace

Widget_ParameterLabel::Widget_ParameterLabel(QWidget* parent)
    : Widget_FocusableLabel(parent)
{
    // The value is drawn by paintEvent in its own box and font, so the base class is told not to
    // show it.
    setShowParameterValue(false);
    setObjectName(QStringLiteral("Widget_ParameterLabel"));
    UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kFocusFrame), true);
}

int32_t Widget_ParameterLabel::setChInfo(const ZephraChInfo& channel)
{
    // The rebind resolves names through m_channel, so the channel has to be stored first.
    m_channel = channel;
    rebindParameters(true);
    return UIWidgets::kResultOk;
}

bool Widget_ParameterLabel::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    // Until a valid channel is set, the token stays in the name.
    if (m_channel.isValid())
        parameter.replace(kChannelToken, QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    return false;
}

void Widget_ParameterLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The starting opacity is kept because the focus frame is scaled from it and not from the
    // dimmed value: a field without a model value has faint texts but a frame of normal strength.
    const double before = painter.opacity();
    ModelFramework::IModelData* value = modelData(kValueSlot);
    if (!isEnabled() || value == nullptr)
        painter.setOpacity(UIWidgets::kDisabledOpacity);

    UIWidgets::paintText(painter, kCaptionBox, text(), kCaptionFont, kCaptionColour, kCaptionFlags, -1, nullptr, false);
    QString valueText;
    m_localValue.valueText(valueText, value, expression(kValueSlot), valueTextFlags());
    UIWidgets::paintText(painter, kValueBox, valueText, kValueFont, Qt::white, kValueFlags, -1, nullptr, false);

    if (hasFocus()) {
        // The frame never fades out fully: a time line value of 0 gives the factor 1.0, 0.5 gives
        // 0.65 and 1 gives 0.3.
        painter.setOpacity(before * (0.3 + 0.7 * (1.0 - timeLine().currentValue())));
        UIWidgets::paintHorizontalThreePatchImage(
            painter, rect(), QString::fromLatin1(kFocusFrame), kFrameEnd, kFrameEnd);
    }
    painter.setOpacity(before);
}

} // namespace ZEPHRA
