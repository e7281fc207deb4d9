#pragma once

#include "FxAPI/fxapi_FxModelAccess.h"
#include "ModelFramework/SimpleModelCore.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardNumeric.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// "View_KeyboardDelayTime": a delay typed in the unit the console shows ("sample", "frame",
// "meter", "feet", anything else milliseconds). Edits a channel's delay (and then follows its
// channel), an effect's delay parameter through an effect model of its own, or the monitor delay.
class View_KeyboardDelayTime : public View_KeyboardNumeric {
    Q_OBJECT
public:
    View_KeyboardDelayTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // Binds the effect model to insert effect id / 2 (kind 2) or system effect id / 2 (kinds 0, 1
    // and 3) and slot 2 to its plugin name. 0; 0x80000000 (nothing changed) for a kind above 3.
    int32_t selectEffect(int32_t kind, uint32_t id);

    // The expression of a unit text (exact case); milliseconds for any unknown text.
    static const Expression::IExpression& unitExpression(const QString& unit);

    const QString& unit() const { return m_unit; }
    const ZephraChInfo& pageChannel() const { return m_channel; }

protected:
    const Expression::IExpression* valueExpression() const override;

private:
    QString m_unit;
    // The model detaches the access when it goes: the access is built first and goes last.
    FXAPI::FxModelAccess m_effectAccess;
    ModelFramework::SimpleModelCore m_effectModel;
    ZephraChInfo m_channel { -1, -1, 0 };
};

} // namespace ZEPHRA
