/*
 * Draws a name plate once into a pixmap and copies that to the screen, with the signal lamp
 * painted directly on top. What changes the picture goes through invalidate(), and the next full
 * paintEvent() rebuilds it in paintPicture(). Metering takes a shorter path:
 * updateMeterIndicator() asks for the lamp's square alone, and only when its look changes, and
 * paintEvent() then skips the picture. Subclasses supply the name, the state of the point and any
 * extra source layers.
 */
#include "ZephraGUI/Common/widget_AbstractPlate.h"

#include "UI/GUISystem/gui_FittingFont.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"

#include <QPaintEvent>
#include <QPainter>

namespace ZEPHRA {

const QRect plateIndicatorRect(68, 3, 8, 8);

namespace {
    constexpr double kShadeOpacity = 0.3;
    constexpr int32_t kNameCentred = 0x84;
    constexpr int32_t kNameLeft = 0x81;
    const char* const kPressedText = "#dfdfdf";
    const char* const kNormalText = "#1c1c1c";
    const char* const kGreyedText = "Gray";

    // The index is the style and the columns follow the fields of PlateStyleGeometry: row 0 is 78
    // x 53 with its name at y 19. Rows 2 and 3 are equal; style 3 differs by its badge.
    const PlateStyleGeometry kGeometries[Widget_AbstractPlate::kStyleCount] = {
        { 78, 53, 7, 42, 7, 4, 14, 4, 2, 19, 18, 7 },
        { 88, 76, 0, 66, 6, 19, 20, 8, 2, 39, 22, 11 },
        { 88, 100, 0, 79, 6, 30, 20, 8, 2, 50, 22, 11 },
        { 88, 100, 0, 79, 6, 30, 20, 8, 2, 50, 22, 11 },
    };

    // The order must match the results 0 to 3 of indicatorIndex(), which indexes this table
    // directly.
    const char* const kIndicatorImages[] = {
        ":/Common/ChNamePlate/meter_indicator_off",
        ":/Common/ChNamePlate/meter_indicator_green",
        ":/Common/ChNamePlate/meter_indicator_yellow",
        ":/Common/ChNamePlate/meter_indicator_red",
    };

    // The indicator never loads an image while metering.
    void registerIndicatorImages()
    {
        static const bool registered = [] {
            for (const char* path : kIndicatorImages) {
                // Already registered elsewhere is as good.
                (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
            }
            return true;
        }();
        (void)registered;
    }

    const char* badgeSuffix(int32_t kind)
    {
        switch (kind) {
        case 2:
            return "_omni";
        case 5:
            return "_recorder";
        case 7:
            return "_usb";
        case 9:
            return "_dante";
        default:
            return nullptr;
        }
    }

    struct MeterSource {
        int32_t patchKind;
        int32_t meterGroup;
        int32_t meterPoint;
    };

    // Holds the kinds whose group and point are fixed. Effect outputs and playback are missing
    // here because their group also depends on the number or on the kind of plate; meterOfPatch()
    // handles them after this table.
    const MeterSource kMeterSources[] = {
        { PatchValue::kBuiltInInput, 20, 22 },
        { PatchValue::kUSBInput, 21, 22 },
        { PatchValue::kDanteInput, 22, 22 },
        { PatchValue::kMix, 3, 20 },
        { PatchValue::kMatrix, 4, 20 },
        { PatchValue::kStereo, 6, 20 },
        { PatchValue::kCue, 8, 0 },
        { PatchValue::kMonitor, 7, 19 },
        { PatchValue::kOscillator, 9, 20 },
    };
} // namespace

// The base is initialised before m_style, so both initialisers test the raw argument. Style 7, for
// example, gives button mode 2 and m_style 1, the same as style 1 itself; styles 0, 2 and 3 get
// mode 0.
Widget_AbstractPlate::Widget_AbstractPlate(QWidget* parent, int32_t style, int32_t selectionCorners, int32_t popup,
    bool jumpMark, const QString& imagePrefix, int32_t pressDelay)
    : PAButton(parent, style == 1 || style < 0 || style >= kStyleCount ? 2 : 0, QString(), pressDelay)
    , m_style(style >= 0 && style < kStyleCount ? style : 1)
    , m_selectionCorners(selectionCorners)
    , m_popup(popup == 1 ? 1 : 0)
    , m_jumpMark(jumpMark)
    , m_imagePrefix(imagePrefix)
{
    const PlateStyleGeometry& rows = geometry();
    resize(rows.width, rows.height);
    m_cache = QPixmap(rows.width, rows.height);
    addFaces();
    registerIndicatorImages();
}

Widget_AbstractPlate::~Widget_AbstractPlate() = default;

const PlateStyleGeometry& Widget_AbstractPlate::geometryOf(int32_t style)
{
    return kGeometries[style >= 0 && style < kStyleCount ? style : 1];
}

void Widget_AbstractPlate::addFaces()
{
    const QString set = m_imagePrefix + (isPopup() ? QStringLiteral("_popup") : QStringLiteral("_main"));
    // The bytes go into a member before addState() gets their pointer, because a temporary would
    // be gone after the call. A plain plate's name ends in "_main_on", a popup's in "_popup_on".
    m_onImage = (set + QStringLiteral("_on")).toUtf8();
    // Mode 2 has a single state, and it wears the "on" face; paintPicture() makes the same choice.
    if (buttonMode() == 2) {
        addState(KVariant(static_cast<int32_t>(0)), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
            m_onImage.constData(), nullptr);
        return;
    }
    m_offImage = (set + QStringLiteral("_off")).toUtf8();
    addState(KVariant(static_cast<int32_t>(0)), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
        m_offImage.constData(), nullptr);
    addState(KVariant(static_cast<int32_t>(1)), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
        m_onImage.constData(), nullptr);
}

QString Widget_AbstractPlate::colorName() const
{
    const KVariant value = parameterValue(3);
    const char* text = value.getType() == KVariant::TypeString ? value.getString() : nullptr;
    return text != nullptr && *text != '\0' ? QString::fromUtf8(text) : QStringLiteral("Gray");
}

QString Widget_AbstractPlate::iconName() const
{
    // Unlike in colorName(), an empty string is passed on as it is; only a null text or a value of
    // another type gives "Blank".
    const KVariant value = parameterValue(4);
    const char* text = value.getType() == KVariant::TypeString ? value.getString() : nullptr;
    return text != nullptr ? QString::fromUtf8(text) : QStringLiteral("Blank");
}

int32_t Widget_AbstractPlate::setSelected(int32_t corners)
{
    m_selectionCorners = corners;
    return invalidate();
}

int32_t Widget_AbstractPlate::invalidate()
{
    m_stale = true;
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractPlate::updateMeterIndicator()
{
    // The lamp has four looks: only a change of look repaints it.
    const int32_t shown = indicatorIndex();
    if (m_meter != nullptr && shown != m_shownIndicator) {
        m_shownIndicator = shown;
        update(plateIndicatorRect);
    }
    return UIWidgets::kResultOk;
}

void Widget_AbstractPlate::setBadgeKind(int32_t kind)
{
    m_badgeKind = kind;
    invalidate();
}

// The bounds are inclusive at 1, -18 and -60: level 1 gives 3, levels 0 to -18 give 2, -19 to -60
// give 1, and -61 gives 0. A plate without a meter is treated as being at negative full scale.
int32_t Widget_AbstractPlate::indicatorIndex() const
{
    const int32_t r = m_meter != nullptr ? m_meter->relativeLevel() : -UIWidgets::PAMeter::kFullScale;
    if (r >= 1)
        return 3;
    if (r >= -18)
        return 2;
    return r < -60 ? 0 : 1;
}

QString Widget_AbstractPlate::indicatorImage() const
{
    return QString::fromLatin1(kIndicatorImages[indicatorIndex()]);
}

int32_t Widget_AbstractPlate::press(uint32_t sources)
{
    // update() queues a paint instead of painting here, so the mark can come before the base call
    // changes the button.
    invalidate();
    return PAButton::press(sources);
}

int32_t Widget_AbstractPlate::release(uint32_t sources)
{
    invalidate();
    return PAButton::release(sources);
}

int32_t Widget_AbstractPlate::clearChangedFlag()
{
    invalidate();
    return PAButton::clearChangedFlag();
}

int32_t Widget_AbstractPlate::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    // Slot 0 only moves the state; the label slots change what the picture shows.
    if (slot != 0 || state() != m_drawnState)
        invalidate();
    return UIWidgets::kResultOk;
}

void Widget_AbstractPlate::takeMeter(std::unique_ptr<Widget_Meter::ZephraMeterAccessor> meter)
{
    m_meter = std::move(meter);
    // -1 lies outside the 0 to 3 of indicatorIndex(), so the first pass of a new meter repaints
    // the lamp whatever its level.
    m_shownIndicator = -1;
    m_drawnState = -1;
    invalidate();
}

// The fixed table is searched first, then the kinds that need a computed group. A null result
// leaves the plate without a lamp once it reaches takeMeter().
std::unique_ptr<Widget_Meter::ZephraMeterAccessor> Widget_AbstractPlate::meterOfPatch(
    int32_t patchKind, int32_t number, bool portPlate)
{
    using Accessor = Widget_Meter::ZephraMeterAccessor;
    for (const MeterSource& source : kMeterSources) {
        if (source.patchKind == patchKind)
            return std::make_unique<Accessor>(source.meterGroup, source.meterPoint, number);
    }
    // The lowest bit of the number selects group 16 or 17, and the bits from 4 upwards become the
    // meter number. Number 33 (0x21) gives group 17, meter 2; bits 1 to 3 play no part.
    if (patchKind == PatchValue::kEffectOutput)
        return std::make_unique<Accessor>(16 + (number & 1), 22, number >> 4);
    if (patchKind == PatchValue::kPlayback)
        return std::make_unique<Accessor>(portPlate ? 19 : 18, 22, number);
    // A port plate gets a meter for every remaining kind, while other plates get none.
    return portPlate ? std::make_unique<Accessor>(24, 22, number) : nullptr;
}

int32_t Widget_AbstractPlate::currentMixerType()
{
    return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
}

void Widget_AbstractPlate::paintSourceLayers(QPainter&, const QColor&) { }

// Style 1 ignores the button state. In style 0 both a handled and an "off" plate get the light
// text, and in styles 2 and 3 grey wins over handled.
QColor Widget_AbstractPlate::nameColour() const
{
    if (m_style == 1)
        return QColor(kNormalText);
    if (m_style == 0)
        return QColor(isHandled() || !isOn() ? kPressedText : kNormalText);
    if (isNameGreyed())
        return QColor(kGreyedText);
    return QColor(isHandled() ? kPressedText : kNormalText);
}

bool Widget_AbstractPlate::isNameStruckOut() const
{
    return m_style == 0 ? strikeOut() : isNameStruck();
}

void Widget_AbstractPlate::paintEvent(QPaintEvent* event)
{
    if (event == nullptr)
        return;
    QPainter painter(this);
    // With a meter, a paint that lies wholly inside the lamp's square skips the picture; one pixel
    // beyond it brings the full copy. A stale mark is kept through such a lamp paint and waits for
    // the next larger one.
    if (m_meter == nullptr || !plateIndicatorRect.contains(event->region().boundingRect())) {
        if (m_stale) {
            // The layers may be transparent, so the previous picture would show through without
            // this clear. The cache painter ends with this block, before the pixmap is copied.
            m_cache.fill(Qt::transparent);
            QPainter cachePainter(&m_cache);
            paintPicture(cachePainter);
            m_stale = false;
        }
        painter.drawPixmap(0, 0, m_cache);
    }
    if (m_meter != nullptr)
        UIWidgets::paintImage(painter, plateIndicatorRect.topLeft(), indicatorImage());
}

void Widget_AbstractPlate::paintPicture(QPainter& painter)
{
    // A negative state is drawn as state 0. A state at or past the number of added states has no
    // face and gets the disabled fill.
    const int32_t current = std::max(0, state());
    if (current < stateCount()) {
        const QByteArray& face = buttonMode() == 2 || current == 1 ? m_onImage : m_offImage;
        UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromUtf8(face));
    } else {
        UIWidgets::fillDisabledRect(painter, rect());
    }
    if (m_style == 3) {
        if (const char* suffix = badgeSuffix(m_badgeKind))
            UIWidgets::paintImage(painter, QPoint(0, 13), m_imagePrefix + QString::fromLatin1(suffix));
    }
    // modelValueChanged() compares against this to skip a rebuild when slot 0 ends up in the state
    // already shown.
    m_drawnState = current;
    // This shade comes before the text, so it darkens the face and badge while the name keeps its
    // full strength.
    if (isHandled()) {
        painter.save();
        painter.setOpacity(kShadeOpacity);
        painter.fillRect(rect(), Qt::black);
        painter.restore();
    }
    const QColor colour = nameColour();
    paintSourceLayers(painter, colour);
    paintName(painter, colour);
    if (m_jumpMark) {
        UIWidgets::paintImage(painter, QPoint(68, 60),
            isHandled() ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                        : QStringLiteral(":/Common/Button/bt_jump_off"));
    }
    // The second shade follows the text and the jump mark, so a disabled plate dims as a whole.
    // When it is also handled, the face is shaded twice and keeps 0.7 x 0.7 = 0.49 of its
    // brightness.
    if (!isEnabled()) {
        painter.save();
        painter.setOpacity(kShadeOpacity);
        painter.fillRect(rect(), Qt::black);
        painter.restore();
    }
    // Drawn after both shades, so the selection frame stays at full strength on a disabled plate.
    if (m_selectionCorners != 0)
        paintSelection(painter);
}

void Widget_AbstractPlate::paintName(QPainter& painter, const QColor& colour)
{
    QString name;
    // Only style 0 writes a word for an empty point; the other styles leave the name area blank.
    if (isEmptyPoint()) {
        if (m_style != 0)
            return;
        name = QStringLiteral("None");
    } else {
        name = nameText();
    }
    const PlateStyleGeometry& rows = geometry();
    // For style 1 at its initial width of 88 this gives x 2, y 39, width 84 and height 26.
    const QRect box(rows.nameMargin, rows.nameY, width() - 2 * rows.nameMargin, rows.nameHeight + 4);
    // A name a little too wide for the plate's face fits in a slightly smaller one before it is cut.
    const uint32_t font = UIWidgets::fittingFont(name, static_cast<uint32_t>(rows.nameFont), box.width());
    const QString shown = UIWidgets::elideText(name, font, box.width(), QStringLiteral(".."));
    // Comparing with the full name tells whether it was cut: a whole name is centred, a shortened
    // one starts at the left edge.
    UIWidgets::paintText(
        painter, box, shown, font, colour, shown == name ? kNameCentred : kNameLeft, -1, nullptr, isNameStruckOut());
}

void Widget_AbstractPlate::paintSelection(QPainter& painter)
{
    QString path = m_imagePrefix + (isPopup() ? QStringLiteral("_popup") : QStringLiteral("_main"));
    // Styles 2 and 3 have separate frames for on and off, as in "_main_on_frame_round"; styles 0
    // and 1 use one frame for both.
    if (m_style >= 2)
        path += isOn() ? QStringLiteral("_on") : QStringLiteral("_off");
    path += QStringLiteral("_frame_round");
    const QPixmap frame = UIWidgets::ResourceCache::instance().pixmap(path);
    if (frame.isNull())
        return;
    // The second half takes the odd pixel in both frame and plate: a height of 53 splits into 26
    // and 27, so the quarters meet without a gap.
    const int hw = frame.width() / 2;
    const int hh = frame.height() / 2;
    const int w = width() / 2;
    const int h = height() / 2;
    const QRect sources[4] = { QRect(0, 0, hw, hh), QRect(hw, 0, frame.width() - hw, hh),
        QRect(0, hh, hw, frame.height() - hh), QRect(hw, hh, frame.width() - hw, frame.height() - hh) };
    const QRect targets[4] = { QRect(0, 0, w, h), QRect(w, 0, width() - w, h), QRect(0, h, w, height() - h),
        QRect(w, h, width() - w, height() - h) };
    // Each set bit scales one quarter of the frame into the same quarter of the plate; a value of
    // 3 frames only the top half.
    for (int bit = 0; bit < 4; ++bit) {
        if ((m_selectionCorners & (1 << bit)) != 0)
            painter.drawPixmap(targets[bit], frame, sources[bit]);
    }
}

} // namespace ZEPHRA
