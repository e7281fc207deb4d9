#pragma once

#include "Common/RecordingGUISystem.h"

#include "UI/GUISystem/gui_PAWidget.h"

#include <QString>

namespace FxTest {

// What the hosting effect view does: it resolves the effect aliases to effect 1.
class FxHost : public UIWidgets::PAWidget {
public:
    explicit FxHost(QWidget* parent)
        : PAWidget(parent)
    {
        setDebuggable(false);
    }
    bool evaluateParameterAddress(PAWidget&, QString& parameter) override
    {
        parameter.replace(QStringLiteral("#SEL_FX"), QStringLiteral("FX:1"));
        parameter.replace(QStringLiteral("#SEL_MSAFE_FXTYPE"), QStringLiteral("FX:1"));
        return false;
    }
};

} // namespace FxTest
