/*
 * Hosts the fixed-layout editor inside a graphics scene, so that zooming is a matter of scaling
 * the view, and keeps the window's size limits, maximise button and zoom choices in step with the
 * screen it is on. Screen, zoom and move changes end in updateWindowLimits, which records the
 * sizes, sets new limits and posts resizeWindowDelay to apply the geometry. The resulting resize
 * and state events run layOutEditor, which turns window pixels back into unscaled editor pixels.
 * Limits depend on the zoom factor, so setZoom has to come before updateWindowLimits. Files handed
 * over, drops and the disconnect request are passed on to others.
 */
#include "editor/ZephraClientWindow.h"

#include "TMS/AbstractMessage.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraGUI/Common/view_ConfirmSaveLoad.h"
#include "core/ZephraApplication.h"
#include "editor/EditorProxyWidget.h"
#include "editor/LibraryDragHelper.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "ModelFramework/IModelData.h"
#include "klib/Report.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Indexed by the zoom number that the settings and the menu actions carry; zoomFits relies on
    // entry 0 being the smallest.
    constexpr float kZoomFactors[ZephraClientWindow::kZoomCount] = { 1.0f, 1.5f, 2.0f };
    constexpr int kDelayMs = 10;
    constexpr int kEditorWidth = ZephraEditorWindow::kEditorWidth;
    constexpr int kEditorHeight = ZephraEditorWindow::kEditorHeight;
    constexpr int kMaximumHeight = ZephraEditorWindow::kMaximumHeight;

    // An ordinary decorated window a window manager can move, maximise and close; never frameless.
    constexpr Qt::WindowFlags kDecorationHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint;

} // namespace

ZephraClientWindow::ZephraClientWindow(UIWidgets::IGUISystem* guiSystem)
    : QMainWindow(nullptr)
    , m_guiSystem(guiSystem)
{
    setAcceptDrops(true);
    resize(kEditorWidth, kEditorHeight);
    buildScene();
    setWindowFlags(((windowFlags() & ~Qt::WindowFullscreenButtonHint) & ~Qt::FramelessWindowHint) | kDecorationHints);
    buildMenus();
    watchScreens();
    connect(this, &ZephraClientWindow::eventData, this, &ZephraClientWindow::onFileOpenEvent);
    // Under a plain QApplication the cast gives null and no hand-over is connected.
    if (auto* application = qobject_cast<ZephraApplication*>(QCoreApplication::instance()))
        connect(application, &ZephraApplication::projectFileHandedOver, this,
            &ZephraClientWindow::onProjectFileHandedOver);
    // The console screen's Load asks what File > Load asks.
    View_ConfirmSaveLoad::setLoadQuestion([this](const QString& path) { return confirmModelOf(QFileInfo(path)); });
}

ZephraClientWindow::~ZephraClientWindow()
{
    // The question set in the constructor captures this window, so it must go before the window
    // does.
    View_ConfirmSaveLoad::setLoadQuestion(nullptr);
    for (ModelFramework::IModelData* item : m_preferenceItems) {
        if (item != nullptr) {
            item->removeObserver(this);
            item->release();
        }
    }
}

// Asked of the editor window each time: a window that could not be set up holds no areas.
UIWidgets::PABase* ZephraClientWindow::getEditorArea() const
{
    return m_editorWindow != nullptr ? m_editorWindow->editorArea() : nullptr;
}

UIWidgets::PABase* ZephraClientWindow::getConsoleScreenArea() const
{
    return m_editorWindow != nullptr ? m_editorWindow->consoleScreenArea() : nullptr;
}

// Answers kFailed at the first object that cannot be made. The members built after that point stay
// unset, which is why setZoom, layOutEditor and updateWindowLimits test their pointers first.
int32_t ZephraClientWindow::buildScene()
{
    m_editorWindow = new (std::nothrow) ZephraEditorWindow(kEditorWidth, kEditorHeight, m_guiSystem);
    if (m_editorWindow == nullptr) {
        K_DBGBRK();
        return kFailed;
    }
    m_editorWindow->setMinimumSize(kEditorWidth, kEditorHeight);

    m_scene = new (std::nothrow) QGraphicsScene(this);
    if (m_scene == nullptr) {
        K_DBGBRK();
        // Nothing owns the editor window yet at this point, so it is deleted here and the pointer
        // cleared for the later null tests.
        delete m_editorWindow;
        m_editorWindow = nullptr;
        return kFailed;
    }
    m_scene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The scene owns the editor window from here on.
    auto* proxy = new (std::nothrow) EditorProxyWidget();
    if (proxy != nullptr) {
        proxy->setWidget(m_editorWindow);
        m_scene->addItem(proxy);
    }
    m_view = new (std::nothrow) ZephraGraphicsView(this);
    if (proxy == nullptr || m_view == nullptr) {
        K_DBGBRK();
        return kFailed;
    }
    m_view->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    m_view->setScene(m_scene);
    m_view->setFrameShape(QFrame::NoFrame);
    // No scroll bars are needed: layOutEditor sizes the scene from the window, and a bar would
    // take room from the editor.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drops reach the window itself, wherever they land.
    m_view->setAcceptDrops(false);
    m_view->viewport()->setAcceptDrops(false);
    m_view->setAttribute(Qt::WA_AcceptTouchEvents);
    // A scroll area gets its touch input through the viewport, so the attribute is set there as
    // well as on the view.
    m_view->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_view->setProxyWidget(proxy);
    m_view->setRenderHint(QPainter::Antialiasing);
    setCentralWidget(m_view);
    return 0;
}

// What a desktop resize tells on Windows: a screen's work area changed, or screens came or went.
void ZephraClientWindow::watchScreens()
{
    for (QScreen* screen : QGuiApplication::screens()) {
        // The screen's index is looked up when the signal fires, not captured, because screens
        // coming and going shift the numbers.
        connect(screen, &QScreen::availableGeometryChanged, this,
            [this, screen] { onScreenChanged(QGuiApplication::screens().indexOf(screen)); }, Qt::UniqueConnection);
    }
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    connect(application, &QGuiApplication::screenAdded, this, &ZephraClientWindow::onScreenListChanged,
        Qt::UniqueConnection);
    connect(application, &QGuiApplication::screenRemoved, this, &ZephraClientWindow::onScreenListChanged,
        Qt::UniqueConnection);
}

// A screen that has just come has no connection yet, so the watching is renewed before the limits
// are worked out again.
void ZephraClientWindow::onScreenListChanged()
{
    watchScreens();
    updateWindowLimits(true);
}

bool ZephraClientWindow::hasController() const
{
    return controller() != nullptr;
}

// The "Ch Names" window taking the input leaves the menus usable but pauses the console's filter.
bool ZephraClientWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only listens: the event always goes on to the base class. The opposite call,
    // setMenuEnabled(true, false), is made in event() when this window is activated again.
    ZephraClientGUI* gui = controller();
    if (gui != nullptr && watched == m_chNamesWindow && event->type() == QEvent::WindowActivate)
        gui->setMenuEnabled(false, true);
    return QMainWindow::eventFilter(watched, event);
}

int32_t ZephraClientWindow::updateWindowTitle()
{
    // completeBaseName drops only the last suffix, so "Tour.v2.abc" shows as "Tour.v2". A path
    // that is empty or no longer names a file shows as "Untitled".
    QString file = m_currentFile.isFile() ? m_currentFile.completeBaseName() : QStringLiteral("Untitled");
    // Unsaved changes are marked whether the show has a file yet or not.
    if (m_showEdited)
        file += QLatin1Char('*');
    const QString model
        = QString::fromLatin1(ZephraProductInfo::getInstance().getMixerTypeName(ZephraProductInfo::kCurrentType));
    // One substitution of all three: a "%" in a file name stays as it is.
    setWindowTitle(QStringLiteral("%1 - %2 - %3").arg(file, model, QCoreApplication::applicationName()));
    return 0;
}

// Changes only the view's scale; the caller must run updateWindowLimits afterwards to fit the
// window to it. kFailed also means that the factor is already in force.
int32_t ZephraClientWindow::setZoom(int32_t index)
{
    if (index < 0 || index >= kZoomCount || m_view == nullptr)
        return kFailed;
    const float factor = kZoomFactors[index];
    if (factor == m_scale)
        return kFailed;
    // scale() multiplies the current transform, so it is reset first: going from 1.5 to 2.0 would
    // otherwise give 3.0.
    m_view->resetTransform();
    m_view->centerOn(0, 0);
    m_view->scale(factor, factor);
    m_scale = factor;
    return 0;
}

int ZephraClientWindow::menuBarHeight() const
{
    // A native menu bar lies outside the window and takes none of its height.
    return menuBar()->isNativeMenuBar() ? 0 : menuBar()->height();
}

QScreen* ZephraClientWindow::currentScreen() const
{
    const QWindow* handle = windowHandle();
    // Before the native window exists, the screen under the window's centre counts. A centre off
    // every screen falls back to the primary one, which can itself be null when there is no
    // screen.
    QScreen* screen = handle != nullptr ? handle->screen() : QGuiApplication::screenAt(geometry().center());
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect ZephraClientWindow::availableScreenArea() const
{
    // A valid injected area replaces the real one everywhere the window measures its screen;
    // injecting an invalid QRect returns to the real screen.
    if (m_injectedScreenArea.isValid())
        return m_injectedScreenArea;
    const QScreen* screen = currentScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void ZephraClientWindow::injectScreenArea(const QRect& area)
{
    m_injectedScreenArea = area;
}

int ZephraClientWindow::screenNumber() const
{
    const int number = QGuiApplication::screens().indexOf(currentScreen());
    // Never negative, so moveEvent can take a negative m_screenNumber to mean that no limits have
    // been set yet.
    return number >= 0 ? number : 0;
}

// Measures against the window's current minimum size, which updateWindowLimits derives from the
// zoom. After a zoom change the answer is right only once the new minimum is set.
bool ZephraClientWindow::fitsScreen() const
{
    const QRect area = availableScreenArea();
    return area.width() >= minimumWidth() && area.height() >= minimumHeight();
}

bool ZephraClientWindow::zoomFits(int32_t index) const
{
    // The smallest zoom is always allowed, even on a screen too small for it; this also ends the
    // loop in fittingZoom.
    if (index == 0)
        return true;
    if (index < 0 || index >= kZoomCount)
        return false;
    const float factor = kZoomFactors[index];
    // The frame is known once the window is shown; before that the client area alone counts.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const QRect area = availableScreenArea();
    // The zoom scales the editor but not the menu bar or the frame: at 1.5 with a frame 16 wide,
    // the screen must offer 1.5 times kEditorWidth plus 16.
    return area.width() >= static_cast<int>(factor * kEditorWidth) + frame.width()
        && area.height() >= static_cast<int>(factor * kEditorHeight + menuBarHeight()) + frame.height();
}

int32_t ZephraClientWindow::fittingZoom(int32_t index) const
{
    // A stored index may be out of range: -3 becomes 0, and one too large becomes the last. From
    // there it steps down until a zoom fits.
    int32_t fitting = std::min(std::max(index, 0), kZoomCount - 1);
    while (!zoomFits(fitting))
        --fitting;
    return fitting;
}

void ZephraClientWindow::updateZoomChoices()
{
    if (m_zoomMenu == nullptr)
        return;
    for (QAction* action : m_zoomMenu->actions()) {
        const int32_t index = action->data().toInt();
        action->setEnabled(zoomFits(index));
        // Comparing floats exactly works here because setZoom copies its factor from this same
        // table.
        action->setChecked(index >= 0 && index < kZoomCount && kZoomFactors[index] == m_scale);
    }
}

int32_t ZephraClientWindow::updateWindowLimits(bool updateMaximizeButton)
{
    if (m_editorWindow == nullptr)
        return kFailed;
    // Saved before anything below changes: leaving the maximised state and setting limits can
    // resize the window, and with it the editor, while resizeWindowDelay needs the sizes from
    // before.
    m_savedEditorSize = m_editorWindow->size();
    m_savedNormalGeometry = normalGeometry();
    if (isMaximized())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    // moveEvent compares against these two to notice another screen or a changed work area;
    // recording them here keeps later moves from starting the work again.
    m_screenNumber = screenNumber();
    m_screenArea = availableScreenArea();

    const int bar = menuBarHeight();
    const int minimumWidth = static_cast<int>(m_scale * kEditorWidth);
    const int minimumHeight = static_cast<int>(m_scale * kEditorHeight + bar);
    int maximumWidth = m_screenArea.width();
    int maximumHeight = static_cast<int>(m_scale * kMaximumHeight + bar);
    // With a screen narrower than the zoomed editor, both limits become the minimum, which pins
    // the window to one size instead of giving a maximum below the minimum.
    if (maximumWidth < minimumWidth) {
        maximumWidth = minimumWidth;
        maximumHeight = minimumHeight;
    }
    setMinimumSize(minimumWidth, minimumHeight);
    setMaximumSize(maximumWidth, maximumHeight);

    // These limits are in the editor's own unscaled pixels, since the view applies the zoom; hence
    // no m_scale here.
    const QSize editorMaximum = m_screenArea.width() >= kEditorWidth ? QSize(m_screenArea.width(), kMaximumHeight)
                                                                      : QSize(kEditorWidth, kEditorHeight);
    m_editorWindow->setMaximumSize(editorMaximum);
    m_editorWindow->centralPAWidget().setMaximumSize(editorMaximum);

    // Runs from the event loop after this method has returned, so the geometry is applied with the
    // new limits and maximise button already in place.
    QTimer::singleShot(kDelayMs, this, &ZephraClientWindow::resizeWindowDelay);
    if (updateMaximizeButton)
        setMaximizeButtonShown(fitsScreen());
    updateZoomChoices();
    return 0;
}

void ZephraClientWindow::setMaximizeButtonShown(bool shown)
{
    const Qt::WindowFlags flags = windowFlags();
    const Qt::WindowFlags wanted
        = shown ? flags | Qt::WindowMaximizeButtonHint : flags & ~Qt::WindowMaximizeButtonHint;
    // Leaving early when nothing changes spares a shown window being hidden and shown again.
    if (wanted == flags)
        return;
    const bool visible = isVisible();
    setWindowFlags(wanted);
    // Changing the flags hides a shown window.
    if (visible)
        show();
}

void ZephraClientWindow::resizeWindowDelay()
{
    const bool fits = fitsScreen();
    const QRect area = availableScreenArea();
    const ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    const int bar = menuBarHeight();
    if (settings.maximize) {
        QRect rect = m_savedNormalGeometry;
        // The normal geometry is in window pixels at the old zoom, so it grows by the ratio of the
        // two: from 1.0 to 1.5, a width of 1200 becomes 1800.
        const float ratio = m_scale / m_previousScale;
        rect.setWidth(static_cast<int>(rect.width() * ratio));
        rect.setHeight(static_cast<int>(rect.height() * ratio));
        setGeometry(rect);
        if (!fits)
            move(area.topLeft());
    } else {
        QRect rect = geometry();
        // The saved editor size is unscaled, so the whole factor applies and the bar is added
        // after: 1000 by 600 at 1.5 with a bar of 20 asks for 1500 by 920.
        rect.setWidth(static_cast<int>(m_scale * m_savedEditorSize.width()));
        rect.setHeight(static_cast<int>(m_scale * m_savedEditorSize.height() + bar));
        setGeometry(rect);
        // Moved only when it lies wholly outside the work area; any overlap leaves it where the
        // user put it.
        if (!rect.intersects(area))
            move(area.topLeft());
    }
    // Taken over only after the ratio was used; a further pass at the same zoom then has ratio 1
    // and does not grow the window again.
    m_previousScale = m_scale;
    // Maximising waits for another turn of the event loop, after the normal geometry was set. It
    // is skipped where the editor does not fit, as changeEvent would undo it.
    if (settings.maximize && fits)
        QTimer::singleShot(kDelayMs, this, &ZephraClientWindow::showWindowMaximizedDelay);
}

void ZephraClientWindow::showWindowMaximizedDelay()
{
    showMaximized();
}

// Only asks for the state; changeEvent writes the setting once the state has changed. Unchecking
// has no effect on a screen that the window does not fit.
void ZephraClientWindow::onMenuWindowSizeMax(bool isChecked)
{
    if (isChecked) {
        if (!isMaximized())
            setWindowState(windowState() | Qt::WindowMaximized);
    } else if (fitsScreen()) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
    activateWindow();
}

void ZephraClientWindow::onScreenChanged(int screen)
{
    // Changes on other screens do not matter here. A screen already gone has index -1, which never
    // equals screenNumber().
    if (screen == screenNumber())
        updateWindowLimits(true);
}

void ZephraClientWindow::onWindowScreenChanged(QScreen*)
{
    // Only the button is looked at here; the limits for the new screen follow from moveEvent.
    setMaximizeButtonShown(fitsScreen());
}

void ZephraClientWindow::onProjectFileHandedOver(QString projectFilePath)
{
    // Sent on as eventData, which the constructor ties to onFileOpenEvent, so a handed-over
    // project takes the same way as any other file-open event.
    if (!projectFilePath.isEmpty())
        emit eventData(projectFilePath);
}

void ZephraClientWindow::storeWindowGeometry(ZephraEditorSetting& settings)
{
    const double scale = m_scale;
    QPoint position;
    QSize size;
    if (isMaximized()) {
        // normalGeometry leaves out the frame while pos() includes it, so the frame is taken off.
        // Half the extra width is one side, and the bottom is taken to be as thick: a frame adding
        // 16 by 39 gives 8 left and 31 on top.
        const QSize border = frameSize() - this->size();
        const int bx = border.width() / 2;
        const int by = border.height() - bx;
        const QRect normal = normalGeometry();
        position = normal.topLeft() - QPoint(bx, by);
        size = normal.size();
    } else {
        position = pos();
        size = this->size();
    }
    // Stored without the zoom: 1800 by 1200 at 1.5 is kept as 1200 by 800, and
    // restoreWindowGeometry applies the size before it sets the zoom.
    settings.size = QSize(qRound(size.width() / scale), qRound(size.height() / scale));
    settings.position = position;
}

void ZephraClientWindow::restoreWindowGeometry()
{
    const ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    resize(settings.size);
    // A zoom stored on a larger screen would put part of the editor out of reach.
    setZoom(fittingZoom(settings.scale));
    updateWindowLimits(true);
}

bool ZephraClientWindow::closeWithoutPrompt()
{
    // Set first, because close() delivers the close event before it returns.
    m_exitConfirmed = true;
    return close();
}

void ZephraClientWindow::emitLibraryListChanged()
{
    emit libraryListChanged();
}

void ZephraClientWindow::emitSceneListChanged()
{
    emit sceneListChanged();
}

bool ZephraClientWindow::event(QEvent* event)
{
    // The native window exists (again): follow the screen it is on.
    if (event->type() == QEvent::WinIdChange && windowHandle() != nullptr)
        connect(windowHandle(), &QWindow::screenChanged, this, &ZephraClientWindow::onWindowScreenChanged,
            Qt::UniqueConnection);
    ZephraClientGUI* gui = controller();
    // Without a controller there are no menus to switch, and the base class alone handles the
    // event.
    if (gui == nullptr)
        return QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        gui->setMenuEnabled(true, false);
    else if (event->type() == QEvent::NonClientAreaMouseButtonRelease)
        setMaximizeButtonShown(fitsScreen());
    return QMainWindow::event(event);
}

void ZephraClientWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // source() is the widget that began the drag within this application, so a drag started by
    // this window is refused; dropEvent makes the same test.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    LibraryDragHelper::getInstance().dragEnterEvent(event);
}

void ZephraClientWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    LibraryDragHelper::getInstance().dragLeaveEvent(event);
}

void ZephraClientWindow::dropEvent(QDropEvent* event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    // A drag from another application leaves that one in front, so this window comes forward
    // before the drop is handled.
    activateWindow();
    raise();
    LibraryDragHelper::getInstance().dropEvent(event);
}

void ZephraClientWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void ZephraClientWindow::moveEvent(QMoveEvent*)
{
    if (m_screenNumber < 0)
        return;
    if (screenNumber() != m_screenNumber || availableScreenArea() != m_screenArea)
        updateWindowLimits(false);
}

void ZephraClientWindow::resizeEvent(QResizeEvent* event)
{
    const QSize old = event->oldSize();
    layOutEditor(QSize(old.width(), old.height() - menuBarHeight()), event->size());
}

// Maximised, the editor keeps its own size centred in the window: stretched over a whole screen
// its panels would stand apart with black gaps between them.
void ZephraClientWindow::layOutEditor(const QSize& oldSize, const QSize& windowSize)
{
    const int bar = menuBarHeight();
    // Sizes below the minimum can pass by while limits and zoom are changing; the last layout is
    // kept until a usable size arrives.
    if (windowSize.width() < minimumWidth() || windowSize.height() < minimumHeight() - bar)
        return;
    const bool centred = isMaximized();
    // The reverse of the sum in resizeWindowDelay: 1500 by 920 at 1.5 with a bar of 20 gives an
    // editor of 1000 by 600.
    const int width = centred ? kEditorWidth : static_cast<int>(windowSize.width() / m_scale);
    const int height = centred ? kEditorHeight : static_cast<int>((windowSize.height() - bar) / m_scale);
    if (m_scene != nullptr)
        m_scene->setSceneRect(0, 0, width, height);
    if (m_editorWindow != nullptr)
        m_editorWindow->resize(width, height);
    if (UIWidgets::PABase* editorArea = getEditorArea())
        editorArea->resize(width, height);
    if (UIWidgets::PABase* consoleScreenArea = getConsoleScreenArea())
        consoleScreenArea->move(ZephraEditorWindow::consoleScreenX(width), 0);
    // Sent last, so that receivers find the scene, the editor and both areas already at their new
    // places.
    emit resized(oldSize, QSize(width, height));
}

void ZephraClientWindow::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A window manager may maximise without asking the maximise button: undo what does not fit.
    if (isMaximized() && !fitsScreen())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    // Recorded after the undo above, so a maximise that did not fit is not kept as the user's
    // setting.
    ZephraEditorSetting::getInstance().maximize = isMaximized();
    // The size may have come before the state: lay the editor out for the state in force.
    if (m_editorWindow != nullptr)
        layOutEditor(m_editorWindow->size(), size());
}

void ZephraClientWindow::sendDisconnect()
{
    // The link runs on the "Sync" thread's own task, so the request goes there as a message by
    // name instead of a direct call.
    DeviceControlMessages::command("Disconnect").sendWithWaitingTo(ZephraClientSystemThread::kSyncName);
}

} // namespace ZEPHRA
