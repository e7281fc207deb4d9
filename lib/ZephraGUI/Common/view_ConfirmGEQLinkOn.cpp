/*
 * Asks before linking the graphic EQs of a channel pair, shows which way the settings are copied,
 * and switches the link on when OK is pressed. The constructor registers two parameters containing
 * a channel token; opening stores the channel and then rebinds, which puts that channel's name in
 * place of the token. From then on a report on either parameter closes the question. The stored
 * channel is therefore shared by the text, the bindings and the final switch.
 */
#include "ZephraGUI/Common/view_ConfirmGEQLinkOn.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

namespace ZEPHRA {

namespace {
    // The slot numbers tie the two registrations in the constructor to the test in
    // modelValueChanged, so both sides must use the same ones.
    constexpr uint32_t kRelationSlot = 1;
    constexpr uint32_t kLinkSlot = 2;
    const char* const kRelationPath = "#SEL_CH/Signal:0/Relation:0";
    const char* const kLinkPath = "#SEL_CH/GEQ:0/LRLink:0";
    const char* const kChannelToken = "#SEL_CH";
    // The graphic EQ's left-right link.
    constexpr int32_t kGEQLinkSwitch = 4;
} // namespace

View_ConfirmGEQLinkOn::View_ConfirmGEQLinkOn(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
    setParameterName(QString::fromLatin1(kRelationPath), kRelationSlot, false);
    setParameterName(QString::fromLatin1(kLinkPath), kLinkSlot, false);
    // The built width is kept because direction() widens the label for mixes and needs the
    // original to go back to.
    if (auto* label = findChild<UIWidgets::PAWidget*>(QStringLiteral("MessageLabel")))
        m_builtMessageWidth = label->width();
}

int32_t View_ConfirmGEQLinkOn::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    bool converted = false;
    const uint32_t id = properties.value(QStringLiteral("_ChInfoData")).toUInt(&converted);
    // A missing or non-numeric property becomes the invalid id, so it fails the check below
    // instead of passing as channel 0.
    m_channel = ZephraChInfo(converted ? id : ZephraChInfo::kInvalidId);
    if (!m_channel.isValid())
        return UIWidgets::kResultFailed;
    const QString arrow = direction();
    if (arrow.isEmpty())
        return UIWidgets::kResultFailed;
    // This must follow the assignment of m_channel, since evaluateParameterAddress takes the name
    // from it; rebinding earlier would bind the previous channel's parameters.
    rebindParameters(false);
    setMessage(QStringLiteral("Link GEQ Parameters?\nParameters are copied ") + arrow);
    return result;
}

QString View_ConfirmGEQLinkOn::direction()
{
    auto* label = findChild<UIWidgets::PAWidget*>(QStringLiteral("MessageLabel"));
    const int32_t number = m_channel.getNumber();
    const bool even = number % 2 == 0;
    if (m_channel.getKind() == ZephraChInfo::kStereo) {
        // Undoes the widening a mix may have left from an earlier opening.
        if (label != nullptr)
            label->resize(m_builtMessageWidth, label->height());
        return even ? QStringLiteral("L  ->  R") : QStringLiteral("L  <-  R");
    }
    if (m_channel.getKind() != ZephraChInfo::kMix)
        return QString();
    // The mix names are wider than "L" and "R".
    if (label != nullptr)
        label->resize(width() - label->x(), label->height());
    // Numbers count from 0 and names from 1, with an even number as the first of its pair. Number
    // 4 gives "MIX5  ->  MIX6", and number 5 gives "MIX5  <-  MIX6": same pair, opposite
    // direction.
    const int32_t odd = even ? number + 1 : number;
    return QStringLiteral("MIX%1%2MIX%3")
        .arg(odd)
        .arg(even ? QStringLiteral("  ->  ") : QStringLiteral("  <-  "))
        .arg(odd + 1);
}

bool View_ConfirmGEQLinkOn::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = View_AbstractConfirmationSelCh::evaluateParameterAddress(widget, parameter);
    // The text is changed in place after the base class has run; a parameter without the token
    // passes through untouched.
    parameter.replace(
        QLatin1String(kChannelToken), QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    return result;
}

int32_t View_ConfirmGEQLinkOn::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // Not the selected channel's rule: this dialog is about its own channel.
    const int32_t result = View_AbstractConfirmation::modelValueChanged(slot, modelData);
    // The reported value is not looked at: a report on either slot is enough to withdraw the
    // question. Other slots get only the base handling.
    if (slot == kRelationSlot || slot == kLinkSlot) {
        const QString layerName = viewInfo() != nullptr ? viewInfo()->layerName() : QString();
        guiSystem().closeView(layerName, QString(), true);
    }
    return result;
}

int32_t View_ConfirmGEQLinkOn::executeOk()
{
    MMSFUNC::FieldCollectionForPZ fields;
    ZephraMMSLinkControl link;
    // A refused switch (user level) stays off; the question is answered either way.
    if (link.initialize(&fields) >= 0)
        link.turnLinkSwitchOn(m_channel, kGEQLinkSwitch);
    return closeView();
}

} // namespace ZEPHRA
