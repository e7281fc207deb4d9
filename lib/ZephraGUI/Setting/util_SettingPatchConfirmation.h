#pragma once

#include <QString>

#include <cstdint>

namespace UIWidgets {
class IGUISystem;
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

// What the patch screens decide before a source plate writes its patch value: the user's right
// to patch, the off-value that must never reach a packed patch source, and whether the console's
// preference asks the user to confirm changing an existing patch. GUI thread only.
class SettingPatchConfirmation {
public:
    static constexpr int32_t kPatchRight = 14;

    enum class Outcome {
        // Let the plate write.
        Write,
        // Refuse the plate's write.
        Refuse,
        // Refuse the plate's write and ask the user (openChangeAddr).
        Confirm,
    };

    // What the plate asked for; filled by check.
    struct Request {
        QString address;
        uint32_t newValue = 0;
        uint32_t currentValue = 0;
    };

    // A request of a lit plate (toggled by release) is one for its off-value -1.
    static bool isOffRequest(const UIWidgets::PAButton& button);

    // Whether the press is refused before anything is read: already refused, a refused right (posts
    // "WMID_PERMISSION_DENIED") or a lit plate's off-request.
    static bool isRefused(UIWidgets::PAButton& button, bool alreadyRefused);

    // The decision for a plate that asks to write `newValue` into its slot-0 parameter. A press
    // already refused (`alreadyRefused`) stays refused and posts nothing; a refused right posts
    // "WMID_PERMISSION_DENIED".
    static Outcome check(UIWidgets::PAButton* button, uint32_t newValue, bool alreadyRefused, Request& request);

    // check for a plate's confirmation signal: a refusal clears `returnConsumed`; true when the
    // screen must ask the user (it then opens the dialog and clears `returnConsumed`).
    static bool needsConfirmation(
        UIWidgets::PAButton* button, uint32_t newValue, bool& returnConsumed, Request& request);

    // Opens (posted) "View_ConfirmChangePatchSelect" in mode "ChangeAddr" for the request; "%0"
    // and "%1" of the message become the labels of the current and the new source. The result
    // of the opening request.
    static int32_t openChangeAddr(
        UIWidgets::IGUISystem& gui, const Request& request, const QString& title, const QString& messageFormat);
    // The same with the labels for "%0" and "%1" given.
    static int32_t openChangeAddr(UIWidgets::IGUISystem& gui, const Request& request, const QString& title,
        const QString& messageFormat, const QString& currentLabel, const QString& newLabel);

    // The sources "View_ConfirmInputTrov" patches to CH 1-16.
    enum AllInputs : uint32_t { AllInput = 0, AllUSB = 1, AllDante = 2 };
    // Opens (posted) "View_ConfirmInputTrov" for CH 1-16; a failed open posts
    // "WMID_OPERATION_FAILED". The result of the opening request.
    static int32_t openAllInputs(UIWidgets::IGUISystem& gui, AllInputs select);

    // "Preference/Confirmation/Patch" of the console setup: true unless it reads 0.
    static bool isConfirmationWanted();
    // The display label of a packed patch value.
    static QString labelOf(uint32_t patchValue);
};

} // namespace ZEPHRA
