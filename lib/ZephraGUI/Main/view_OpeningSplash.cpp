#include "ZephraGUI/Main/view_OpeningSplash.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/ZephraGUIReadyReport.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    constexpr int kScreenWidth = 800;
    constexpr int kScreenHeight = 480;
    // The venetian transition: every third row, one then two rows of the new slide.
    constexpr int kBlindPitch = 3;
    const QColor kStartUpColour(QStringLiteral("#bebebe"));
    constexpr uint32_t kStartUpFont = 12;
    constexpr int kCentred = 132;

    int32_t applicationType()
    {
        return ZephraProductInfo::getInstance().getApplicationType();
    }
} // namespace

View_OpeningSplash::View_OpeningSplash(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : UIWidgets::View(viewInfo, parent)
    , m_timeLine(kSlideMs, this)
{
    setObjectName(QStringLiteral("View_OpeningSplash"));
    if (viewInfo != nullptr)
        setFixedSize(guiSystem().layer(viewInfo->layerName()).rect().size());
    if (applicationType() != ZephraProductInfo::kFirmware)
        return;
    // A folder that cannot be read leaves the list empty: the black screen and the report.
    ZephraGUIUtil::openingSplashImages(m_paths);
    if (m_paths.isEmpty())
        return;
    m_slides.resize(static_cast<size_t>(m_paths.size()));
    m_timeLine.setDuration(kSlideMs * m_paths.size());
    m_timeLine.setUpdateInterval(kFrameMs);
    m_timeLine.setLoopCount(1);
    m_timeLine.setCurrentTime(0);
    connect(&m_timeLine, &QTimeLine::valueChanged, this, &View_OpeningSplash::updateSlideShow);
    connect(&m_timeLine, &QTimeLine::finished, this, &View_OpeningSplash::finishedSlideShow);
    for (int i = 0; i < kFirstLoads; ++i)
        loadNextSlide();
    m_fallback = QPixmap(kScreenWidth, kScreenHeight);
    m_fallback.fill(Qt::black);
}

View_OpeningSplash::~View_OpeningSplash() = default;

bool View_OpeningSplash::isSlideLoaded(int index) const
{
    return index >= 0 && index < slideCount() && !m_slides[static_cast<size_t>(index)].isNull();
}

void View_OpeningSplash::killTimer(int& timerId)
{
    if (timerId != 0)
        QObject::killTimer(timerId);
    timerId = 0;
}

void View_OpeningSplash::startReportTimer()
{
    if (m_reportTimer == 0)
        m_reportTimer = startTimer(kReportTickMs, Qt::CoarseTimer);
}

int32_t View_OpeningSplash::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    if (!m_slides.empty()) {
        m_timeLine.start();
        if (m_loadTimer == 0)
            m_loadTimer = startTimer(kLoadTickMs, Qt::CoarseTimer);
    } else {
        killTimer(m_loadTimer);
        startReportTimer();
    }
    return UIWidgets::View::eventOpen(rect, properties);
}

int32_t View_OpeningSplash::eventClose()
{
    m_timeLine.stop();
    killTimer(m_loadTimer);
    killTimer(m_reportTimer);
    return UIWidgets::View::eventClose();
}

int32_t View_OpeningSplash::loadNextSlide()
{
    if (m_loaded >= m_slides.size() || m_loaded >= static_cast<uint32_t>(m_paths.size()))
        return UIWidgets::kResultFailed;
    const int playing = m_timeLine.currentTime() / kSlideMs;
    if (static_cast<int>(m_loaded) - playing > kLoadAhead)
        return UIWidgets::kResultOk;
    // An image that does not load stays empty: the fallback is drawn in its place.
    m_slides[m_loaded].load(m_paths[static_cast<int>(m_loaded)]);
    ++m_loaded;
    return UIWidgets::kResultOk;
}

int32_t View_OpeningSplash::releasePassedSlides()
{
    const int passed = m_timeLine.currentTime() / kSlideMs - 1;
    for (int i = 0; i < passed && i < slideCount(); ++i)
        m_slides[static_cast<size_t>(i)] = QPixmap();
    return UIWidgets::kResultOk;
}

void View_OpeningSplash::updateSlideShow()
{
    if (m_timeLine.currentTime() / kSlideMs > m_lastPainted)
        update();
}

void View_OpeningSplash::finishedSlideShow()
{
    killTimer(m_loadTimer);
    startReportTimer();
}

void View_OpeningSplash::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_loadTimer) {
        if (m_timeLine.currentTime() % kSlideMs > kTransitionMs) {
            loadNextSlide();
            releasePassedSlides();
        }
        return;
    }
    if (event->timerId() == m_reportTimer) {
        // "GUIBridge" sets and commits "GUIState" on its own task; while it does not run yet the
        // report is tried again on the next tick.
        if (reportGUIReady() == 0)
            killTimer(m_reportTimer);
        return;
    }
    UIWidgets::View::timerEvent(event);
}

const QPixmap& View_OpeningSplash::slideOrFallback(int index) const
{
    return isSlideLoaded(index) ? m_slides[static_cast<size_t>(index)] : m_fallback;
}

void View_OpeningSplash::paintSlides(QPainter& painter)
{
    const int time = m_timeLine.currentTime();
    const int slide = time / kSlideMs;
    if (slide >= slideCount())
        return;
    const double phase = static_cast<double>(time % kSlideMs) / kTransitionMs;
    const QPixmap& current = slideOrFallback(slide);
    if (phase >= 1.0) {
        painter.drawPixmap(0, 0, current);
        m_lastPainted = slide;
        return;
    }
    painter.drawPixmap(0, 0, slideOrFallback(slide - 1));
    const int rows = static_cast<int>(3.0 * phase);
    if (rows == 0)
        return;
    for (int y = 0; y < kScreenHeight; y += kBlindPitch)
        painter.drawPixmap(QRect(0, y, kScreenWidth, rows), current, QRect(0, y, kScreenWidth, rows));
}

void View_OpeningSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_slides.empty()) {
        paintSlides(painter);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    if (applicationType() != ZephraProductInfo::kEditor)
        UIWidgets::paintText(painter, rect(), QStringLiteral("PZ is Starting Up..."), kStartUpFont, kStartUpColour,
            kCentred, -1, nullptr, false);
}

} // namespace ZEPHRA
