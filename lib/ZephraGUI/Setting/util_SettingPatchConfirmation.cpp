/*
 * Decides whether a plate may write a patch value at once, must be refused or has to ask the user
 * first, and opens the matching dialogs. check runs the tests in a fixed order, refusals before
 * anything that could let the write through, and fills the request on the way. needsConfirmation
 * turns its outcome into the flag of a plate's signal, and openChangeAddr passes the filled
 * request on to the dialog. Nothing is kept between calls; the preference is read anew whenever a
 * decision depends on it.
 */
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kToggleOnRelease = 0;
} // namespace

bool SettingPatchConfirmation::isOffRequest(const UIWidgets::PAButton& button)
{
    return button.buttonMode() == kToggleOnRelease && button.isOn();
}

bool SettingPatchConfirmation::isConfirmationWanted()
{
    // The address is given a pointer to this local collection, so the collection is declared first
    // and outlives it.
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress preference(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Preference/Confirmation/Patch");
    KVariant value;
    // An unreadable preference asks, as the shipped default does.
    if (preference.getValue(value) < 0)
        return true;
    return value.getInteger() != 0;
}

QString SettingPatchConfirmation::labelOf(uint32_t patchValue)
{
    return QString::fromStdString(PatchInfo(patchValue).getName(PatchInfo::kNameLabel));
}

bool SettingPatchConfirmation::isRefused(UIWidgets::PAButton& button, bool alreadyRefused)
{
    // This test comes first so that one press cannot post the permission warning twice.
    if (alreadyRefused)
        return true;
    if (!ZephraUserLevelFacade().isPermitted(kPatchRight, 0)) {
        showWarning("WMID_PERMISSION_DENIED");
        return true;
    }
    // A second press on the patched source would write -1 into a packed value.
    return isOffRequest(button);
}

SettingPatchConfirmation::Outcome SettingPatchConfirmation::check(
    UIWidgets::PAButton* button, uint32_t newValue, bool alreadyRefused, Request& request)
{
    // Without a button there is nothing to judge, and the request stays as the caller passed it; a
    // refusal or a missing model leaves it untouched as well.
    if (button == nullptr)
        return Outcome::Write;
    if (isRefused(*button, alreadyRefused))
        return Outcome::Refuse;
    ModelFramework::IModelData* data = button->modelData(0);
    if (data == nullptr)
        return Outcome::Write;
    // All three fields are filled before the remaining tests, so the request is complete for Write
    // as well as for Confirm.
    request.newValue = newValue;
    request.currentValue = static_cast<uint32_t>(button->parameterInt(0));
    const char* path = data->getPath(nullptr);
    request.address = path != nullptr ? QString::fromUtf8(path) : QString();
    // Removing the patch (0) or choosing the source already in place is written without a
    // question.
    if (request.newValue == 0 || request.newValue == request.currentValue)
        return Outcome::Write;
    // A slot that held no source loses nothing by the change, so only replacing a real source can
    // lead to the question.
    if (PatchValue(request.currentValue).getKind() == PatchValue::kNone)
        return Outcome::Write;
    if (!isConfirmationWanted())
        return Outcome::Write;
    return Outcome::Confirm;
}

bool SettingPatchConfirmation::needsConfirmation(
    UIWidgets::PAButton* button, uint32_t newValue, bool& returnConsumed, Request& request)
{
    // A flag that is already false means an earlier handler refused the press, hence the negation.
    switch (check(button, newValue, !returnConsumed, request)) {
    case Outcome::Write:
        return false;
    case Outcome::Refuse:
        // False is returned here too, so the caller tells a refusal from a permitted write by the
        // flag alone.
        returnConsumed = false;
        return false;
    case Outcome::Confirm:
        break;
    }
    return true;
}

int32_t SettingPatchConfirmation::openChangeAddr(
    UIWidgets::IGUISystem& gui, const Request& request, const QString& title, const QString& messageFormat)
{
    return openChangeAddr(
        gui, request, title, messageFormat, labelOf(request.currentValue), labelOf(request.newValue));
}

int32_t SettingPatchConfirmation::openChangeAddr(UIWidgets::IGUISystem& gui, const Request& request,
    const QString& title, const QString& messageFormat, const QString& currentLabel, const QString& newLabel)
{
    // The copy leaves the caller's format unchanged. Every occurrence of a marker is replaced, and
    // a format without markers is shown as it is.
    const QString message = QString(messageFormat)
                                .replace(QLatin1String("%0"), currentLabel)
                                .replace(QLatin1String("%1"), newLabel);
    return gui.openView(QStringLiteral("View_ConfirmChangePatchSelect"),
        { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeAddr") },
            { QStringLiteral("_MMSAddress"), request.address }, { QStringLiteral("_SetValue"), request.newValue },
            { QStringLiteral("_Title"), title }, { QStringLiteral("_Message"), message } },
        true);
}

int32_t SettingPatchConfirmation::openAllInputs(UIWidgets::IGUISystem& gui, AllInputs select)
{
    const int32_t result = gui.openView(QStringLiteral("View_ConfirmInputTrov"),
        { { QStringLiteral("_StartCh"), 0u }, { QStringLiteral("_ChNumber"), 16u },
            { QStringLiteral("_Select"), static_cast<uint32_t>(select) } },
        true);
    if (result < 0)
        showWarning("WMID_OPERATION_FAILED");
    return result;
}

} // namespace ZEPHRA
