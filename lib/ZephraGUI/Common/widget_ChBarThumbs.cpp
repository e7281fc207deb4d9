#include "ZephraGUI/Common/widget_ChBarThumbs.h"

#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"
#include "ZephraGUI/ZephraModuleType.h"

namespace ZEPHRA {

namespace {
    constexpr int kPlateWidth = 95;
    constexpr int kPlateHeight = 88;
    constexpr int kPlatePressDelayMs = 300;
    // What the compressor's tile height leaves for its picture.
    constexpr int kCompFrameRoom = 15;

    // The height of a module's tile; 0 for types without one.
    int heightOf(int32_t type)
    {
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

Widget_ChBarPlateThumb::Widget_ChBarPlateThumb(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
    , m_plate(new Widget_ChNamePlate(this, ZephraChInfo(), Widget_ChNamePlate::WithPan, 0, 0, 0,
          QStringLiteral(":/Common/ChNamePlate/cnp_withpan"), kPlatePressDelayMs))
{
    setObjectName(QStringLiteral("ChNamePlate"));
    m_plate->setObjectName(QStringLiteral("ChNamePlate"));
    resize(kPlateWidth, kPlateHeight);
}

int32_t Widget_ChBarPlateThumb::setThumbChInfo(const ZephraChInfo& channel)
{
    Widget_AbstractModuleThumb::setThumbChInfo(channel);
    return m_plate->setChInfo(channel);
}

bool Widget_ChBarPlateThumb::hasThumbFocus()
{
    return m_plate->hasPlateFocus();
}

int32_t Widget_ChBarPlateThumb::takeFocus()
{
    return m_plate->takeFocus();
}

namespace ChBarThumbs {

    Widget_AbstractModuleThumb* create(QWidget* parent, int32_t type, const ZephraChInfo& channel)
    {
        if (type == ModuleAutoMixer && !channel.hasAutoMixer())
            return nullptr;
        if (type == ModuleEQ)
            return new Widget_ModuleThumbEQ(parent);
        if (type == ModuleComp)
            return new Widget_ModuleThumbComp(
                parent, ThumbChannelBar, compThumbModeForHeight(heightOf(type) - kCompFrameRoom));
        if (type == ModuleGate)
            return new Widget_ModuleThumbGateDuck(parent, ThumbChannelBar);
        if (type == ModuleDucker)
            return new Widget_ModuleThumbDucker(parent, ThumbChannelBar);
        if (type == ModuleFader)
            return new Widget_ModuleThumbFader(parent);
        auto* thumb = new Widget_AbstractModuleThumb(parent, 0);
        thumb->resize(kWidth, heightOf(type));
        return thumb;
    }

} // namespace ChBarThumbs

} // namespace ZEPHRA
