#pragma once

#include "RecPlay/Core/IRecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "UI/GUISystem/gui_View.h"
#include "ZephraGUI/Main/util_CpuLoadSampler.h"
#include "ZephraGUI/Main/view_ToolBarLayout.h"
#include "ZephraGUI/Main/view_ToolBarMeters.h"
#include "ZephraGUI/ZephraSceneFacade.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimeLine>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRegion;

namespace ModelFramework {
class IModelData;
}
namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

// The status bar across the top of the console screen: the current scene (blinking while another
// one is selected), a miniature meter of every channel group, the storage, oscillator, DAW and
// cue indicators, the recorder state and, when enabled, the processor load. Its six tabs open
// the service views through one parameter; a press is refused while the console is locked.
// GUI thread only.
class View_ToolBar : public UIWidgets::View,
                     public RecPlay::IRecPlayCallback,
                     public ZephraSceneFacade::ICallback {
    Q_OBJECT
public:
    static constexpr uint32_t kServicesSlot = 2;
    static constexpr uint32_t kLastSceneSlot = 3;
    static constexpr uint32_t kSelectedSceneSlot = 4;
    static constexpr uint32_t kEditFlagSlot = 5;
    static constexpr uint32_t kInputPointSlot = 6;
    static constexpr uint32_t kOutputPointSlot = 7;
    static constexpr uint32_t kStorageSlot = 8;
    static constexpr int kMeterTickMs = 60;
    static constexpr int kLoadTickMs = 1000;
    // A service selection written with this origin changed without opening a view.
    static constexpr uint8_t kQuietOrigin = 34;

    // `cpuStatPath` is the processor-load file, sampled only with "UseCpuLoad" on.
    View_ToolBar(UIWidgets::ViewInfo* viewInfo, QWidget* parent,
        const QString& cpuStatPath = QString::fromLatin1(CpuLoadSampler::kDefaultPath));
    ~View_ToolBar() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    int32_t notifyRecPlay(int32_t type) override;
    void sceneStateChanged() override;

    // 0x80000000 without the "Scene" button.
    int32_t refreshSceneText();
    // 0x80000000 (sources unchanged) for a point setting above 2.
    int32_t refreshMeterSources();
    // Draws picture `index` of the bar's table with the suffix appended to its path;
    // 0x80000000 above the table.
    int32_t drawImage(QPainter& painter, int32_t index, const QString& suffix = QString()) const;

    const QString& sceneText() const { return m_sceneText; }
    const QTimeLine& blinkTimeLine() const { return m_blink; }
    int32_t meterBlock(int32_t group) const { return m_meters.block(group); }
    const std::vector<int32_t>& meterPositions(int32_t group) const { return m_meters.positions(group); }
    bool hasLoadSampler() const { return m_sampler != nullptr; }
    bool isMeterTimerRunning() const { return m_meterTimer != 0; }
    bool isLoadTimerRunning() const { return m_loadTimer != 0; }
    int32_t lastLoad() const { return m_lastLoad; }
    // One tick of the 1000 ms timer: samples the load and writes it x 10 when above 0.
    void takeLoadSample();
    // The title as drawn: broken where its elided form ends when it does not fit one line.
    static QString titleLines(const QString& title, int32_t width);

signals:
    void updated();

public slots:
    void paintIgnore(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintScene(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintMeter(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintAccess(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintOscillator(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintDAWRemote(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintCue(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintCpuMeter(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void stateChanged(UIWidgets::PAButton* button);
    void confirmStateChangeEvent(UIWidgets::PAButton* button, bool& accept);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The title and protect mark of a stored scene of either bank; false when the bank has no
    // scene of that name.
    virtual bool sceneInfo(const QString& name, QString& title, bool& protect) const;

private:
    void connectButtons();
    int32_t openService(int32_t service);
    void repaintButton(const char* name);
    void paintIndicator(UIWidgets::PAWidget& widget, bool on, const char* image);
    void tickMeters();
    // Where picture `index` of the bar's table is drawn; empty for none.
    QRect pictureArea(int32_t index) const;
    // Draws picture `index` of the bar's table when it meets `exposed`.
    void drawPicture(QPainter& painter, int32_t index, const QRegion& exposed) const;
    void paintSceneTitle(QPainter& painter, const QRect& area, const QString& suffix);
    void paintRecorder(QPainter& painter, const QRegion& exposed);
    // The service selection, read again only when it changed or its binding did.
    int32_t services() const;
    static bool isEditor();

    ZephraRecPlayFacade m_recorder;
    int m_meterTimer = 0;
    int m_loadTimer = 0;
    QString m_sceneText;
    QTimeLine m_blink;
    UIWidgets::PAButton* m_meterButton = nullptr;
    UIWidgets::PAButton* m_cpuButton = nullptr;
    ToolBarMeters m_meters;
    // The bar's own pictures: the background, then those of the table by index.
    QPixmap m_background;
    std::array<QPixmap, ToolBarLayout::kImageCount> m_pictures;
    std::unique_ptr<CpuLoadSampler> m_sampler;
    int32_t m_lastLoad = CpuLoadSampler::kNoLoad;
    // The service selection as last read, and the binding it was read from.
    mutable int32_t m_services = 0;
    mutable ModelFramework::IModelData* m_servicesData = nullptr;
    mutable bool m_servicesKnown = false;
};

} // namespace ZEPHRA
