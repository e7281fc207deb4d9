/*
 * Fills the key registry from one table that pairs a class number with a function creating that
 * class. No key is built here: a key comes into being when its function is called with a panel id
 * and a sub mode.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyClasses.h"

#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraUDKey/Classes/ZephraUDKeyDAWRemote.h"
#include "ZephraUDKey/Classes/ZephraUDKeyEQ.h"
#include "ZephraUDKey/Classes/ZephraUDKeyPageChange.h"
#include "ZephraUDKey/Classes/ZephraUDKeyParameters.h"
#include "ZephraUDKey/Classes/ZephraUDKeyRecorder.h"
#include "ZephraUDKey/Classes/ZephraUDKeyScene.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"

#include <memory>

namespace ZEPHRA {

namespace {

    // Gives the key classes one plain function signature, so that the address fits
    // UDKeyConstructor and the caller receives an owning base pointer.
    template <typename Key> std::unique_ptr<ZephraUDKey> make(const UIWidgets::PanelId& panelId, int32_t subMode)
    {
        return std::make_unique<Key>(panelId, subMode);
    }

    struct ClassRow {
        int32_t number;
        UDKeyConstructor constructor;
    };

} // namespace

int32_t installUDKeyClasses()
{
    const ClassRow classes[] = {
        { 1, &make<ZephraUDKeyAutomixer> },
        { 2, &make<ZephraUDKeyBrightness> },
        { 3, &make<ZephraUDKeyChOn> },
        { 4, &make<ZephraUDKeyChSelect> },
        { 5, &make<ZephraUDKeyCue> },
        { 6, &make<ZephraUDKeyEffect> },
        { 7, &make<ZephraUDKeyEQ> },
        { 8, &make<ZephraUDKeyMeter> },
        { 9, &make<ZephraUDKeyMonitor> },
        { 10, &make<ZephraUDKeyOscillator> },
        { 12, &make<ZephraUDKeyBookmark> },
        { 13, &make<ZephraUDKeyMenu> },
        { 14, &make<ZephraUDKeyClosePopup> },
        { 15, &make<ZephraUDKeyRecorder> },
        { 16, &make<ZephraUDKeyMuteMaster> },
        { 17, &make<ZephraUDKeyClearCue> },
        { 18, &make<ZephraUDKeyScene> },
        { 19, &make<ZephraUDKeySendsOnFader> },
        { 20, &make<ZephraUDKeyDAWRemote> },
    };
    // The codes are OR-ed and the loop runs on after a failure, so one nonzero code makes the
    // total nonzero while the later rows are still passed to registration.
    int32_t result = 0;
    for (const ClassRow& row : classes)
        result |= registerUDKeyClass(row.number, row.constructor);
    return result;
}

} // namespace ZEPHRA
