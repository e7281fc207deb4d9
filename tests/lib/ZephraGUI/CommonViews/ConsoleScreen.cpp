/*
 * Supplies GUI tests with a console screen of 800 by 480, a waiting helper and a GUI system that
 * records requests. ConsoleScreen puts the caller's GUI system under the application, registers
 * one course and fills it with layers, then shows the window. ClosingRecorder stores closings,
 * openings and refreshings and answers 0, so no view has to exist.
 */
#include "ConsoleScreen.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <QApplication>
#include <QElapsedTimer>

// Runs the event loop in slices of at most 10 ms until the condition holds. The condition is
// tested before the clock, so one that is already true succeeds even with maxMs 0.
bool spinUntil(const std::function<bool()>& condition, int maxMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > maxMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ensureArtwork()
{
    ZephraArtwork::registerArtwork();
}

namespace {

struct LayerRow {
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

// The tool bar's 46 pixels and the 434 below fill the height of 480.
const LayerRow kLayers[] = {
    { "LayerMain", 0, 46, 800, 434 },
    { "LayerNavigation", 0, 46, 104, 434 },
    { "LayerChView", 0, 46, 800, 434 },
    { "LayerIncoming", 0, 46, 800, 434 },
    { "LayerSysMessage", 0, 427, 800, 53 },
    { "LayerToolBar", 0, 0, 800, 46 },
    { "LayerService", 0, 46, 800, 434 },
    { "LayerLogin", 0, 0, 800, 480 },
    { "LayerConfirmation", 0, 0, 800, 480 },
};

} // namespace

ConsoleScreen::ConsoleScreen(UIWidgets::GUISystem& guiSystem)
    : m_guiSystem(guiSystem)
    , m_window(std::make_unique<UIWidgets::Window>(800, 480, &guiSystem))
{
    ensureArtwork();
    guiSystem.setParent(QApplication::instance());
    m_course.initialise(QStringLiteral("MainCourse"), &m_window->centralPAWidget());
    guiSystem.registerCourse(&m_course);
    for (const LayerRow& row : kLayers) {
        m_layers.push_back(std::make_unique<UIWidgets::ViewLayer>());
        m_layers.back()->initialise(QString::fromLatin1(row.name), QString(), row.x, row.y, row.width, row.height);
        m_course.addLayer(m_layers.back().get());
    }
    m_window->show();
}

ConsoleScreen::~ConsoleScreen()
{
    // The window goes first, while the course and layers are still alive. The GUI system belongs
    // to the caller and is only detached.
    m_window.reset();
    m_guiSystem.setParent(nullptr);
}

ClosingRecorder::ClosingRecorder()
    : GUISystem(nullptr, nullptr)
{
}

int32_t ClosingRecorder::closeView(const QString& layerName, const QString& viewName, bool post)
{
    closings.push_back({ layerName, viewName, post });
    return 0;
}

int32_t ClosingRecorder::openView(const QString& viewName, const QVariantMap& properties, bool post)
{
    openings.push_back({ viewName, properties, post });
    return 0;
}

int32_t ClosingRecorder::refreshView(const QString& viewName, bool post)
{
    refreshings.push_back({ viewName, post });
    return 0;
}

size_t ClosingRecorder::count(const char* layerName, const char* viewName, bool post) const
{
    size_t result = 0;
    // Each match adds true as 1; all three fields must agree.
    for (const Closing& closing : closings)
        result += closing.layerName == QLatin1String(layerName) && closing.viewName == QLatin1String(viewName)
            && closing.post == post;
    return result;
}
