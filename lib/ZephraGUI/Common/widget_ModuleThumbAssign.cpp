/*
 * Draws a thumbnail of a channel's stereo and mute-group assignments, with an optional row of safe
 * marks, and a second thumbnail that is just a fixed icon. The first registers its parameter names
 * once, with tokens where the channel belongs. A channel change goes to the base class and then
 * rebinds the names, and evaluateParameterAddress fills the tokens in from chInfo(). Painting
 * reads the slots through isSlotOn, so a slot without model data shows as off.
 */
#include "ZephraGUI/Common/widget_ModuleThumbAssign.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kFirstMuteGroupSlot = 9;
    // Slots 9 to 14 stand for mute groups 0 to 5; the painting loop relies on them being
    // consecutive.
    constexpr uint32_t kLastMuteGroupSlot = 14;
    constexpr uint32_t kMuteSafeSlot = 15;
    constexpr uint32_t kRecallSafeOnSlot = 16;
    constexpr uint32_t kRecallSafeTargetSlot = 17;
    constexpr uint32_t kStereoSlot = 18;
    constexpr int32_t kMarkFont = 2;
    constexpr int kThumbWidth = 97;

    const char* const kStereoOn = ":/ModuleThumb/Assign/assign_st_on";
    const char* const kStereoOff = ":/ModuleThumb/Assign/assign_st_off";
    const char* const kRecallSafeOff = ":/ModuleThumb/Assign/assign_recallsafe_off";
    const char* const kRecallSafeOn = ":/ModuleThumb/Assign/assign_recallsafe_on";
    const char* const kRecallSafeAllOn = ":/ModuleThumb/Assign/assign_recallsafe_all_on";
    const char* const kMuteSafeOn = ":/ModuleThumb/Assign/assign_mutesafe_on";
    const char* const kMuteSafeOff = ":/ModuleThumb/Assign/assign_mutesafe_off";

    const QString kChannelToken = QStringLiteral("#SEL_CH");
    const QString kTargetToken = QStringLiteral("#TARGET_CH");

    // Kinds not listed here get neither the stereo mark nor the mute-group numbers.
    bool hasInputAssignments(int32_t kind)
    {
        return kind == ZephraChInfo::kInput || kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn;
    }

    void drawImage(QPainter& painter, int x, int y, const char* path)
    {
        painter.drawPixmap(x, y, UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path)));
    }
} // namespace

Widget_ModuleThumbAssign::Widget_ModuleThumbAssign(QWidget* parent, bool safeRow)
    : Widget_AbstractModuleThumb(parent, 0)
    , m_safeRow(safeRow)
{
    setObjectName(QStringLiteral("Assign"));
    // The safe row is painted from y 51 down and needs the taller size.
    resize(kThumbWidth, safeRow ? 73 : 53);
    // Slot 9 binds MuteGroup:0 and slot 14 binds MuteGroup:5.
    for (uint32_t slot = kFirstMuteGroupSlot; slot <= kLastMuteGroupSlot; ++slot)
        setParameterName(
            QStringLiteral("#SEL_CH/MuteGroup:%1/Assign:0").arg(slot - kFirstMuteGroupSlot), slot, false);
    setParameterName(QStringLiteral("/Setup/MuteSafe:0/#TARGET_CH/On:0"), kMuteSafeSlot, false);
    setParameterName(QStringLiteral("/Setup/RecallSafe:0/PZ:0/#TARGET_CH/SafeOn:0"), kRecallSafeOnSlot, false);
    setParameterName(QStringLiteral("/Setup/RecallSafe:0/PZ:0/#TARGET_CH/Target:0"), kRecallSafeTargetSlot, false);
    setParameterName(QStringLiteral("#SEL_CH/ToStereo:0/Assign:0"), kStereoSlot, false);
    setModuleViewName(QStringLiteral("View_SelChAssign"));
    (void)setPixmapCache(true);
}

int32_t Widget_ModuleThumbAssign::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    // Rebinding comes after the base call because the names are filled in from chInfo(), which has
    // to be the new channel by then.
    return rebindParameters(false);
}

// Returns true with the tokens untouched while there is no valid channel, and false once they are
// replaced. The #TARGET_CH names already begin with their own root, "/Setup", so they take the
// channel's address without one.
bool Widget_ModuleThumbAssign::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (!chInfo().isValid())
        return true;
    parameter.replace(kChannelToken, QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddress)));
    parameter.replace(kTargetToken, QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddressWithoutRoot)));
    return false;
}

bool Widget_ModuleThumbAssign::isSlotOn(uint32_t slot) const
{
    // The null check comes first, so the value of an unbound slot is not asked for.
    return modelData(slot) != nullptr && parameterInt(slot) != 0;
}

void Widget_ModuleThumbAssign::paintStereoAssign(QPainter& painter)
{
    drawImage(painter, 6, 5, isSlotOn(kStereoSlot) ? kStereoOn : kStereoOff);
}

void Widget_ModuleThumbAssign::paintMuteGroupMarks(QPainter& painter)
{
    painter.setFont(UIWidgets::ResourceCache::instance().font(kMarkFont));
    const QColor on(QStringLiteral("#c04e30"));
    const QColor off(QStringLiteral("#484848"));
    for (uint32_t slot = kFirstMuteGroupSlot; slot <= kLastMuteGroupSlot; ++slot) {
        const int i = static_cast<int>(slot);
        painter.setPen(isSlotOn(slot) ? on : off);
        // Marks are 8 pixels wide at a distance of 9: slot 9 is drawn at x 12 as "1", slot 14 at x
        // 57 as "6". The printed number is one above the group's index in the path.
        painter.drawText(QRect(9 * i - 69, 35, 8, 15), Qt::AlignCenter, QString::number(i - 8));
    }
}

const char* Widget_ModuleThumbAssign::recallSafeImage() const
{
    if (!isSlotOn(kRecallSafeOnSlot))
        return kRecallSafeOff;
    // The target slot matters only while recall safe is on: nonzero selects the mark for chosen
    // targets, 0 the one for everything.
    return isSlotOn(kRecallSafeTargetSlot) ? kRecallSafeOn : kRecallSafeAllOn;
}

void Widget_ModuleThumbAssign::paintSafeRow(QPainter& painter)
{
    drawImage(painter, 6, 51, recallSafeImage());
    drawImage(painter, 49, 51, isSlotOn(kMuteSafeSlot) ? kMuteSafeOn : kMuteSafeOff);
}

int32_t Widget_ModuleThumbAssign::paintContent(QPainter& painter)
{
    // The safe row does not depend on the channel's kind, so it stays outside this condition.
    if (hasInputAssignments(chInfo().getKind())) {
        paintStereoAssign(painter);
        paintMuteGroupMarks(painter);
    }
    if (m_safeRow)
        paintSafeRow(painter);
    return UIWidgets::kResultOk;
}

// It registers no parameters, so the picture is the same for any channel.
Widget_ModuleThumbSendFrom::Widget_ModuleThumbSendFrom(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("SendFrom"));
    resize(kThumbWidth, 62);
    setModuleViewName(QStringLiteral("View_SelChSendFrom"));
}

int32_t Widget_ModuleThumbSendFrom::paintContent(QPainter& painter)
{
    drawImage(painter, 1, 0, ":/ModuleThumb/sendfrom_icon");
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
