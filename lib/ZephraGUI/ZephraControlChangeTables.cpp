#include "ZephraGUI/ZephraControlChangeTables.h"

namespace ZEPHRA {

namespace {
    // The model's limit for these texts.
    constexpr uint32_t kValueLength = 16;

    KVariant text(const char* value)
    {
        return KVariant(value, kValueLength);
    }

    // Built before the tables and refilled by every label request.
    QStringList controlChangeControlLabels;
} // namespace

const Util_valueLabel controlChangeControlItems[kControlChangeControlCount] {
    { text(""), QStringLiteral("No Assign") },
    { text("Fader H"), QStringLiteral("Fader H") },
    { text("Fader L"), QStringLiteral("Fader L") },
    { text("CH ON"), QStringLiteral("CH ON") },
};

const Util_valueLabel controlChangeEmptyItems[kControlChangeEmptyCount] {
    { text(""), QString(QLatin1String("")) },
};

const Util_valueLabel controlChangeChannelGroupItems[kControlChangeChannelGroupCount] {
    { text("Input"), QStringLiteral("Input") },
    { text("Output"), QStringLiteral("Output") },
};

QStringList& controlChangeControlLabelList()
{
    controlChangeControlLabels.clear();
    for (const Util_valueLabel& item : controlChangeControlItems)
        controlChangeControlLabels.append(item.label);
    return controlChangeControlLabels;
}

} // namespace ZEPHRA
