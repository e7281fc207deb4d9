// The strips' meters repaint only the rows whose picture changed, the tool bar's meter key only the
// meters that changed: the screen then shows, over the strips' faders and the key, what a whole
// repaint of the editor window shows, also after a fader was dragged and its knob lies over the
// meters' changing rows. Only at 100 %: scaled, a repaint of part of the window differs from a
// whole one in single pixels at its edges, with whole meters repainted as well.
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Main/view_ToolBar.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QGraphicsProxyWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <vector>

using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::Widget_EditorChStripMeter;
using ZEPHRA::Widget_EditorChStripSlider;

namespace {

std::vector<Widget_EditorChStripSlider*> shownFaders(QWidget& editorWindow)
{
    std::vector<Widget_EditorChStripSlider*> shown;
    for (Widget_EditorChStripSlider* fader : editorWindow.findChildren<Widget_EditorChStripSlider*>()) {
        if (fader->isVisible() && !fader->visibleRegion().isEmpty())
            shown.push_back(fader);
    }
    return shown;
}

std::vector<Widget_EditorChStripMeter*> shownMeters(const std::vector<Widget_EditorChStripSlider*>& faders)
{
    std::vector<Widget_EditorChStripMeter*> meters;
    for (Widget_EditorChStripSlider* fader : faders) {
        for (int i = 0; i < 3; ++i) {
            if (fader->meter(i) != nullptr && fader->meter(i)->isShown())
                meters.push_back(fader->meter(i));
        }
    }
    return meters;
}

// Every shown meter of the strips at one level.
void setLevels(const std::vector<Widget_EditorChStripMeter*>& meters, uint8_t level)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    pool.resetLevels();
    for (Widget_EditorChStripMeter* meter : meters) {
        ASSERT_EQ(pool.setMeterValue(static_cast<uint32_t>(meter->accessor().blockIndex()),
                      static_cast<uint32_t>(meter->accessor().position()), level, false),
            0);
    }
}

QImage picture(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

class Screen {
public:
    explicit Screen(ZEPHRA::ZephraClientWindow& window)
        : m_window(window)
        , m_view(*window.graphicsView())
        , m_proxy(*window.getEditorArea()->window()->graphicsProxyWidget())
    {
    }

    // Whether the screen shows, over the widgets' visible parts, what a whole repaint of the editor
    // window draws (the item's picture at the view's scale, as the view draws it).
    template <typename Widget>
    bool showsWholeRepaint(const std::vector<Widget*>& widgets, QString& where) const
    {
        int compared = 0;
        const QTransform toDevice = m_proxy.sceneTransform() * m_view.viewportTransform();
        const QRect item = toDevice.mapRect(m_proxy.boundingRect()).toAlignedRect();
        QImage whole(item.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            painter.setRenderHints(m_view.renderHints());
            painter.setWorldTransform(toDevice * QTransform::fromTranslate(-item.x(), -item.y()));
            QStyleOptionGraphicsItem option;
            option.exposedRect = m_proxy.boundingRect();
            m_proxy.paint(&painter, &option, nullptr);
        }
        QWidget* editorWindow = m_proxy.widget();
        const QPoint viewportInWindow = m_view.viewport()->mapTo(&m_window, QPoint(0, 0));
        for (const QWidget* widget : widgets) {
            const QPoint inEditor = widget->mapTo(editorWindow, QPoint(0, 0));
            for (const QRect& part : widget->visibleRegion()) {
                // Pixels the widget covers only in part blend with its neighbours: only whole ones count.
                const QRect device = toDevice.mapRect(QRectF(part.translated(inEditor))).toRect().adjusted(1, 1, -1, -1)
                    & m_view.viewport()->rect();
                if (device.isEmpty())
                    continue;
                const QImage shown = QGuiApplication::primaryScreen()
                                         ->grabWindow(m_window.winId(), device.x() + viewportInWindow.x(),
                                             device.y() + viewportInWindow.y(), device.width(), device.height())
                                         .toImage()
                                         .convertToFormat(QImage::Format_RGB32);
                const QImage drawn = whole.copy(device.translated(-item.topLeft())).convertToFormat(QImage::Format_RGB32);
                if (shown.size() != drawn.size())
                    return false;
                compared += shown.width() * shown.height();
                for (int y = 0; y < shown.height(); ++y) {
                    for (int x = 0; x < shown.width(); ++x) {
                        if (shown.pixel(x, y) != drawn.pixel(x, y)) {
                            where = QStringLiteral("%1 %2 at %3,%4")
                                        .arg(widget->objectName(), QString::number(quintptr(widget), 16))
                                        .arg(x)
                                        .arg(y);
                            return false;
                        }
                    }
                }
            }
        }
        where = QStringLiteral("nothing of them on screen");
        return compared > 0;
    }

    // Scrolls the view, as its scroll bars do, until the fader is on screen.
    void show(const QWidget& fader) const
    {
        const QPoint inEditor = fader.mapTo(m_proxy.widget(), QPoint(0, 0));
        m_view.ensureVisible(m_proxy.mapRectToScene(QRectF(QRect(inEditor, fader.size()))));
    }

private:
    ZEPHRA::ZephraClientWindow& m_window;
    ZEPHRA::ZephraGraphicsView& m_view;
    QGraphicsProxyWidget& m_proxy;
};

TEST(StripMetersTest, TheScreenShowsWhatAWholeRepaintShows)
{
    withRunningEditor([](ZEPHRA::ZephraClientGUI& gui) {
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        // Refused only for the zoom in force.
        window.setZoom(0);
        ASSERT_EQ(window.scale(), 1.0F);
        const Screen screen(window);
        const std::vector<Widget_EditorChStripSlider*> faders = shownFaders(*window.getEditorArea()->window());
        const std::vector<Widget_EditorChStripMeter*> meters = shownMeters(faders);
        ASSERT_FALSE(meters.empty());
        screen.show(*faders.front());
        const auto settled = [&meters] {
            for (Widget_EditorChStripMeter* meter : meters) {
                if (meter->needsRepaint())
                    return false;
            }
            return true;
        };
        // Rising, a step of a few rows, falling, the OVER mark on and off, falling to nothing lit.
        const auto passLevels = [&] {
            for (const uint8_t level : { 120, 121, 90, 127, 126, 50 }) {
                SCOPED_TRACE(int(level));
                setLevels(meters, level);
                QString where;
                EXPECT_TRUE(spinUntil([&] { return settled() && screen.showsWholeRepaint(faders, where); }))
                    << where.toStdString();
            }
        };
        passLevels();
        // The knob from the bottom up into the rows the levels above change (rows 39..120).
        Widget_EditorChStripSlider& fader = *faders.front();
        const int from = fader.position();
        EditorTest::PointerDrag drag(gui, &fader, QPoint(24, fader.height() - 9 - from));
        // The fader follows the pointer's travel from the press, whichever moves it takes.
        EXPECT_TRUE(spinUntil([&] {
            drag.moveBy(QPoint(0, -2));
            return fader.position() >= from + 60;
        }));
        drag.release();
        SCOPED_TRACE("after a drag");
        passLevels();
        // A whole repaint draws the knob where a fader built afresh on the strip, which has read
        // nothing yet, draws it.
        Widget_EditorChStripSlider fresh(fader.parentWidget(), fader.channel(), 0);
        fresh.setEnabled(fader.isEnabled());
        fresh.setGeometry(fader.geometry());
        QResizeEvent resized(fresh.size(), QSize());
        QApplication::sendEvent(&fresh, &resized);
        fresh.invalidateCache();
        EXPECT_TRUE(picture(fader) == picture(fresh));
    });
}

// The tool bar's meter key repaints only the meters whose picture changed: the screen shows there
// what a whole repaint shows, also where meters of two groups overlap and beside meters that stayed.
TEST(ToolBarMetersTest, TheMeterKeyShowsWhatAWholeRepaintShows)
{
    withRunningEditor([](ZEPHRA::ZephraClientGUI& gui) {
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        window.setZoom(0);
        ASSERT_EQ(window.scale(), 1.0F);
        const Screen screen(window);
        UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_ToolBar"));
        ASSERT_NE(holder, nullptr);
        auto* toolBar = qobject_cast<ZEPHRA::View_ToolBar*>(holder->instance());
        ASSERT_NE(toolBar, nullptr);
        const std::vector<QWidget*> key { toolBar->findChild<UIWidgets::PAButton*>(QStringLiteral("Meter")) };
        ASSERT_NE(key.front(), nullptr);
        screen.show(*key.front());
        ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
        pool.resetLevels();
        // Each step moves every other meter (alternating by group and by eight, so that of two
        // meters of different groups side by side or on the same place one moves), the others stay:
        // up, the over lamp on and off, down to dark.
        const uint8_t levels[] = { 110, 127, 126, 90, 0, 120 };
        for (size_t step = 0; step < sizeof levels; ++step) {
            SCOPED_TRACE(int(levels[step]));
            for (int32_t group = 0; group < ZEPHRA::ToolBarLayout::kMeterGroupCount; ++group) {
                const size_t count = toolBar->meterPositions(group).size();
                for (size_t i = 0; i < count; ++i) {
                    if ((i + i / 8 + static_cast<size_t>(group) + step) % 2 == 0)
                        pool.setMeterValue(static_cast<uint32_t>(toolBar->meterBlock(group)),
                            static_cast<uint32_t>(i), levels[step], false);
                }
            }
            QString where;
            EXPECT_TRUE(spinUntil([&] { return screen.showsWholeRepaint(key, where); })) << where.toStdString();
        }
        pool.resetLevels();
    });
}

} // namespace
