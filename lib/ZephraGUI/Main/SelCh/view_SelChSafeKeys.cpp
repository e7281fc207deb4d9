#include "ZephraGUI/Main/SelCh/view_SelChSafeKeys.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <QPainter>

namespace ZEPHRA {
namespace SelChSafeKeys {

namespace {
    constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr int32_t kFont = 13;
    constexpr int32_t kNinePatch = 3;
    const char* const kIcon = ":/Common/Icon/icon_recallsafe";

    const UIWidgets::FaceStyle& styleOf(Look look)
    {
        static const UIWidgets::FaceStyle styles[] = {
            { kFont, QColor(QStringLiteral("#a6a6a6")), kIcon, kIcon, kNinePatch, ":/Common/Button/bt_off",
                ":/Common/Button/bt_off_handled" },
            { kFont, QColor(Qt::white), kIcon, kIcon, kNinePatch, ":/Common/Button/bt_cyan",
                ":/Common/Button/bt_cyan_handled" },
            { kFont, QColor(Qt::white), kIcon, kIcon, kNinePatch, ":/Common/Button/bt_lightgreen",
                ":/Common/Button/bt_lightgreen_handled" },
        };
        return styles[look];
    }
} // namespace

Look lookOf(int32_t safeOn, int32_t target)
{
    if (safeOn == 0)
        return Off;
    return target != 0 ? Partial : Whole;
}

void paintSafeSwitch(UIWidgets::PAButton& key)
{
    QPainter painter(&key);
    (void)UIWidgets::paintFace(painter, key.rect(), kCentred, key.text(),
        styleOf(lookOf(key.parameterInt(0), key.parameterInt(1))), key.isHandled(), false, 0);
}

void paintJumpKey(UIWidgets::PAButton& key, const QPoint& at)
{
    QPainter painter(&key);
    (void)UIWidgets::paintImage(painter, at,
        key.isHandled() ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                        : QStringLiteral(":/Common/Button/bt_jump_off"));
}

QString recallSafeAddress(const ZephraChInfo& channel)
{
    return QStringLiteral("/Setup/RecallSafe:0/PZ:0/")
        + QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot));
}

} // namespace SelChSafeKeys
} // namespace ZEPHRA
