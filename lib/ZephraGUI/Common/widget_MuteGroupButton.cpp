/*
 * Draws a mute group's button into a cached pixmap and copies that to the screen until something
 * changes its look. Group changes, model changes of the value or name slot, presses, releases and
 * cleared change flags all go through invalidate, which sets the dirty flag; the next paintEvent
 * then has paintButton redraw the cache. The size variant selects geometry, button mode, states
 * and text colour, while the popup image flag separately selects the image family. Code that adds
 * another influence on the look must call invalidate too, or the old picture stays.
 */
#include "ZephraGUI/Common/widget_MuteGroupButton.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_FittingFont.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace ZEPHRA {

namespace {
    const QString kGroupToken = QStringLiteral("#SEL_GRP");
    const char* const kNamePath = "/Setup/MuteMaster:#SEL_GRP/Name:0";
    constexpr int32_t kToggleMode = 0;
    constexpr int32_t kPushMode = 2;
    constexpr double kHandledShade = 0.5;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kLineExtra = 4;
    const QColor kLightText(QStringLiteral("#dfdfdf"));
    const QColor kDarkText(QStringLiteral("#1c1c1c"));

    struct VariantGeometry {
        int32_t width;
        int32_t height;
        int32_t inset;
        int32_t labelTop;
        int32_t labelFont;
        int32_t labelLine;
        int32_t nameTop;
        int32_t nameFont;
        int32_t nameLine;
    };

    const VariantGeometry kGeometry[] = {
        { 78, 53, 7, 4, 4, 14, 19, 11, 18 },
        { 88, 76, 6, 19, 8, 20, 39, 13, 22 },
    };

    // The rows of kGeometry follow the SizeVariant values: row 0 is the main button, row 1 the
    // popup. A value other than kPopup falls back to row 0, so the index stays inside the table.
    const VariantGeometry& geometryOf(int32_t variant)
    {
        return kGeometry[variant == Widget_MuteGroupButton::kPopup ? 1 : 0];
    }
} // namespace

Widget_MuteGroupButton::Widget_MuteGroupButton(QWidget* parent, int32_t group, int32_t sizeVariant, uint32_t corners,
    uint32_t popupImages, const QString& imageBase, const KVariant& buttonValue)
    : UIWidgets::PAButton(parent, sizeVariant == kPopup ? kPushMode : kToggleMode, QString(), 0)
    , m_group(group)
    , m_sizeVariant(sizeVariant)
    , m_corners(corners)
    , m_popupImages(popupImages)
    , m_imageBase(imageBase)
{
    setObjectName(QStringLiteral("Widget_MuteGroupButton"));
    const VariantGeometry& geometry = geometryOf(m_sizeVariant);
    resize(geometry.width, geometry.height);
    // The cache gets the size of the chosen variant, 78 by 53 or 88 by 76, and is made once.
    m_cache = std::make_unique<QPixmap>(geometry.width, geometry.height);
    const QByteArray on = imagePath("_on").toUtf8();
    // The popup button has a single state that carries `buttonValue`. The main button has the
    // states 0 and 1 and does not use `buttonValue`; paintButton relies on this order when it
    // picks the image by state number.
    if (m_sizeVariant == kPopup) {
        addState(buttonValue, 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage, on.constData(), nullptr);
    } else {
        const QByteArray off = imagePath("_off").toUtf8();
        addState(KVariant(static_cast<int32_t>(0)), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
            off.constData(), nullptr);
        addState(KVariant(static_cast<int32_t>(1)), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
            on.constData(), nullptr);
    }
    setParameterName(QString::fromLatin1(kNamePath), kNameSlot, false);
}

Widget_MuteGroupButton::~Widget_MuteGroupButton() = default;

// Joins base, family and suffix: ":/Common/ChNamePlate/cnp_small" with m_popupImages 0 and "_on"
// gives ":/Common/ChNamePlate/cnp_small_main_on".
QString Widget_MuteGroupButton::imagePath(const char* suffix) const
{
    return m_imageBase + (m_popupImages != 0 ? QStringLiteral("_popup") : QStringLiteral("_main"))
        + QString::fromLatin1(suffix);
}

QString Widget_MuteGroupButton::groupLabel(int32_t group)
{
    // Groups count from 0 but labels from 1, so group 0 is "MUTE1" and group 5 is "MUTE6".
    // Negative numbers get an empty label as well.
    if (group >= 0 && group < kMuteSafeGroup)
        return QStringLiteral("MUTE%1").arg(group + 1);
    if (group == kMuteSafeGroup)
        return QStringLiteral("Mute Safe");
    return QString();
}

int32_t Widget_MuteGroupButton::setMuteGroup(int32_t group)
{
    // The number must be stored before the rebind, because evaluateParameterAddress reads it to
    // build the new addresses.
    m_group = group;
    rebindParameters(false);
    return invalidate();
}

int32_t Widget_MuteGroupButton::invalidate()
{
    // update() alone would only copy the old cache to the screen again; the flag is what makes
    // paintEvent redraw it.
    m_dirty = true;
    update();
    return 0;
}

bool Widget_MuteGroupButton::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The token is replaced before the base class sees the name. For group 2,
    // "/Setup/MuteMaster:#SEL_GRP/Name:0" becomes "/Setup/MuteMaster:2/Name:0".
    parameter.replace(kGroupToken, QString::number(m_group), Qt::CaseSensitive);
    return UIWidgets::PAButton::evaluateParameterAddress(widget, parameter);
}

int32_t Widget_MuteGroupButton::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAButton::modelValueChanged(slot, modelData);
    // Slot 0 decides the face and kNameSlot the name line, so both make the cache stale. Other
    // slots leave the cache alone and pass on the base result.
    if (slot == 0 || slot == kNameSlot)
        return invalidate();
    return result;
}

int32_t Widget_MuteGroupButton::press(uint32_t sources)
{
    // update() merely queues a paint, so invalidating ahead of the base call still draws the state
    // that this call leaves behind.
    invalidate();
    return UIWidgets::PAButton::press(sources);
}

int32_t Widget_MuteGroupButton::release(uint32_t sources)
{
    invalidate();
    return UIWidgets::PAButton::release(sources);
}

int32_t Widget_MuteGroupButton::clearChangedFlag()
{
    invalidate();
    return UIWidgets::PAButton::clearChangedFlag();
}

// Popup text is dark in every state, as the popup always shows its on image. On the main button
// the text is dark only when the state is 1 or higher and the button is not handled; the handled
// shade darkens the face, so light text is used there.
QColor Widget_MuteGroupButton::textColour() const
{
    if (m_sizeVariant == kPopup)
        return kDarkText;
    if (isHandled())
        return kLightText;
    return state() < 1 ? kLightText : kDarkText;
}

void Widget_MuteGroupButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_cache == nullptr) {
        paintButton(painter);
        return;
    }
    if (m_dirty) {
        // The cache must be cleared first: a new QPixmap has undefined content, and old pixels
        // would otherwise show through transparent parts of the images.
        m_cache->fill(Qt::transparent);
        QPainter cachePainter(m_cache.get());
        paintButton(cachePainter);
        m_dirty = false;
    }
    painter.drawPixmap(0, 0, *m_cache);
}

void Widget_MuteGroupButton::paintButton(QPainter& painter)
{
    const QRect area = painter.viewport();
    // A negative state is drawn as state 0. The clamped number is also what lastDrawnState()
    // reports afterwards.
    const int32_t shown = std::max(state(), 0);
    if (shown < stateCount()) {
        // The popup's only state is number 0 yet uses the on image, so the variant has to be
        // tested besides the number.
        const char* suffix = m_sizeVariant == kPopup || shown == 1 ? "_on" : "_off";
        painter.drawPixmap(area.topLeft(), UIWidgets::ResourceCache::instance().pixmap(imagePath(suffix)));
    } else {
        UIWidgets::fillDisabledRect(painter, area);
    }
    m_lastDrawnState = shown;

    // The shade is laid on before the texts, so it darkens the face but not the label and name.
    // The veil for a disabled button comes after them and dims everything drawn so far.
    if (isHandled()) {
        painter.save();
        painter.setOpacity(kHandledShade);
        painter.fillRect(area, Qt::black);
        painter.restore();
    }

    const VariantGeometry& geometry = geometryOf(m_sizeVariant);
    const QColor colour = textColour();
    const QString label = groupLabel(m_group);
    if (!label.isEmpty()) {
        const QRect labelBox(area.left() + geometry.inset, area.top() + geometry.labelTop, width(),
            geometry.labelLine + kLineExtra);
        UIWidgets::paintText(painter, labelBox, label, static_cast<uint32_t>(geometry.labelFont), colour,
            Qt::AlignLeft | Qt::AlignVCenter, -1, nullptr, false);
    }
    // Mute Safe and numbers outside the groups have no name line.
    if (m_group >= 0 && m_group < kMuteSafeGroup) {
        const QString name = ZephraGUIUtil::textOfValue(parameterValue(kNameSlot));
        const QRect nameBox(area.left() + geometry.inset, geometry.nameTop, width() - 2 * geometry.inset,
            geometry.nameLine + kLineExtra);
        // The font is fitted first and the text is shortened with that same font only if it is
        // still too wide. The box is 78 - 2 * 7 = 64 pixels wide on the main button and 88 - 2 * 6
        // = 76 on the popup.
        const uint32_t font
            = UIWidgets::fittingFont(name, static_cast<uint32_t>(geometry.nameFont), nameBox.width());
        const QString shortened = UIWidgets::elideText(name, font, nameBox.width(), QStringLiteral(".."));
        // A name that fits is centred; a shortened one starts at the left, so its beginning lines
        // up with the label.
        const int flags = shortened != name ? Qt::AlignLeft | Qt::AlignVCenter : kCentred;
        UIWidgets::paintText(painter, nameBox, shortened, font, colour, flags, -1, nullptr, false);
    }

    if (!isEnabled()) {
        painter.save();
        painter.setOpacity(UIWidgets::kDisabledOpacity);
        painter.fillRect(area, Qt::black);
        painter.restore();
    }
    // The corners go on last, so that neither the shade nor the veil covers them.
    paintCorners(painter);
}

void Widget_MuteGroupButton::paintCorners(QPainter& painter)
{
    if (m_corners == 0)
        return;
    const QPixmap frame = UIWidgets::ResourceCache::instance().pixmap(imagePath("_frame_round"));
    if (frame.isNull())
        return;
    // The frame image and the button are both cut into quarters, and a quarter is scaled to its
    // target. On the 88 by 76 popup a quarter is 44 by 38, so the bottom right one lands at (44,
    // 38).
    const int halfWidth = frame.width() / 2;
    const int halfHeight = frame.height() / 2;
    const int buttonHalfWidth = width() / 2;
    const int buttonHalfHeight = height() / 2;
    const struct {
        uint32_t flag;
        int column;
        int row;
    } quarters[] = { { kTopLeft, 0, 0 }, { kTopRight, 1, 0 }, { kBottomLeft, 0, 1 }, { kBottomRight, 1, 1 } };
    // The flags are independent bits: 9 draws the top left and the bottom right quarter and leaves
    // the other two square.
    for (const auto& quarter : quarters) {
        if ((m_corners & quarter.flag) == 0)
            continue;
        const QRect source(quarter.column * halfWidth, quarter.row * halfHeight, halfWidth, halfHeight);
        const QRect target(quarter.column * buttonHalfWidth, quarter.row * buttonHalfHeight, buttonHalfWidth,
            buttonHalfHeight);
        painter.drawPixmap(target, frame, source);
    }
}

} // namespace ZEPHRA
