#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QString>
#include <QTimeLine>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

// "WORD CLOCK": chooses the 96 kHz or 48 kHz word-clock source (a change is asked through
// "View_ConfirmWordClock", which writes it), shows the locked frequency or a pulsing "Unlock"
// and, on the console with an audio network, its clock role. GUI thread only.
class View_SettingWordClock : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kLockFsTag = 1;
    static constexpr int32_t k96kTag = 2;
    static constexpr int32_t k48kTag = 3;
    static constexpr int32_t kStatusTag = 6;

    View_SettingWordClock(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;

    // The source a button stands for on the current mixer type; empty for another tag.
    static QString sourceOfTag(int32_t tag);
    const QTimeLine& pulse() const { return m_pulse; }

private slots:
    void onMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintLockFs(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

private:
    int32_t updateSourceButtons();
    int32_t updateLockFs();
    int32_t updateDanteStatus();
    // The warning that refuses a source change now, or null.
    const char* refusal() const;

    UIWidgets::PAButton* m_96k = nullptr;
    UIWidgets::PAButton* m_48k = nullptr;
    UIWidgets::PALabel* m_lockFs = nullptr;
    UIWidgets::PALabel* m_status = nullptr;
    QTimeLine m_pulse;
};

} // namespace ZEPHRA
