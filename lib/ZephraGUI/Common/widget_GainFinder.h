#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_Meter.h"

#include <QSize>
#include <QString>

namespace ZEPHRA {

// The gain-finder meter of the head-amp gain thumbnails: one of five coloured segments tells
// where the input level sits against the target window, or a Dante status image replaces it.
// GUI thread only.
class Widget_GainFinder : public Widget_Meter {
    Q_OBJECT
public:
    enum Status : int32_t { StatusLevel = 0, StatusVirtual = 1, StatusError = 2 };
    enum Slot : uint32_t { SlotSource = 0, SlotPortStatus = 1, SlotSync = 2 };

    Widget_GainFinder(QWidget* parent, int32_t variant);

    // Re-targets the meter at the channel's head-amp (or digital input) level and rebinds. 0.
    int32_t setChannel(const ZephraChInfo& channel, bool headAmp);
    // Follows the patch source's port status. 0.
    int32_t refreshStatus();

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // The segment shown for a relative level (an over counts as 1); -1 below the window.
    static int32_t segmentOf(int32_t level);
    // The status of a source of that patch kind with that port status and sync state.
    static int32_t statusOf(int32_t patchKind, int32_t portStatus, int32_t sync);

    int32_t status() const { return m_status; }
    const ZephraChInfo& channel() const { return m_channel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString image(const char* suffix) const;

    ZephraChInfo m_channel;
    int32_t m_variant;
    QString m_prefix;
    QString m_background;
    QSize m_backgroundSize;
    QString m_virtualIndicator;
    QSize m_virtualSize;
    QString m_errorIndicator;
    QSize m_errorSize;
    int32_t m_status = StatusLevel;
};

} // namespace ZEPHRA
