// The overview's tiles show their module thumbnails as soon as the editor has started: what the
// screen shows over a tile is what the editor window draws there, with no box or dialog opened
// first to repaint the whole window.
#include "RunningEditor.h"
#include "UserInput.h"

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

QImage shownOver(ZephraClientGUI& gui, const QWidget& widget)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QRect place(placeOf(gui, &widget, QPoint(0, 0)), placeOf(gui, &widget, widget.rect().bottomRight()));
    return screen(gui)->grab().toImage().copy(place).convertToFormat(QImage::Format_RGB32);
}

QImage drawnAt(ZephraClientGUI& gui, const QWidget& widget)
{
    QWidget* window = gui.mainWindow()->editorWindow();
    const QRect place(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

int coloursIn(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

int pixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return apart;
}

TEST(TilesShowTheirThumbnails, AfterTheStartTheThumbnailsAtATilesTopShowWhatTheyDraw)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        Widget_ChBar* tile = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (tile = overviewTile(gui, 0)) != nullptr; }));
        // The input, EQ and gate thumbnails at the tile's top: the bar picture lay over them.
        QList<Widget_AbstractModuleThumb*> top;
        for (Widget_AbstractModuleThumb* thumb : tile->findChildren<Widget_AbstractModuleThumb*>())
            if (thumb->isVisible() && thumb->tag() != ModuleFader)
                top.append(thumb);
        std::sort(top.begin(), top.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        ASSERT_GE(top.size(), 3);
        for (Widget_AbstractModuleThumb* thumb : top.mid(0, 3)) {
            SCOPED_TRACE(thumb->metaObject()->className());
            const QImage drawn = drawnAt(gui, *thumb);
            ASSERT_GT(coloursIn(drawn), 1);
            // The separator rows at a thumbnail's foot are drawn by the bar as well: they may differ.
            EXPECT_TRUE(spinUntil([&] { return pixelsApart(shownOver(gui, *thumb), drawn) <= 2 * thumb->width(); }, 5000))
                << "the screen shows " << coloursIn(shownOver(gui, *thumb)) << " colours where the thumbnail draws "
                << coloursIn(drawn);
        }
    });
}

} // namespace
