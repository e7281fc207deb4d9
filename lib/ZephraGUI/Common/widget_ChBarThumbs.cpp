/*
 * Builds the small module pictures of a channel bar. The caller hands over a parent widget, a
 * module type and a channel, and gets back the widget class that matches the type, or a plain base
 * thumb where the type has no class of its own. One height table serves both the compressor, whose
 * display mode is derived from its tile height, and the plain thumbs, which are sized here.
 * Nothing is stored between calls.
 */
#include "ZephraGUI/Common/widget_ChBarThumbs.h"

#include "ZephraGUI/Common/widget_ModuleThumbAUX.h"
#include "ZephraGUI/Common/widget_ModuleThumbAssign.h"
#include "ZephraGUI/Common/widget_ModuleThumbAutoMixer.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbFX.h"
#include "ZephraGUI/Common/widget_ModuleThumbGEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"
#include "ZephraGUI/Common/widget_ModuleThumbLeveler.h"
#include "ZephraGUI/Common/widget_ModuleThumbOutput.h"
#include "ZephraGUI/ZephraModuleType.h"

namespace ZEPHRA {

namespace {
    // What the compressor's tile height leaves for its picture.
    constexpr int kCompFrameRoom = 15;

    // The height of a module's tile; 0 for types without one.
    int heightOf(int32_t type)
    {
        // The four spacers are whole multiples of the common 62-pixel tile: 62, 124, 186 and 248.
        // A change of the common height has to be carried into the larger ones by hand.
        switch (type) {
        case ModuleInput:
            return 108;
        case ModuleDcaMember:
            return 79;
        case ModuleSendFrom:
        case ModuleEQ:
        case ModuleGEQ:
        case ModuleGate:
        case ModuleComp:
        case ModuleRackFx:
        case ModuleFxSend1:
        case ModuleFxSend2:
        case ModuleInsertFx:
        case ModuleDucker:
        case ModuleOutput:
        case ModuleDelay:
        case ModuleSpacer1:
            return 62;
        case ModuleAux:
            return 126;
        case ModuleLeveler:
            return 45;
        case ModuleAssign:
            return 73;
        case ModuleAutoMixer:
            return 84;
        case ModuleFader:
            return 403;
        case ModuleDcaMemberList:
            return 539;
        case ModuleSpacer3:
            return 186;
        case ModuleSpacer2:
            return 124;
        case ModuleSpacer4:
            return 248;
        default:
            return 0;
        }
    }
} // namespace

namespace ChBarThumbs {

    Widget_AbstractModuleThumb* create(QWidget* parent, int32_t type, const ZephraChInfo& channel)
    {
        // The one path that returns null, so callers have to test the result. It comes before the
        // type tests because it depends on the channel as well as on the type.
        if (type == ModuleAutoMixer && !channel.hasAutoMixer())
            return nullptr;
        if (type == ModuleEQ)
            return new Widget_ModuleThumbEQ(parent);
        // The mode follows from the room left for the picture: 62 less 15 gives 47. Changing the
        // compressor's tile height can therefore change its mode too.
        if (type == ModuleComp)
            return new Widget_ModuleThumbComp(
                parent, ThumbChannelBar, compThumbModeForHeight(heightOf(type) - kCompFrameRoom));
        if (type == ModuleGate)
            return new Widget_ModuleThumbGateDuck(parent, ThumbChannelBar);
        if (type == ModuleDucker)
            return new Widget_ModuleThumbDucker(parent, ThumbChannelBar);
        if (type == ModuleDelay)
            return new Widget_ModuleThumbDelay(parent, ThumbChannelBar);
        if (type == ModuleGEQ)
            return new Widget_ModuleThumbGEQ(parent, 0);
        if (type == ModuleAutoMixer)
            return new Widget_ModuleThumbAutoMixer(parent, ThumbChannelBar);
        if (type == ModuleLeveler)
            return new Widget_ModuleThumbLeveler(parent);
        if (type == ModuleFader)
            return new Widget_ModuleThumbFader(parent);
        if (type == ModuleFxSend1)
            return new Widget_ModuleThumbFX(
                parent, Widget_ModuleThumbFX::SendToFx1, QStringLiteral("FX1"), 0, ThumbChannelBar);
        if (type == ModuleFxSend2)
            return new Widget_ModuleThumbFX(
                parent, Widget_ModuleThumbFX::SendToFx2, QStringLiteral("FX2"), 1, ThumbChannelBar);
        if (type == ModuleRackFx)
            return new Widget_ModuleThumbFX(
                parent, Widget_ModuleThumbFX::FxBusEffect, QStringLiteral("FX"), 0, ThumbChannelBar);
        if (type == ModuleInput)
            return new Widget_ModuleThumbInput_TROV(parent, ThumbChannelBar);
        if (type == ModuleAssign)
            return new Widget_ModuleThumbAssign(parent, true);
        if (type == ModuleSendFrom)
            return new Widget_ModuleThumbSendFrom(parent);
        if (type == ModuleOutput)
            return new Widget_ModuleThumbOutput(parent, true);
        if (type == ModuleAux)
            return new Widget_ModuleThumbAUX(parent);
        // Types not matched above end here, for instance ModuleDcaMember at 97 by 79 or
        // ModuleSpacer2 at 97 by 124. A type the height table does not know gets height 0: the
        // caller still receives a widget, but one that takes up no room. The widgets returned
        // earlier are not resized by this function.
        auto* thumb = new Widget_AbstractModuleThumb(parent, 0);
        thumb->resize(kWidth, heightOf(type));
        return thumb;
    }

} // namespace ChBarThumbs

} // namespace ZEPHRA
