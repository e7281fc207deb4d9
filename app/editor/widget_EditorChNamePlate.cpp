/*
 * Paints a channel's name plate as a button whose colour, icon and name come from three label
 * parameters bound to slots 1 to 3. The constructor picks a layout record by style and makes the
 * bindings; model changes and button events then mark the plate dirty and queue a repaint.
 * Painting goes from background through colour and icon to text, each later layer lying over the
 * earlier ones. The narrow style paints by way of a pixmap that is redrawn only when the dirty
 * flag is set, while the wide style paints straight onto the widget.
 */
#include "editor/widget_EditorChNamePlate.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <string>

namespace ZEPHRA {

namespace {

    // The three slots must stay contiguous, because modelValueChanged tests them as one range from
    // kColourSlot to kNameSlot.
    constexpr int32_t kNameSlot = 3;
    constexpr int32_t kColourSlot = 1;
    constexpr int32_t kIconSlot = 2;
    constexpr int kAlignLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr int kAlignCentred = Qt::AlignHCenter | Qt::AlignVCenter;
    const QString kCutSuffix = QStringLiteral("..");

    // A box in plate coordinates with the font key used both to cut the text and to paint it.
    struct TextArea {
        QRect rect;
        int32_t fontKey;
    };

    // Layout of one style. The two prefixes are incomplete paths that colourImage and iconImage
    // finish.
    struct PlateStyle {
        QSize size;
        QPoint icon;
        QPoint colour;
        TextArea kind;
        TextArea name;
        const char* iconPrefix;
        const char* colourPrefix;
    };

    // Indexed by plate style, so the order must match kNarrowStyle, kWideStyle and kEmptyStyle.
    // The narrow row leaves its name area null because only the wide style paints a name.
    const PlateStyle kStyles[] = {
        { QSize(50, 45), QPoint(12, 2), QPoint(3, 29), { QRect(0, 32, 50, 12), 1 }, { QRect(), 0 },
            ":/Editor/ChStrip/ChPlate/ChIcons/chstrip_chicon_", ":/Editor/ChStrip/ChPlate/ChColor/chstrip_chcolor_" },
        { QSize(144, 30), QPoint(116, 2), QPoint(7, 7), { QRect(14, 7, 80, 14), 3 }, { QRect(68, 7, 78, 14), 7 },
            ":/Editor/SendsOnFader/ChIcons/sendsonfader_chicon_", ":/Editor/SendsOnFader/ChColor/sendsonfader_chcolor_" },
        { QSize(0, 0), QPoint(), QPoint(), { QRect(), 0 }, { QRect(), 0 }, "", "" },
    };
    constexpr int32_t kStyleCount = static_cast<int32_t>(sizeof kStyles / sizeof kStyles[0]);

    QString labelPath(const ZephraChInfo& channel, const char* parameter)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Label:0/")
            + QLatin1String(parameter);
    }

    // Null for a style outside 0 to 2; the callers test for it before using the layout.
    const PlateStyle* styleOf(int32_t plateStyle)
    {
        return plateStyle >= 0 && plateStyle < kStyleCount ? &kStyles[plateStyle] : nullptr;
    }

} // namespace

Widget_EditorChNamePlate::Widget_EditorChNamePlate(
    QWidget* parent, const ZephraChInfo& channel, int32_t plateStyle, int32_t holdTime)
    : PAButton(parent, plateStyle == kWideStyle ? 0 : 2, QString(), holdTime)
    , m_channel(channel)
    , m_plateStyle(plateStyle)
{
    setObjectName(QStringLiteral("Widget_EditorChNamePlate"));
    const PlateStyle* style = styleOf(plateStyle);
    // Returning here leaves the plate without a cache, and the painting methods look the style up
    // again and draw nothing.
    if (style == nullptr) {
        K_DBGBRK();
        return;
    }
    resize(style->size);
    setFocusPolicy(Qt::NoFocus);
    setParameterName(labelPath(channel, "Color:0"), kColourSlot, false);
    setParameterName(labelPath(channel, "Icon:0"), kIconSlot, false);
    setParameterName(labelPath(channel, "Name:0"), kNameSlot, false);
    // paintEvent takes the existence of the cache as its switch between cached and direct
    // painting. The new pixmap has undefined content until the first dirty paint fills it.
    if (plateStyle == kNarrowStyle)
        m_cache = std::make_unique<QPixmap>(style->size);
    markDirty();
}

// Defaulted here, where QPixmap is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Widget_EditorChNamePlate::~Widget_EditorChNamePlate() = default;

// Both steps are needed: update() alone would make a narrow plate show its old cache again. Qt
// merges several calls before the next paint into one.
void Widget_EditorChNamePlate::markDirty()
{
    m_dirty = true;
    update();
}

int32_t Widget_EditorChNamePlate::invalidate()
{
    markDirty();
    return UIWidgets::kResultOk;
}

int32_t Widget_EditorChNamePlate::setButtonMode(uint32_t)
{
    return UIWidgets::kResultFailed;
}

// update() only queues a paint event, so marking the plate before the base call still lets the
// later paint read the state the base has set.
int32_t Widget_EditorChNamePlate::press(uint32_t sources)
{
    markDirty();
    return PAButton::press(sources);
}

int32_t Widget_EditorChNamePlate::release(uint32_t sources)
{
    markDirty();
    return PAButton::release(sources);
}

int32_t Widget_EditorChNamePlate::clearChangedFlag()
{
    markDirty();
    return PAButton::clearChangedFlag();
}

int32_t Widget_EditorChNamePlate::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = PAButton::modelValueChanged(slot, modelData);
    if (slot >= kColourSlot && slot <= kNameSlot)
        markDirty();
    return result;
}

// A value that is not a string gives empty text, which colourImage replaces with Gray and which
// leaves the name blank.
QString Widget_EditorChNamePlate::slotText(uint32_t slot) const
{
    const KVariant value = parameterValue(slot);
    return value.getType() == KVariant::TypeString ? QString::fromUtf8(value.getString()) : QString();
}

QString Widget_EditorChNamePlate::colourImage() const
{
    const PlateStyle* style = styleOf(m_plateStyle);
    if (style == nullptr || m_plateStyle == kEmptyStyle || m_channel.getKind() == ZephraChInfo::kNone)
        return QString();
    QString colour = slotText(kColourSlot);
    if (colour.isEmpty())
        colour = QStringLiteral("Gray");
    return QLatin1String(style->colourPrefix) + colour.toLower();
}

QString Widget_EditorChNamePlate::iconImage() const
{
    const PlateStyle* style = styleOf(m_plateStyle);
    const QString stem = ZephraGUIUtil::channelIconStem(slotText(kIconSlot));
    if (style == nullptr || m_plateStyle == kEmptyStyle || stem.isEmpty())
        return QString();
    QString suffix;
    // The wide icon is "_on" only while the state is above 0 and the button is not held, so a lit
    // plate shows "_off" during a press. The other styles add no suffix.
    if (m_plateStyle == kWideStyle)
        suffix = !isPressed() && state() > 0 ? QStringLiteral("_on") : QStringLiteral("_off");
    return QLatin1String(style->iconPrefix) + stem + suffix;
}

QString Widget_EditorChNamePlate::kindLabel() const
{
    if (m_channel.getKind() == ZephraChInfo::kNone)
        return QString();
    QString label = QString::fromStdString(m_channel.getName(ZephraChInfo::kNameLabelWithoutSide));
    // The wide plate drops the word, so a label "AUX 3" would become "3".
    if (m_plateStyle == kWideStyle)
        label = label.remove(QStringLiteral("AUX")).trimmed();
    return label;
}

QRect Widget_EditorChNamePlate::kindTextRect() const
{
    const PlateStyle* style = styleOf(m_plateStyle);
    if (style == nullptr || m_plateStyle == kEmptyStyle)
        return QRect();
    const TextArea& area = style->kind;
    // Cutting, font and alignment must stay the same as in paintPlate, or the rectangle no longer
    // matches the painted glyphs.
    const QString cut = UIWidgets::elideText(kindLabel(), static_cast<uint32_t>(area.fontKey), area.rect.width(), kCutSuffix);
    return UIWidgets::textBounds(area.rect, cut, static_cast<uint32_t>(area.fontKey), kindAlignment());
}

int Widget_EditorChNamePlate::kindAlignment() const
{
    return m_plateStyle == kWideStyle ? kAlignLeftCentred : kAlignCentred;
}

QColor Widget_EditorChNamePlate::textColour() const
{
    return QColor(QLatin1String(m_plateStyle == kWideStyle && state() > 0 ? "#1c1c1c" : "#d8d8d8"));
}

void Widget_EditorChNamePlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a cache every paint event draws in full and m_dirty is not cleared, so isDirty()
    // stays true for such a plate.
    if (!m_cache) {
        paintPlate(painter);
        return;
    }
    if (m_dirty) {
        // Clearing first keeps the previous text and icon from showing through. cachePainter ends
        // with this block, before the pixmap is drawn onto the widget.
        m_cache->fill(Qt::transparent);
        QPainter cachePainter(m_cache.get());
        paintPlate(cachePainter);
        m_dirty = false;
    }
    painter.drawPixmap(0, 0, *m_cache);
}

void Widget_EditorChNamePlate::paintPlate(QPainter& painter)
{
    const PlateStyle* style = styleOf(m_plateStyle);
    if (style == nullptr || m_plateStyle == kEmptyStyle)
        return;
    // Clamped because the state serves as the face index and a negative one would select no face.
    const int32_t stateIndex = std::max(state(), 0);
    if (const UIWidgets::ButtonFace* face = stateFace(stateIndex)) {
        const char* background = isPressed() && face->style.backgroundWhenHandled != nullptr
            ? face->style.backgroundWhenHandled
            : face->style.background;
        UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromUtf8(background));
    } else {
        UIWidgets::fillDisabledRect(painter, rect());
    }
    const QString colour = colourImage();
    if (!colour.isEmpty())
        UIWidgets::paintImage(painter, style->colour, colour);
    const QString icon = iconImage();
    if (!icon.isEmpty())
        UIWidgets::paintImage(painter, style->icon, icon);

    const QColor colourOfText = textColour();
    // Cuts the text to the width of its area, ending in "..", before painting it there.
    const auto paintCut = [&](const TextArea& area, const QString& text, int alignment) {
        const QString cut = UIWidgets::elideText(
            text, static_cast<uint32_t>(area.fontKey), area.rect.width(), kCutSuffix);
        UIWidgets::paintText(painter, area.rect, cut, static_cast<uint32_t>(area.fontKey), colourOfText, alignment, -1,
            nullptr, false);
    };
    paintCut(style->kind, kindLabel(), kindAlignment());
    if (m_plateStyle == kWideStyle)
        paintCut(style->name, slotText(kNameSlot), kAlignLeftCentred);
}

} // namespace ZEPHRA
