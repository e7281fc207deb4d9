/*
 * Implements keys whose caption comes from a model parameter and is shortened to fit when painted.
 * The base class resolves the caption and draws the face for the current state, while the two
 * derived keys choose mode, pictures and parameter addresses. The slot given to the base
 * constructor must be the one the derived constructor later binds to the name: 0 for the FX key, 1
 * for the mute key.
 */
#include "editor/Widget_EditorBusKeys.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "klib/KVariant.h"

#include <QPaintEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {

    constexpr int32_t kToggleMode = 0;
    constexpr int32_t kPushMode = 2;
    constexpr int32_t kKeyFont = 5;
    constexpr int kAlignCentred = Qt::AlignHCenter | Qt::AlignVCenter;

    struct KeyFaces {
        int32_t backgroundType;
        const char* off;
        const char* offHandled;
        const char* on;
        const char* onHandled;
    };

    // Adds the off face for value 0 and the on face for value 1, both as int32_t values. The two
    // differ in text colour and pictures.
    void addFaces(UIWidgets::PAButton& key, const KeyFaces& faces)
    {
        key.addState(KVariant(static_cast<int32_t>(0)), kKeyFont, "#dfdfdf", nullptr, nullptr, faces.backgroundType,
            faces.off, faces.offHandled);
        key.addState(KVariant(static_cast<int32_t>(1)), kKeyFont, "#ffffff", nullptr, nullptr, faces.backgroundType,
            faces.on, faces.onHandled);
    }

} // namespace

Widget_EditorNamedKey::Widget_EditorNamedKey(
    QWidget* parent, int32_t mode, int32_t index, uint32_t nameSlot, const char* defaultText)
    : PAButton(parent, mode, QString(), 0)
    , m_index(index)
    , m_nameSlot(nameSlot)
    , m_defaultText(defaultText)
{
    setOpaquePaintEvent(false);
}

QString Widget_EditorNamedKey::caption() const
{
    // A value that is not a string, or is an empty one, falls through to the default. Index 0 with
    // "FX %1" gives "FX 1", because indexes count from zero and captions from one.
    const KVariant name = parameterValue(m_nameSlot);
    if (name.getType() == KVariant::TypeString && name.getString()[0] != '\0')
        return QString::fromUtf8(name.getString());
    return QString::fromLatin1(m_defaultText).arg(m_index + 1);
}

void Widget_EditorNamedKey::paintEvent(QPaintEvent*)
{
    const UIWidgets::ButtonFace* face = stateFace(state());
    if (face == nullptr)
        return;
    QPainter painter(this);
    // The text area loses 3 pixels on the left and 6 on the right, so a key 60 pixels wide has 51
    // for its caption. The face is painted into the same reduced area.
    const QRect area = rect().adjusted(3, 0, -6, 0);
    const QString cut
        = UIWidgets::elideText(caption(), static_cast<uint32_t>(face->style.fontKey), area.width(), QStringLiteral(".."));
    UIWidgets::paintFace(painter, area, kAlignCentred, cut, face->style, isHandled(), false, -1);
}

Widget_EditorFxButton::Widget_EditorFxButton(QWidget* parent, int32_t fxBus)
    : Widget_EditorNamedKey(parent, kPushMode, fxBus, 0, "FX %1")
{
    setObjectName(QStringLiteral("Widget_EditorFxButton"));
    // Slot 0 carries the bus name here rather than an on/off value, so the key's state must not be
    // taken from the model.
    setUseModelState(false);
    addFaces(*this,
        { UIWidgets::BackgroundImage, ":/Editor/Fx/fx_bt_off", ":/Editor/Fx/fx_bt_off_handled", ":/Editor/Fx/fx_bt_on",
            ":/Editor/Fx/fx_bt_on_handled" });
    setParameterName(QStringLiteral("/Mixing/FxBus:%1/Label:0/Name:0").arg(fxBus), 0, false);
}

Widget_EditorMuteButton::Widget_EditorMuteButton(QWidget* parent, int32_t muteGroup)
    : Widget_EditorNamedKey(parent, kToggleMode, muteGroup, 1, "MUTE %1")
{
    setObjectName(QStringLiteral("Widget_EditorMuteButton"));
    addFaces(*this,
        { UIWidgets::BackgroundNinePatch, ":/Editor/Mute/mute_bt_off", ":/Editor/Mute/mute_bt_off_handled",
            ":/Editor/Mute/mute_bt_on", ":/Editor/Mute/mute_bt_on_handled" });
    // Slot 0 holds the on/off value and slot 1 the name, matching the name slot passed to the base
    // constructor above.
    setParameterName(QStringLiteral("/Setup/MuteMaster:%1/On:0").arg(muteGroup), 0, false);
    setParameterName(QStringLiteral("/Setup/MuteMaster:%1/Name:0").arg(muteGroup), 1, false);
}

} // namespace ZEPHRA
