/*
 * Registers a view holder with the GUI system for each row of one of two tables, the console's or
 * the editor's own. Control runs from registerEditorViewHolders() over the chosen rows into
 * makeHolder(), which turns a row's kind into a concrete holder; the view itself is built later,
 * when the holder's createView() is called. The table decides the layer, the name and whether the
 * instance is kept, the switch decides the class, so a new view needs a row, a kind, a case and
 * its header. The mixer type matters to a single console row, the selected channel's input view.
 */
#include "editor/ZephraViewRegistry.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Common/view_ConfirmChangePatchSelect.h"
#include "ZephraGUI/Common/view_ConfirmCompOneKnob.h"
#include "ZephraGUI/Common/view_ConfirmCustomFaderBank.h"
#include "ZephraGUI/Common/view_ConfirmEQOneKnob.h"
#include "ZephraGUI/Common/view_ConfirmFaderCalibration.h"
#include "ZephraGUI/Common/view_ConfirmGEQLinkOn.h"
#include "ZephraGUI/Common/view_ConfirmInitializeMemory.h"
#include "ZephraGUI/Common/view_ConfirmInput.h"
#include "ZephraGUI/Common/view_ConfirmLibrary.h"
#include "ZephraGUI/Common/view_ConfirmPhantomMaster.h"
#include "ZephraGUI/Common/view_ConfirmProgressBarSaveLoad.h"
#include "ZephraGUI/Common/view_ConfirmResetAllPortTrim.h"
#include "ZephraGUI/Common/view_ConfirmReturnDefaultChSetting.h"
#include "ZephraGUI/Common/view_ConfirmSaveLoad.h"
#include "ZephraGUI/Common/view_ConfirmScene.h"
#include "ZephraGUI/Common/view_ConfirmStartupHelp.h"
#include "ZephraGUI/Common/view_ConfirmWarning.h"
#include "ZephraGUI/Common/view_ConfirmWordClock.h"
#include "ZephraGUI/Common/view_FxSelectType.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"
#include "ZephraGUI/Common/view_KeyboardAuthorization.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/view_KeyboardMuteGroupName.h"
#include "ZephraGUI/Common/view_KeyboardNumeric.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/view_KeyboardUnitname.h"
#include "ZephraGUI/Common/view_SystemMessage.h"
#include "ZephraGUI/Main/SelCh/view_SelChAssign.h"
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"
#include "ZephraGUI/Main/SelCh/view_SelChDelay.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChEmpty.h"
#include "ZephraGUI/Main/SelCh/view_SelChFx.h"
#include "ZephraGUI/Main/SelCh/view_SelChGEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChGate.h"
#include "ZephraGUI/Main/SelCh/view_SelChInput_TROV.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleOnly.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"
#include "ZephraGUI/Main/SelCh/view_SelChOutput.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"
#include "ZephraGUI/Main/SelCh/view_SelChView.h"
#include "ZephraGUI/Main/view_ChView.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/Main/view_OpeningSplash.h"
#include "ZephraGUI/Main/view_ToolBar.h"
#include "ZephraGUI/Service/view_ServiceAutoMixer.h"
#include "ZephraGUI/Service/view_ServiceFadeTime.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceFx.h"
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "ZephraGUI/Service/view_ServiceMonitor.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Setting/view_SettingBus.h"
#include "ZephraGUI/Setting/view_SettingChLink.h"
#include "ZephraGUI/Setting/view_SettingChLinkSet.h"
#include "ZephraGUI/Setting/view_SettingDCA.h"
#include "ZephraGUI/Setting/view_SettingMenu.h"
#include "ZephraGUI/Setting/view_SettingMuteGroupAssign.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"
#include "ZephraGUI/Setting/view_SettingUserDefined.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedFootSwitch.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedKey.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedKnob.h"
#include "ZephraGUI/Setting/view_SettingWordClock.h"
#include "ZephraGUI/Setting/view_SettingRecallSafe.h"
#include "ZephraGUI/Setting/view_SettingAbout.h"
#include "ZephraGUI/Setting/view_SettingDateTime.h"
#include "ZephraGUI/Setting/view_SettingLog.h"
#include "ZephraGUI/Setting/view_SettingFaderBank.h"
#include "ZephraGUI/Setting/view_SettingOmniOut.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"
#include "ZephraGUI/Setting/view_SettingPatchInput.h"
#include "ZephraGUI/Setting/view_SettingPatchOutput.h"
#include "editor/EditorSidePanels.h"
#include "editor/View_EditorChStrip.h"
#include "editor/View_EditorConnect.h"
#include "editor/View_EditorFaderBank.h"
#include "editor/View_EditorMasterStrip.h"
#include "editor/View_EditorPopupConnect.h"
#include "editor/View_EditorPopupDisconnect.h"
#include "editor/ZephraPlaceholderViewHolder.h"
#include "editor/view_EditorSendsOnFader.h"
#include "klib/Report.h"

#include <new>

namespace ZEPHRA {

namespace {

    // The top bit alone, which as an int32_t is negative (-2147483648) and so cannot be mistaken
    // for the 0 that stands for success.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Tells makeHolder() which holder to build for a row. No code here does arithmetic on the
    // values, so the order of the entries is free. The 93 kinds serve 94 rows: 81 belong to the 82
    // console rows and 12 to the 12 editor rows, and no kind appears in both tables. A kind that
    // is added here without a case in makeHolder() still compiles, and its row ends up as a
    // placeholder.
    enum class HolderKind {
        Overview,
        ChView,
        SelChView,
        ServiceLibrary,
        EditorConnect,
        EditorPopupConnect,
        EditorPopupDisconnect,
        SystemMessage,
        OpeningSplash,
        FxSelectType,
        EditorSendsOnFader,
        ToolBar,
        ConfirmScene,
        ConfirmLibrary,
        ConfirmSaveLoad,
        ConfirmProgressBarSaveLoad,
        ConfirmCompOneKnob,
        ConfirmEQOneKnob,
        ConfirmReturnDefaultChSetting,
        ConfirmPhantomMaster,
        ConfirmWarning,
        ConfirmStartupHelp,
        ConfirmGEQLinkOn,
        ConfirmWordClock,
        ConfirmFaderCalibration,
        ConfirmResetAllPortTrim,
        ConfirmInitializeMemory,
        ConfirmCustomFaderBank,
        ConfirmChangePatchSelect,
        ConfirmInput,
        ConfirmInputTrov,
        KeyboardScene,
        KeyboardLibrary,
        KeyboardUnitname,
        KeyboardAuthorization,
        KeyboardMuteGroupName,
        KeyboardAutoMixerWeight,
        KeyboardPFLTrim,
        KeyboardRTAOffset,
        KeyboardInputGain,
        KeyboardOutGain,
        KeyboardDelayTime,
        KeyboardChAttribute,
        ServiceScene,
        ServiceFadeTime,
        SettingMenu,
        SettingPatch,
        ServiceMeter,
        ServiceMonitor,
        ServiceAutoMixer,
        ServiceFx,
        SettingWordClock,
        SettingUserDefined,
        SettingUserDefinedKey,
        SettingUserDefinedKnob,
        SettingUserDefinedFootSwitch,
        SettingChLink,
        SettingChLinkSet,
        SettingBus,
        SettingDCA,
        SettingMuteGroupAssign,
        SettingRecallSafe,
        SettingDateTime,
        SettingLog,
        SettingAbout,
        SettingPatchInput,
        SettingPatchOutput,
        SettingOmniOut,
        SettingFaderBank,
        SelChEmpty,
        SelChGate,
        SelChComp,
        // The one kind whose holder depends on the mixer type, and the one whose row leaves
        // className null.
        SelChInput,
        SelChMember,
        SelChLeveler,
        SelChDucker,
        SelChNavigation,
        SelChSendFrom,
        SelChToAUX,
        SelChFx,
        SelChOutput,
        SelChAssign,
        SelChDelay,
        SelChEQ,
        SelChGEQ,
        // The kinds from here to the end belong to the editor's own table, as do EditorConnect,
        // the two popups and EditorSendsOnFader further up.
        EditorChStrip,
        EditorMasterStrip,
        EditorFaderBank,
        EditorMenu,
        EditorMute,
        EditorFxEdit,
        EditorLibraryHome,
        EditorChNames
    };

    // The holder of a view class the editor has.
    template <class ViewClass>
    class EditorViewHolder : public UIWidgets::ViewHolder {
    public:
        using UIWidgets::ViewHolder::ViewHolder;
        // Asks two things of ViewClass: a constructor that takes the view info and the parent
        // widget, in that order, and UIWidgets::View as a base. The info is the holder's own, so a
        // view made here is described by the row its holder was built from. Unlike the
        // placeholder's holder, this one does not resize the view to its layer; the view has to
        // get its size some other way.
        UIWidgets::View* createView(QWidget* parent) override
        {
            // std::nothrow covers the allocation alone: when memory runs out the caller gets null,
            // while an exception from the view's constructor still passes through.
            return new (std::nothrow) ViewClass(&viewInfo(), parent);
        }
    };

    // One registration, filled by position in the tables. The first three members have the same
    // type, so two swapped strings compile without complaint and register the view under the wrong
    // layer or name. The pointers refer to string literals, which last as long as the program, so
    // a holder may be handed them without a copy.
    struct ViewRow {
        // Decides the layer by itself; the prefix of the view's name does not.
        // "View_SettingDateTime", for one, goes to "LayerIncoming" while other setting views go to
        // "LayerService".
        const char* layer;
        // The name the holder is built with. It can differ from the class: "View_ConfirmInputFlip"
        // builds a View_ConfirmInputTrov.
        const char* view;
        // Null: chosen by the mixer type.
        const char* className;
        // Reaches the holder as keepInstance. Of the 82 console rows 20 have false: 16
        // confirmations, the splash and the three diagnosis views. The 12 editor rows all have
        // true.
        bool keep;
        // Has to agree with className by hand: the kind picks the class that is built, and
        // className is read only when makeHolder() gets as far as the placeholder, so a mismatch
        // between the two does not show while the kind has a holder of its own.
        HolderKind holder;
    };

    // Layer by layer, bottom to top; confirmations, the splash and the diagnosis confirmations
    // are built anew at every open, except the warning. The diagnosis layer does not exist in
    // the editor: its three views have nowhere to open.
    const ViewRow kConsoleViews[] = {
        { "LayerToolBar", "View_ToolBar", "View_ToolBar", true, HolderKind::ToolBar },
        { "LayerMain", "View_Overview", "View_Overview", true, HolderKind::Overview },
        { "LayerMain", "View_SelChView", "View_SelChView", true, HolderKind::SelChView },
        { "LayerMain", "View_SelChInput", nullptr, true, HolderKind::SelChInput },
        { "LayerMain", "View_SelChEQ", "View_SelChEQ", true, HolderKind::SelChEQ },
        { "LayerMain", "View_SelChGate", "View_SelChGate", true, HolderKind::SelChGate },
        { "LayerMain", "View_SelChComp", "View_SelChComp", true, HolderKind::SelChComp },
        { "LayerMain", "View_SelChAssign", "View_SelChAssign", true, HolderKind::SelChAssign },
        { "LayerMain", "View_SelChDucker", "View_SelChDucker", true, HolderKind::SelChDucker },
        { "LayerMain", "View_SelChGEQ", "View_SelChGEQ", true, HolderKind::SelChGEQ },
        { "LayerMain", "View_SelChLeveler", "View_SelChLeveler", true, HolderKind::SelChLeveler },
        { "LayerMain", "View_SelChSendFrom", "View_SelChSendFrom", true, HolderKind::SelChSendFrom },
        { "LayerMain", "View_SelChToAUX", "View_SelChToAUX", true, HolderKind::SelChToAUX },
        { "LayerMain", "View_SelChOutput", "View_SelChOutput", true, HolderKind::SelChOutput },
        { "LayerMain", "View_SelChMember", "View_SelChMember", true, HolderKind::SelChMember },
        { "LayerMain", "View_SelChFx", "View_SelChFx", true, HolderKind::SelChFx },
        { "LayerMain", "View_SelChEmpty", "View_SelChEmpty", true, HolderKind::SelChEmpty },
        { "LayerMain", "View_SelChDelay", "View_SelChDelay", true, HolderKind::SelChDelay },
        { "LayerChView", "View_ChView", "View_ChView", true, HolderKind::ChView },
        { "LayerNavigation", "View_SelChNavigation", "View_SelChNavigation", true, HolderKind::SelChNavigation },
        { "LayerService", "View_ServiceMeter", "View_ServiceMeter", true, HolderKind::ServiceMeter },
        { "LayerService", "View_ServiceScene", "View_ServiceScene", true, HolderKind::ServiceScene },
        { "LayerService", "View_SettingMenu", "View_SettingMenu", true, HolderKind::SettingMenu },
        { "LayerService", "View_ServiceMonitor", "View_ServiceMonitor", true, HolderKind::ServiceMonitor },
        { "LayerService", "View_ServiceFx", "View_ServiceFx", true, HolderKind::ServiceFx },
        { "LayerService", "View_SettingUserDefined", "View_SettingUserDefined", true, HolderKind::SettingUserDefined },
        { "LayerService", "View_SettingBus", "View_SettingBus", true, HolderKind::SettingBus },
        { "LayerService", "View_SettingFaderBank", "View_SettingFaderBank", true, HolderKind::SettingFaderBank },
        { "LayerService", "View_SettingOmniOut", "View_SettingOmniOut", true, HolderKind::SettingOmniOut },
        { "LayerService", "View_SettingPatch", "View_SettingPatch", true, HolderKind::SettingPatch },
        { "LayerService", "View_SettingDCA", "View_SettingDCA", true, HolderKind::SettingDCA },
        { "LayerService", "View_SettingRecallSafe", "View_SettingRecallSafe", true, HolderKind::SettingRecallSafe },
        { "LayerService", "View_SettingMuteGroupAssign", "View_SettingMuteGroupAssign", true, HolderKind::SettingMuteGroupAssign },
        { "LayerService", "View_SettingAbout", "View_SettingAbout", true, HolderKind::SettingAbout },
        { "LayerService", "View_SettingLog", "View_SettingLog", true, HolderKind::SettingLog },
        { "LayerService", "View_SettingPatchInput", "View_SettingPatchInput", true, HolderKind::SettingPatchInput },
        { "LayerService", "View_SettingPatchOutput", "View_SettingPatchOutput", true, HolderKind::SettingPatchOutput },
        { "LayerService", "View_SettingChLink", "View_SettingChLink", true, HolderKind::SettingChLink },
        { "LayerService", "View_SettingChLinkSet", "View_SettingChLinkSet", true, HolderKind::SettingChLinkSet },
        { "LayerService", "View_SettingWordClock", "View_SettingWordClock", true, HolderKind::SettingWordClock },
        { "LayerLibrary", "View_ServiceFadeTime", "View_ServiceFadeTime", true, HolderKind::ServiceFadeTime },
        { "LayerLibrary", "View_ServiceLibrary", "View_ServiceLibrary", true, HolderKind::ServiceLibrary },
        { "LayerLibrary", "View_ServiceAutoMixer", "View_ServiceAutoMixer", true, HolderKind::ServiceAutoMixer },
        { "LayerIncoming", "View_SettingUserDefinedKey", "View_SettingUserDefinedKey", true, HolderKind::SettingUserDefinedKey },
        { "LayerIncoming", "View_SettingUserDefinedKnob", "View_SettingUserDefinedKnob", true, HolderKind::SettingUserDefinedKnob },
        { "LayerIncoming", "View_SettingUserDefinedFootSwitch", "View_SettingUserDefinedFootSwitch", true, HolderKind::SettingUserDefinedFootSwitch },
        { "LayerIncoming", "View_SettingDateTime", "View_SettingDateTime", true, HolderKind::SettingDateTime },
        { "LayerIncoming", "View_FxSelectType", "View_FxSelectType", true, HolderKind::FxSelectType },
        { "LayerIncoming", "View_KeyboardScene", "View_KeyboardScene", true, HolderKind::KeyboardScene },
        { "LayerIncoming", "View_KeyboardInputGain", "View_KeyboardInputGain", true, HolderKind::KeyboardInputGain },
        { "LayerIncoming", "View_KeyboardOutGain", "View_KeyboardOutGain", true, HolderKind::KeyboardOutGain },
        { "LayerIncoming", "View_KeyboardDelayTime", "View_KeyboardDelayTime", true, HolderKind::KeyboardDelayTime },
        { "LayerIncoming", "View_KeyboardChAttribute", "View_KeyboardChAttribute", true,
            HolderKind::KeyboardChAttribute },
        { "LayerIncoming", "View_KeyboardUnitname", "View_KeyboardUnitname", true, HolderKind::KeyboardUnitname },
        { "LayerIncoming", "View_KeyboardAuthorization", "View_KeyboardAuthorization", true, HolderKind::KeyboardAuthorization },
        { "LayerIncoming", "View_KeyboardPFLTrim", "View_KeyboardPFLTrim", true, HolderKind::KeyboardPFLTrim },
        { "LayerIncoming", "View_KeyboardRTAOffset", "View_KeyboardRTAOffset", true, HolderKind::KeyboardRTAOffset },
        { "LayerIncoming", "View_KeyboardMuteGroupName", "View_KeyboardMuteGroupName", true, HolderKind::KeyboardMuteGroupName },
        { "LayerLibrarySub", "View_KeyboardLibrary", "View_KeyboardLibrary", true, HolderKind::KeyboardLibrary },
        { "LayerLibrarySub", "View_KeyboardAutoMixerWeight", "View_KeyboardAutoMixerWeight", true, HolderKind::KeyboardAutoMixerWeight },
        { "LayerSysMessage", "View_SystemMessage", "View_SystemMessage", true, HolderKind::SystemMessage },
        { "LayerConfirmation", "View_ConfirmPhantomMaster", "View_ConfirmPhantomMaster", false, HolderKind::ConfirmPhantomMaster },
        { "LayerConfirmation", "View_ConfirmCustomFaderBank", "View_ConfirmCustomFaderBank", false, HolderKind::ConfirmCustomFaderBank },
        { "LayerConfirmation", "View_ConfirmCompOneKnob", "View_ConfirmCompOneKnob", false, HolderKind::ConfirmCompOneKnob },
        { "LayerConfirmation", "View_ConfirmGEQLinkOn", "View_ConfirmGEQLinkOn", false, HolderKind::ConfirmGEQLinkOn },
        { "LayerConfirmation", "View_ConfirmEQOneKnob", "View_ConfirmEQOneKnob", false, HolderKind::ConfirmEQOneKnob },
        { "LayerConfirmation", "View_ConfrimStartupHelp", "View_ConfirmStartupHelp", false, HolderKind::ConfirmStartupHelp },
        { "LayerConfirmation", "View_ConfirmReturnDefaultChSetting", "View_ConfirmReturnDefaultChSetting", false, HolderKind::ConfirmReturnDefaultChSetting },
        { "LayerConfirmation", "View_ConfirmWordClock", "View_ConfirmWordClock", false, HolderKind::ConfirmWordClock },
        { "LayerConfirmation", "View_ConfirmWarning", "View_ConfirmWarning", true, HolderKind::ConfirmWarning },
        { "LayerConfirmation", "View_ConfirmSaveLoad", "View_ConfirmSaveLoad", false, HolderKind::ConfirmSaveLoad },
        { "LayerConfirmation", "View_ConfirmLibrary", "View_ConfirmLibrary", false, HolderKind::ConfirmLibrary },
        { "LayerConfirmation", "View_ConfirmScene", "View_ConfirmScene", false, HolderKind::ConfirmScene },
        { "LayerConfirmation", "View_ConfirmChangePatchSelect", "View_ConfirmChangePatchSelect", false, HolderKind::ConfirmChangePatchSelect },
        { "LayerConfirmation", "View_ConfirmInput", "View_ConfirmInput", false, HolderKind::ConfirmInput },
        { "LayerConfirmation", "View_ConfirmInputTrov", "View_ConfirmInputTrov", false, HolderKind::ConfirmInputTrov },
        { "LayerConfirmation", "View_ConfirmInputFlip", "View_ConfirmInputTrov", false, HolderKind::ConfirmInputTrov },
        { "LayerConfirmation", "View_ConfirmProgressBarSaveLoad", "View_ConfirmProgressBarSaveLoad", false, HolderKind::ConfirmProgressBarSaveLoad },
        { "LayerLogin", "View_OpeningSplash", "View_OpeningSplash", false, HolderKind::OpeningSplash },
        { "LayerDiagUpper", "View_ConfirmInitializeMemory", "View_ConfirmInitializeMemory", false, HolderKind::ConfirmInitializeMemory },
        { "LayerDiagUpper", "View_ConfirmResetAllPortTrim", "View_ConfirmResetAllPortTrim", false, HolderKind::ConfirmResetAllPortTrim },
        { "LayerDiagUpper", "View_ConfirmFaderCalibration", "View_ConfirmFaderCalibration", false, HolderKind::ConfirmFaderCalibration },
    };

    // Registered for any course other than Console. The 12 rows spread over 11 layers, as the two
    // popups share "LayerEditorPopup". No className is null and no kind here looks at the mixer
    // type, so the type has no effect on this table. The popups are kept like the rest, which sets
    // them apart from most of the console's confirmations.
    const ViewRow kEditorViews[] = {
        { "LayerEditorConnect", "View_EditorConnect", "View_EditorConnect", true, HolderKind::EditorConnect },
        { "LayerEditorLibraryHome", "View_EditorLibraryHome", "View_EditorLibraryHome", true, HolderKind::EditorLibraryHome },
        { "LayerEditorChNames", "View_EditorChNames", "View_EditorChNames", true, HolderKind::EditorChNames },
        { "LayerEditorFaderBank", "View_EditorFaderBank", "View_EditorFaderBank", true, HolderKind::EditorFaderBank },
        { "LayerEditorFxEdit", "View_EditorFxEdit", "View_EditorFxEdit", true, HolderKind::EditorFxEdit },
        { "LayerEditorMute", "View_EditorMute", "View_EditorMute", true, HolderKind::EditorMute },
        { "LayerEditorMenu", "View_EditorMenu", "View_EditorMenu", true, HolderKind::EditorMenu },
        { "LayerEditorChStrip", "View_EditorChStrip", "View_EditorChStrip", true, HolderKind::EditorChStrip },
        { "LayerEditorMasterStrip", "View_EditorMasterStrip", "View_EditorMasterStrip", true, HolderKind::EditorMasterStrip },
        { "LayerEditorSendsOnFader", "View_EditorSendsOnFader", "View_EditorSendsOnFader", true, HolderKind::EditorSendsOnFader },
        { "LayerEditorPopup", "View_EditorPopupConnect", "View_EditorPopupConnect", true, HolderKind::EditorPopupConnect },
        { "LayerEditorPopup", "View_EditorPopupDisconnect", "View_EditorPopupDisconnect", true, HolderKind::EditorPopupDisconnect },
    };

    // The selected channel's input view of this console family (types 0, 5, 6) or the other's.
    const char* selChInputClass(int32_t mixerType)
    {
        // With the types listed above, 5 gives "View_SelChInput_TROV" and 1 gives
        // "View_SelChInput". Both are literals, so the pointer stays valid for whoever receives
        // it.
        return isThisConsoleMixerType(mixerType) ? "View_SelChInput_TROV" : "View_SelChInput";
    }

    // Builds the holder for one row but does not register it; null means that the allocation
    // failed. The cases all pass the same four arguments, parent, layer, view and keep, and differ
    // in the class alone. A case returns its holder directly, except that the input view of the
    // other mixer types breaks out to the placeholder below the switch.
    UIWidgets::ViewHolder* makeHolder(QObject* parent, const ViewRow& row, int32_t mixerType)
    {
        // There is no default label, so GCC and Clang can warn (-Wswitch) about a kind without a
        // case. Adding one would silence that, and a forgotten kind would become a placeholder
        // unnoticed.
        switch (row.holder) {
        // Overview, SelChView and ServiceLibrary bring a holder class of their own, nested in the
        // view class; the other cases use EditorViewHolder. Putting the template in place of one
        // of these three would drop whatever that view's own holder does beyond creating the view.
        case HolderKind::Overview:
            return new (std::nothrow) View_Overview::ViewHolder_Overview(parent, row.layer, row.view, row.keep);
        // The pattern that most cases below repeat: the template argument names the view class and
        // the row supplies the rest.
        case HolderKind::ChView:
            return new (std::nothrow) EditorViewHolder<View_ChView>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChView:
            return new (std::nothrow) View_SelChView::ViewHolder_SelChView(parent, row.layer, row.view, row.keep);
        // Its row is in "LayerLibrary", together with View_ServiceFadeTime and
        // View_ServiceAutoMixer, and not in "LayerService" with the other service views.
        case HolderKind::ServiceLibrary:
            return new (std::nothrow)
                View_ServiceLibrary::ViewHolder_ServiceLibrary(parent, row.layer, row.view, row.keep);
        // This kind and the two popups after it occur in kEditorViews alone, so these cases are
        // not reached for the console course. The cases follow no table order, and moving one
        // changes nothing: holders are registered in the order of the rows.
        case HolderKind::EditorConnect:
            return new (std::nothrow) EditorViewHolder<View_EditorConnect>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorPopupConnect:
            return new (std::nothrow) EditorViewHolder<View_EditorPopupConnect>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorPopupDisconnect:
            return new (std::nothrow)
                EditorViewHolder<View_EditorPopupDisconnect>(parent, row.layer, row.view, row.keep);
        case HolderKind::SystemMessage:
            return new (std::nothrow) EditorViewHolder<View_SystemMessage>(parent, row.layer, row.view, row.keep);
        // The row has keep set to false, so code that holds a pointer to the splash must not
        // expect the same object at a later opening.
        case HolderKind::OpeningSplash:
            return new (std::nothrow) EditorViewHolder<View_OpeningSplash>(parent, row.layer, row.view, row.keep);
        case HolderKind::FxSelectType:
            return new (std::nothrow) EditorViewHolder<View_FxSelectType>(parent, row.layer, row.view, row.keep);
        // The nine cases from here to EditorChNames serve editor rows again, each the sole view of
        // its layer. Their rows stand in another order, from "LayerEditorLibraryHome" up to
        // "LayerEditorSendsOnFader".
        case HolderKind::EditorSendsOnFader:
            return new (std::nothrow) EditorViewHolder<View_EditorSendsOnFader>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorChStrip:
            return new (std::nothrow) EditorViewHolder<View_EditorChStrip>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorMasterStrip:
            return new (std::nothrow) EditorViewHolder<View_EditorMasterStrip>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorFaderBank:
            return new (std::nothrow) EditorViewHolder<View_EditorFaderBank>(parent, row.layer, row.view, row.keep);
        // No header included above is named after this view or the next four, Mute, FxEdit,
        // LibraryHome and ChNames: their declarations come in through a header with another name.
        // Removing an include that looks unrelated can therefore break these cases.
        case HolderKind::EditorMenu:
            return new (std::nothrow) EditorViewHolder<View_EditorMenu>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorMute:
            return new (std::nothrow) EditorViewHolder<View_EditorMute>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorFxEdit:
            return new (std::nothrow) EditorViewHolder<View_EditorFxEdit>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorLibraryHome:
            return new (std::nothrow) EditorViewHolder<View_EditorLibraryHome>(parent, row.layer, row.view, row.keep);
        case HolderKind::EditorChNames:
            return new (std::nothrow) EditorViewHolder<View_EditorChNames>(parent, row.layer, row.view, row.keep);
        case HolderKind::ToolBar:
            return new (std::nothrow) EditorViewHolder<View_ToolBar>(parent, row.layer, row.view, row.keep);
        // The first of the confirmation cases. Except for View_ConfirmWarning their rows have keep
        // set to false, so each opening starts with a new object, and nothing stored in the
        // members of an earlier one carries over. What such a view needs to show or to act on has
        // to be supplied at each opening.
        case HolderKind::ConfirmScene:
            return new (std::nothrow) EditorViewHolder<View_ConfirmScene>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmLibrary:
            return new (std::nothrow) EditorViewHolder<View_ConfirmLibrary>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmSaveLoad:
            return new (std::nothrow) EditorViewHolder<View_ConfirmSaveLoad>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmProgressBarSaveLoad:
            return new (std::nothrow)
                EditorViewHolder<View_ConfirmProgressBarSaveLoad>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmCompOneKnob:
            return new (std::nothrow) EditorViewHolder<View_ConfirmCompOneKnob>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmEQOneKnob:
            return new (std::nothrow) EditorViewHolder<View_ConfirmEQOneKnob>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmReturnDefaultChSetting:
            return new (std::nothrow) EditorViewHolder<View_ConfirmReturnDefaultChSetting>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmPhantomMaster:
            return new (std::nothrow) EditorViewHolder<View_ConfirmPhantomMaster>(parent, row.layer, row.view, row.keep);
        // The one confirmation with keep set to true. The same object can come back at the next
        // opening, so whatever an earlier warning left in its members is still there until it is
        // set again.
        case HolderKind::ConfirmWarning:
            return new (std::nothrow) EditorViewHolder<View_ConfirmWarning>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmStartupHelp:
            return new (std::nothrow) EditorViewHolder<View_ConfirmStartupHelp>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmGEQLinkOn:
            return new (std::nothrow) EditorViewHolder<View_ConfirmGEQLinkOn>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmWordClock:
            return new (std::nothrow) EditorViewHolder<View_ConfirmWordClock>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmChangePatchSelect:
            return new (std::nothrow)
                EditorViewHolder<View_ConfirmChangePatchSelect>(parent, row.layer, row.view, row.keep);
        // ConfirmInput and ConfirmInputTrov are separate classes, and both are registered whatever
        // the mixer type is. Choosing between them is left to the code that opens one by name,
        // unlike View_SelChInput, where the choice is made here.
        case HolderKind::ConfirmInput:
            return new (std::nothrow) EditorViewHolder<View_ConfirmInput>(parent, row.layer, row.view, row.keep);
        // Reached twice for the console table, from the rows "View_ConfirmInputTrov" and
        // "View_ConfirmInputFlip". That makes two holders of the same class, each with its own
        // view name and view info. The view's constructor is given the view info and the parent
        // and nothing else, so a change to View_ConfirmInputTrov affects both names unless it
        // tells them apart.
        case HolderKind::ConfirmInputTrov:
            return new (std::nothrow) EditorViewHolder<View_ConfirmInputTrov>(parent, row.layer, row.view, row.keep);
        // The three cases from here to ConfirmInitializeMemory belong to the "LayerDiagUpper"
        // rows. Their holders are built and registered all the same, so a failure in one of them
        // counts in the result of registerEditorViewHolders() like any other.
        case HolderKind::ConfirmFaderCalibration:
            return new (std::nothrow) EditorViewHolder<View_ConfirmFaderCalibration>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmResetAllPortTrim:
            return new (std::nothrow) EditorViewHolder<View_ConfirmResetAllPortTrim>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmInitializeMemory:
            return new (std::nothrow) EditorViewHolder<View_ConfirmInitializeMemory>(parent, row.layer, row.view, row.keep);
        case HolderKind::ConfirmCustomFaderBank:
            return new (std::nothrow) EditorViewHolder<View_ConfirmCustomFaderBank>(parent, row.layer, row.view, row.keep);
        // The first of twelve keyboards. Their holders pass on nothing about who asked for a
        // keyboard or which value it is to edit, so that has to reach the view after it is built.
        // Ten of them are in "LayerIncoming"; View_KeyboardLibrary and
        // View_KeyboardAutoMixerWeight are in "LayerLibrarySub", which comes after both
        // "LayerLibrary" and "LayerIncoming" in the table and so lies above them.
        case HolderKind::KeyboardScene:
            return new (std::nothrow) EditorViewHolder<View_KeyboardScene>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardLibrary:
            return new (std::nothrow) EditorViewHolder<View_KeyboardLibrary>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardUnitname:
            return new (std::nothrow) EditorViewHolder<View_KeyboardUnitname>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardAuthorization:
            return new (std::nothrow)
                EditorViewHolder<View_KeyboardAuthorization>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardMuteGroupName:
            return new (std::nothrow)
                EditorViewHolder<View_KeyboardMuteGroupName>(parent, row.layer, row.view, row.keep);
        // This case and the next four, PFLTrim, RTAOffset, InputGain and OutGain, have a class
        // each but no included header of the same name. They too rely on a header that is named
        // differently.
        case HolderKind::KeyboardAutoMixerWeight:
            return new (std::nothrow) EditorViewHolder<View_KeyboardAutoMixerWeight>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardPFLTrim:
            return new (std::nothrow) EditorViewHolder<View_KeyboardPFLTrim>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardRTAOffset:
            return new (std::nothrow) EditorViewHolder<View_KeyboardRTAOffset>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardInputGain:
            return new (std::nothrow) EditorViewHolder<View_KeyboardInputGain>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardOutGain:
            return new (std::nothrow) EditorViewHolder<View_KeyboardOutGain>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardDelayTime:
            return new (std::nothrow) EditorViewHolder<View_KeyboardDelayTime>(parent, row.layer, row.view, row.keep);
        case HolderKind::KeyboardChAttribute:
            return new (std::nothrow)
                EditorViewHolder<View_KeyboardChAttribute>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceScene:
            return new (std::nothrow) EditorViewHolder<View_ServiceScene>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceFadeTime:
            return new (std::nothrow) EditorViewHolder<View_ServiceFadeTime>(parent, row.layer, row.view, row.keep);
        // Belongs to "LayerService", the fullest layer of the console table with 20 of its 82
        // rows. All 20 have keep set to true, so state held in the members of these views can
        // outlast a closing.
        case HolderKind::SettingMenu:
            return new (std::nothrow) EditorViewHolder<View_SettingMenu>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingPatch:
            return new (std::nothrow) EditorViewHolder<View_SettingPatch>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceMeter:
            return new (std::nothrow) EditorViewHolder<View_ServiceMeter>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceMonitor:
            return new (std::nothrow) EditorViewHolder<View_ServiceMonitor>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceAutoMixer:
            return new (std::nothrow) EditorViewHolder<View_ServiceAutoMixer>(parent, row.layer, row.view, row.keep);
        case HolderKind::ServiceFx:
            return new (std::nothrow) EditorViewHolder<View_ServiceFx>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingWordClock:
            return new (std::nothrow) EditorViewHolder<View_SettingWordClock>(parent, row.layer, row.view, row.keep);
        // This view is in "LayerService", but the Key, Knob and FootSwitch views that follow are
        // in "LayerIncoming", further up in the table's order. Code that addresses them by layer
        // has to use that other name.
        case HolderKind::SettingUserDefined:
            return new (std::nothrow) EditorViewHolder<View_SettingUserDefined>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingUserDefinedKey:
            return new (std::nothrow)
                EditorViewHolder<View_SettingUserDefinedKey>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingUserDefinedKnob:
            return new (std::nothrow)
                EditorViewHolder<View_SettingUserDefinedKnob>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingUserDefinedFootSwitch:
            return new (std::nothrow)
                EditorViewHolder<View_SettingUserDefinedFootSwitch>(parent, row.layer, row.view, row.keep);
        // ChLink and ChLinkSet are both in "LayerService". Moving either to another layer is a
        // change to its row alone, as this function passes row.layer on without looking at it.
        case HolderKind::SettingChLink:
            return new (std::nothrow) EditorViewHolder<View_SettingChLink>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingChLinkSet:
            return new (std::nothrow) EditorViewHolder<View_SettingChLinkSet>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingBus:
            return new (std::nothrow) EditorViewHolder<View_SettingBus>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingDCA:
            return new (std::nothrow) EditorViewHolder<View_SettingDCA>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingMuteGroupAssign:
            return new (std::nothrow)
                EditorViewHolder<View_SettingMuteGroupAssign>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingRecallSafe:
            return new (std::nothrow) EditorViewHolder<View_SettingRecallSafe>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingDateTime:
            return new (std::nothrow) EditorViewHolder<View_SettingDateTime>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingLog:
            return new (std::nothrow) EditorViewHolder<View_SettingLog>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingAbout:
            return new (std::nothrow) EditorViewHolder<View_SettingAbout>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingFaderBank:
            return new (std::nothrow) EditorViewHolder<View_SettingFaderBank>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingOmniOut:
            return new (std::nothrow) EditorViewHolder<View_SettingOmniOut>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingPatchInput:
            return new (std::nothrow)
                EditorViewHolder<View_SettingPatchInput>(parent, row.layer, row.view, row.keep);
        case HolderKind::SettingPatchOutput:
            return new (std::nothrow)
                EditorViewHolder<View_SettingPatchOutput>(parent, row.layer, row.view, row.keep);
        // The cases from here on are console views of "LayerMain", except SelChNavigation, which
        // has "LayerNavigation" to itself. These 15 together with Overview and SelChView make up
        // the 17 rows of that layer.
        case HolderKind::SelChEmpty:
            return new (std::nothrow) EditorViewHolder<View_SelChEmpty>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChGate:
            return new (std::nothrow) EditorViewHolder<View_SelChGate>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChComp:
            return new (std::nothrow) EditorViewHolder<View_SelChComp>(parent, row.layer, row.view, row.keep);
        // The mixer type is read once, when the views are registered. A holder made for one family
        // is not exchanged if the type changes later; that would take a new registration.
        // Following the types listed at selChInputClass(), type 6 returns the TROV view's holder
        // here, while type 2 goes on to the break.
        case HolderKind::SelChInput:
            // The other family's input view is never used here: it stays a placeholder.
            if (isThisConsoleMixerType(mixerType))
                return new (std::nothrow)
                    EditorViewHolder<View_SelChInput_TROV>(parent, row.layer, row.view, row.keep);
            // Leads to the lines after the switch. The mixer type is known to be outside the
            // family by then, so the row's null className becomes "View_SelChInput".
            break;
        // Member, Leveler and Ducker are further classes without an included header of their own
        // name, so look for them in a header shared with other views.
        case HolderKind::SelChMember:
            return new (std::nothrow) EditorViewHolder<View_SelChMember>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChLeveler:
            return new (std::nothrow) EditorViewHolder<View_SelChLeveler>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChDucker:
            return new (std::nothrow) EditorViewHolder<View_SelChDucker>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChNavigation:
            return new (std::nothrow) EditorViewHolder<View_SelChNavigation>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChSendFrom:
            return new (std::nothrow) EditorViewHolder<View_SelChSendFrom>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChToAUX:
            return new (std::nothrow) EditorViewHolder<View_SelChToAUX>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChFx:
            return new (std::nothrow) EditorViewHolder<View_SelChFx>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChOutput:
            return new (std::nothrow) EditorViewHolder<View_SelChOutput>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChAssign:
            return new (std::nothrow) EditorViewHolder<View_SelChAssign>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChDelay:
            return new (std::nothrow) EditorViewHolder<View_SelChDelay>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChEQ:
            return new (std::nothrow) EditorViewHolder<View_SelChEQ>(parent, row.layer, row.view, row.keep);
        case HolderKind::SelChGEQ:
            return new (std::nothrow) EditorViewHolder<View_SelChGEQ>(parent, row.layer, row.view, row.keep);
        }
        // The null has to be replaced before the placeholder's holder is built:
        // QString::fromLatin1() accepts a null pointer but gives an empty text, and the
        // placeholder would then show no name at all.
        const char* className = row.className != nullptr ? row.className : selChInputClass(mixerType);
        // The placeholder takes over the row's layer, view name and keep flag, so code that opens
        // the view by name needs no special case for it. Giving such a row its real class later
        // means a case that returns another holder; the row's layer and name can stay.
        return new (std::nothrow) ZephraPlaceholderViewHolder(parent, row.layer, row.view, row.keep, className);
    }

} // namespace

// Tries all rows of the chosen table and reports at the end: a single failure makes the result
// kFailed, yet the rows after it are still attempted. If the third of the editor's 12 rows fails,
// the other nine still get their turn. Holders that went in are not taken back, so after kFailed
// the GUI system can be partly filled, and the result does not tell which row was at fault.
int32_t registerEditorViewHolders(UIWidgets::GUISystem& guiSystem, ViewCourseKind course, int32_t mixerType)
{
    // Changes at most from 0 to kFailed; a later success does not set it back.
    int32_t result = 0;
    // Takes a pointer and a count because the two tables differ in length. Capturing by reference
    // holds here, as the lambda is called before the function returns and is not stored.
    const auto registerRows = [&](const ViewRow* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // The GUI system itself is passed as the holder's parent. A holder that
            // registerViewHolder() refuses is not deleted in this loop.
            UIWidgets::ViewHolder* holder = makeHolder(&guiSystem, rows[i], mixerType);
            // The null test comes first, so a failed allocation is not handed to
            // registerViewHolder(). Any non-zero answer from that call counts as a failure.
            if (holder == nullptr || guiSystem.registerViewHolder(holder) != 0) {
                K_DBGBRK();
                result = kFailed;
            }
        }
    };
    // Everything but Console takes the editor's table, so a value added to ViewCourseKind would
    // get those rows until it has a branch here. The counts come from sizeof, which works because
    // both names are arrays at this point; inside the lambda, where rows is a pointer, the same
    // division would be wrong.
    if (course == ViewCourseKind::Console)
        registerRows(kConsoleViews, sizeof kConsoleViews / sizeof kConsoleViews[0]);
    else
        registerRows(kEditorViews, sizeof kEditorViews / sizeof kEditorViews[0]);
    return result;
}

} // namespace ZEPHRA
