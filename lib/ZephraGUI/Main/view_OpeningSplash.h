#pragma once

#include "UI/GUISystem/gui_View.h"

#include <QPixmap>
#include <QStringList>
#include <QTimeLine>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The start-up screen of LayerLogin. On a console it plays the opening images with a venetian
// transition; elsewhere it is black (with a start-up text outside the editor). Once the show has
// ended, or at once without one, it reports the GUI ready through "GUIBridge", every 200 ms
// until that thread runs. Built anew at every open. GUI thread only.
class View_OpeningSplash : public UIWidgets::View {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 1500;
    static constexpr int kTransitionMs = 300;
    static constexpr int kFrameMs = 66;
    static constexpr int kLoadTickMs = 100;
    static constexpr int kReportTickMs = 200;
    // Slides loaded beyond the one playing, at most.
    static constexpr int kLoadAhead = 10;
    static constexpr int kFirstLoads = 4;

    View_OpeningSplash(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_OpeningSplash() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;

    // Loads the next slide unless it lies more than kLoadAhead slides ahead; 0x80000000 when
    // every slide is loaded.
    int32_t loadNextSlide();
    // Releases the slides before the previous one. 0.
    int32_t releasePassedSlides();

    int slideCount() const { return static_cast<int>(m_slides.size()); }
    uint32_t loadedCount() const { return m_loaded; }
    bool isSlideLoaded(int index) const;
    bool isReportPending() const { return m_reportTimer != 0; }
    QTimeLine& timeLine() { return m_timeLine; }

public slots:
    void updateSlideShow();
    void finishedSlideShow();

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startReportTimer();
    void killTimer(int& timerId);
    void paintSlides(QPainter& painter);
    const QPixmap& slideOrFallback(int index) const;

    int32_t m_lastPainted = -1;
    int m_loadTimer = 0;
    int m_reportTimer = 0;
    uint32_t m_loaded = 0;
    QTimeLine m_timeLine;
    QStringList m_paths;
    std::vector<QPixmap> m_slides;
    QPixmap m_fallback;
};

} // namespace ZEPHRA
