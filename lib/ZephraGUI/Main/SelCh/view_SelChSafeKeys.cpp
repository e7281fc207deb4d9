/*
 * Draws the recall-safe keys for the pages that own them and builds the address of a channel's
 * recall-safe setting. No state is kept here: each look comes from the key's own parameters and
 * its handled state at the moment of painting.
 */
#include "ZephraGUI/Main/SelCh/view_SelChSafeKeys.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "ZephraGUI/Common/SelChModule/view_SelChAssignLayout.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <QPainter>

namespace ZEPHRA {
namespace SelChSafeKeys {

namespace {
    constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
} // namespace

void paintSafeSwitch(UIWidgets::PAButton& key)
{
    const SelChStyle::Face& face = SelChAssignLayout::kRecallSafeFaces[SelChAssignLayout::recallSafeFace(
        key.parameterInt(0) != 0, key.parameterInt(1) != 0)];
    const UIWidgets::FaceStyle style { face.fontKey, QColor(QLatin1String(face.textColor)), face.icon, face.icon,
        face.backgroundType, face.background, face.backgroundWhenHandled };
    // Qt lets a widget be painted only inside its own paint event, so call this from the key's
    // paint handling and for that key alone.
    QPainter painter(&key);
    (void)UIWidgets::paintFace(painter, key.rect(), kCentred, key.text(), style, key.isHandled(), false, 0);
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
    // The prefix ends in a slash and stands in for the channel's root, which is why the name
    // without root is appended.
    return QStringLiteral("/Setup/RecallSafe:0/PZ:0/")
        + QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot));
}

} // namespace SelChSafeKeys
} // namespace ZEPHRA
