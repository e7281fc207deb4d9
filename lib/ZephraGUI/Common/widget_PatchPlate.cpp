/*
 * Adapts the general plate to a patch point: it supplies the name, the label bindings, the meter
 * and the source layers. Every change of point, the constructor's included, goes through
 * setPatchInfo, which stores the point, binds its label parameters and picks the meter. The
 * painting helpers then work from the patch kind, the plate style and the mixer type.
 */
#include "ZephraGUI/Common/widget_PatchPlate.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include "klib/KVariant.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr int32_t kSubTextAlignment = 0x81;

    // Sources whose small plate has an indicator instead of a colour chip.
    bool hasNoChipOnSmallPlate(int32_t kind)
    {
        switch (kind) {
        case PatchValue::kNone:
        case PatchValue::kBuiltInInput:
        case PatchValue::kUSBInput:
        case PatchValue::kDanteInput:
        case PatchValue::kCue:
        case PatchValue::kMonitor:
        case PatchValue::kOscillator:
        case PatchValue::kEffectOutput:
        case PatchValue::kPlayback:
            return true;
        default:
            return false;
        }
    }
} // namespace

Widget_PatchPlate::Widget_PatchPlate(QWidget* parent, const PatchInfo& point, int32_t style, int32_t selectionCorners,
    int32_t popup, bool jumpMark, const QString& imagePrefix, int32_t pressDelay)
    : Widget_AbstractPlate(parent, style, selectionCorners, popup, jumpMark, imagePrefix, pressDelay)
{
    setPatchInfo(point);
}

int32_t Widget_PatchPlate::setPatchInfo(const PatchInfo& point)
{
    // The point must be stored first, as bindLabelParameters takes the address from m_point and
    // the meter is chosen from its value.
    m_point = point;
    bindLabelParameters();
    const PatchValue& value = m_point.getValue();
    // Only style 0 gets a meter; for other styles null is passed.
    takeMeter(plateStyle() == 0 ? meterOfPatch(value.getKind(), value.getNumber(), false) : nullptr);
    return UIWidgets::kResultOk;
}

int32_t Widget_PatchPlate::setPatchValue(uint32_t value)
{
    return setPatchInfo(PatchInfo(value));
}

QString Widget_PatchPlate::nameText() const
{
    // Slot 2 holds the "/Name:0" leaf bound by bindLabelParameters. If the slot has no string, the
    // point's own label is used; an empty string from the model counts as a name and is returned
    // as it is.
    const KVariant value = parameterValue(2);
    if (value.getType() == KVariant::TypeString && value.getString() != nullptr)
        return QString::fromUtf8(value.getString());
    return QString::fromStdString(m_point.getName(PatchInfo::kNameLabel));
}

int32_t Widget_PatchPlate::bindLabelParameters()
{
    const QString source = QString::fromStdString(m_point.getName(PatchInfo::kNameAddress));
    const char* const leaves[] = { "/Label:0/Category:0", "/Label:0/Name:0", "/Label:0/Color:0", "/Label:0/Icon:0" };
    // Slot n takes leaf n - 1, so the order of `leaves` fixes the slot numbers: moving the name
    // leaf would break nameText. Slot 0 is not touched here.
    for (uint32_t slot = 1; slot <= 4; ++slot) {
        // A label path that does not exist simply stays unbound.
        (void)setParameterName(source + QString::fromLatin1(leaves[slot - 1]), slot, false);
    }
    return UIWidgets::kResultOk;
}

bool Widget_PatchPlate::isEmptyPoint() const
{
    return patchKind() == PatchValue::kNone;
}

bool Widget_PatchPlate::isNameGreyed() const
{
    // Greying and striking differ on purpose of the tests: a Dante input is greyed on the one
    // mixer type without Dante, but struck on every type other than the one with Dante. A third
    // type would give a struck name that is not greyed.
    return patchKind() == PatchValue::kDanteInput && currentMixerType() == kMixerTypeWithoutDante;
}

bool Widget_PatchPlate::isNameStruck() const
{
    return patchKind() == PatchValue::kDanteInput && currentMixerType() != kMixerTypeWithDante;
}

void Widget_PatchPlate::paintSourceLayers(QPainter& painter, const QColor& textColour)
{
    const PlateStyleGeometry& rows = geometry();
    const int32_t kind = patchKind();
    if (!(plateStyle() == 0 && hasNoChipOnSmallPlate(kind))) {
        // On plates of style 2 and above the chip moves to y 90 while the plate is on; otherwise
        // its row comes from the style geometry. The colour name is lower-cased to form the image
        // name, so "Blue" ends in "_color_blue".
        const int y = plateStyle() >= 2 && isOn() ? 90 : rows.chipY;
        UIWidgets::paintImage(
            painter, QPoint(rows.chipX, y), imagePrefix() + QStringLiteral("_color_") + colorName().toLower());
    }
    // The range test depends on the order of the PatchValue kinds: a kind placed between
    // kInputChannel and kStereo gets the sub text too. The text is the point's own label, drawn
    // even when nameText shows a name from the model.
    if (kind >= PatchValue::kInputChannel && kind <= PatchValue::kStereo) {
        UIWidgets::paintText(painter, QRect(rows.subTextX, rows.subTextY, width(), rows.subTextHeight + 4),
            QString::fromStdString(m_point.getName(PatchInfo::kNameLabel)), static_cast<uint32_t>(rows.subTextFont),
            textColour, kSubTextAlignment, -1, nullptr, false);
    }
}

} // namespace ZEPHRA
