/*
 * Binds a channel's graphic EQ switch and band gains to numbered slots, then draws the markers
 * from what those slots hold. setThumbChInfo has to run first, since it names the slots that
 * paintContent reads. markerPosition turns a gain into a pixel position and keeps no state.
 */
#include "ZephraGUI/Common/widget_ModuleThumbGEQ.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "klib/KVariant.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSlotOn = 2;
    // Bands take consecutive slots from here, so band 0 is slot 3 and band 30 is slot 33.
    constexpr uint32_t kSlotFirstBand = 3;
    constexpr int kWidth = 97;
    constexpr int kHeight = 62;
    constexpr int kFirstX = 17;
    constexpr int kBandStep = 2;
    constexpr int kZeroY = 30;
    constexpr int kSpan = 19;
    const char* const kBackground = ":/ModuleThumb/GEQ/GEQ_bg";
    const char* const kMarkerOn = ":/ModuleThumb/GEQ/GEQ_ind_on";
    const char* const kMarkerOff = ":/ModuleThumb/GEQ/GEQ_ind_off";
} // namespace

Widget_ModuleThumbGEQ::Widget_ModuleThumbGEQ(QWidget* parent, int32_t moduleIndex)
    : Widget_AbstractModuleThumb(parent, moduleIndex)
{
    setObjectName(QStringLiteral("GEQ"));
    resize(kWidth, kHeight);
    setModuleViewName(QStringLiteral("View_SelChGEQ"));
}

// Each side of zero has its own scale. With a minimum of -100, a gain of -50 gives 19 * -50 / -100
// = 9, so y is 39; the full maximum gives y 11. Multiplying first keeps the integer division from
// losing the fraction too early. Gains beyond the limits are not clamped, and a limit used as
// divisor must not be zero.
QPoint Widget_ModuleThumbGEQ::markerPosition(int32_t band, int32_t gain, int32_t minimum, int32_t maximum)
{
    int32_t y = kZeroY;
    if (gain < 0)
        y = kZeroY + kSpan * gain / minimum;
    else if (gain > 0)
        y = kZeroY - kSpan * gain / maximum;
    return QPoint(kFirstX + kBandStep * band, y);
}

int32_t Widget_ModuleThumbGEQ::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    const QString address = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
    setParameterName(address + QStringLiteral("/GEQ:0/On:0"), kSlotOn, false);
    for (int32_t band = 0; band < kBands; ++band) {
        setParameterName(address + QStringLiteral("/GEQ:0/Band:%1/Gain:0").arg(band),
            kSlotFirstBand + static_cast<uint32_t>(band), false);
    }
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbGEQ::paintContent(QPainter& painter)
{
    const UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    painter.drawPixmap(0, 0, cache.pixmap(QString::fromLatin1(kBackground)));
    const QPixmap marker = cache.pixmap(QString::fromLatin1(parameterInt(kSlotOn) != 0 ? kMarkerOn : kMarkerOff));
    ModelFramework::IModelData* first = modelData(kSlotFirstBand);
    if (first == nullptr)
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    // The first band's limits serve as the scale for the other bands too.
    const auto minimum = static_cast<int32_t>(first->getMinimum(&error).getInteger());
    const auto maximum = static_cast<int32_t>(first->getMaximum(&error).getInteger());
    // No scale to place the markers on.
    if (minimum == 0 || maximum == 0)
        return UIWidgets::kResultFailed;
    for (int32_t band = 0; band < kBands; ++band) {
        const uint32_t slot = kSlotFirstBand + static_cast<uint32_t>(band);
        // A band without data is left out, and the rest keep their columns because x depends on
        // the band number.
        if (modelData(slot) == nullptr)
            continue;
        painter.drawPixmap(markerPosition(band, parameterInt(slot), minimum, maximum), marker);
    }
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
