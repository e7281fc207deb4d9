// The icon a user chooses for a channel is the one every plate shows: the overview tile, the strip
// under the fader and CH VIEW's plate, with nothing over it, show the figure the Ch Names list
// shows for it, and no two icons of the list look alike. Runs the whole editor offscreen and reads
// the pixels the plates paint and the screen shows.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "editor/ChNames/ChNamesIconTable.h"
#include "editor/ChNames/ZephraEditorChNamesComboBox.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/widget_EditorChNamePlate.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "klib/KVariant.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

using namespace ZEPHRA;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

// A figure reduced to where its strokes lie: the share of ink in each cell of a grid laid over
// the ink's bounding box, so that one figure drawn at another size compares alike.
constexpr int kGrid = 10;
using Figure = std::array<double, kGrid * kGrid>;

Figure figureOf(const QImage& image, const std::function<bool(int x, int y)>& inked)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(x, y))
                box |= QRect(x, y, 1, 1);
    Figure figure {};
    if (box.isEmpty())
        return figure;
    std::array<int, kGrid * kGrid> cells {};
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const int cell = (y - box.top()) * kGrid / box.height() * kGrid + (x - box.left()) * kGrid / box.width();
            ++cells[static_cast<size_t>(cell)];
            if (inked(x, y))
                figure[static_cast<size_t>(cell)] += 1.0;
        }
    }
    for (size_t i = 0; i < figure.size(); ++i)
        figure[i] = cells[i] != 0 ? figure[i] / cells[i] : 0.0;
    return figure;
}

// A picture's figure: its pixels drawn at least half opaque.
Figure pictureFigure(const QString& path)
{
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
    return figureOf(picture, [&picture](int x, int y) { return qAlpha(picture.pixel(x, y)) > 127; });
}

double distance(const Figure& a, const Figure& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

// The icon of the Ch Names list whose figure is nearest to `shown`; empty for no ink.
QString nearestListIcon(const Figure& shown)
{
    QString nearest;
    double best = std::numeric_limits<double>::max();
    for (int position = 0; position < ChNamesIconTable::count(); ++position) {
        const ChNamesIconTable::Icon& icon = ChNamesIconTable::at(position);
        if (QLatin1String(icon.value) == QLatin1String("Blank"))
            continue;
        const double d = distance(shown, pictureFigure(ChNamesIconTable::imagePath(position)));
        if (d < best) {
            best = d;
            nearest = QLatin1String(icon.value);
        }
    }
    return nearest;
}

// Every set of icon pictures draws each icon as the Ch Names list does, and the list's own
// pictures are told apart by their figures.
TEST(ChosenIconTest, EveryPictureSetDrawsEachIconAsTheListDoes)
{
    const char* const sets[] = { ":/Common/ChIcon/ch_icon_small_", ":/Common/ChIcon/ch_icon_normal_",
        ":/Common/ChIcon/ch_icon_large_", ":/Editor/ChStrip/ChPlate/ChIcons/chstrip_chicon_" };
    for (int position = 0; position < ChNamesIconTable::count(); ++position) {
        const ChNamesIconTable::Icon& icon = ChNamesIconTable::at(position);
        if (QLatin1String(icon.value) == QLatin1String("Blank"))
            continue;
        for (const char* set : sets) {
            const QString path = QLatin1String(set) + QLatin1String(icon.suffix);
            EXPECT_EQ(nearestListIcon(pictureFigure(path)).toStdString(), icon.value) << path.toStdString();
        }
    }
}

QString iconPath(int32_t number)
{
    return QStringLiteral("/Mixing/InputChannel:%1/Label:0/Icon:0").arg(number);
}

QString iconOf(ZephraClientGUI& gui, int32_t number)
{
    const KVariant value = gui.getParameterValue(iconPath(number));
    return value.getString() != nullptr ? QString::fromUtf8(value.getString()) : QString();
}

Widget_ChNamePlate* tilePlate(ZephraClientGUI& gui, const ZephraChInfo& channel)
{
    UIWidgets::ViewHolder* holder = gui.holder("View_Overview");
    QWidget* overview = holder != nullptr ? holder->instance() : nullptr;
    if (overview == nullptr)
        return nullptr;
    for (Widget_ChBar* bar : overview->findChildren<Widget_ChBar*>()) {
        if (bar->isVisible() && bar->namePlate() != nullptr && bar->namePlate()->chInfo() == channel)
            return bar->namePlate();
    }
    return nullptr;
}

Widget_EditorChNamePlate* faderPlate(const ZephraChInfo& channel)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* strip = qobject_cast<Widget_EditorChStrip*>(widget);
        if (strip != nullptr && strip->isVisible() && strip->channel() == channel)
            return strip->namePlate();
    }
    return nullptr;
}

// What a plate paints, over a cleared image: a plate is an opaque widget that leaves its rounded
// corners unpainted, which a grab leaves undefined.
QImage paintedBy(QWidget* plate)
{
    QImage image(plate->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    plate->render(&image);
    return image;
}

// The icon a plate shows: the figure of what it paints apart from what it paints with the blank icon
// (the icon in the plate's shade of the channel colour, lighter than a dark ground, darker than a
// light one), taking what is at least half as far apart as the icon's farthest pixel, matched
// against the Ch Names list.
QString shownIcon(QWidget* plate, const QImage& withBlank)
{
    if (plate == nullptr)
        return QStringLiteral("(no plate)");
    const QImage shot = paintedBy(plate);
    if (shot.size() != withBlank.size())
        return QStringLiteral("(plate resized)");
    const auto apart = [&](int x, int y) { return std::abs(qGray(shot.pixel(x, y)) - qGray(withBlank.pixel(x, y))); };
    int most = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            most = std::max(most, apart(x, y));
    if (most < 20)
        return QString();
    const Figure shown = figureOf(shot, [&](int x, int y) { return apart(x, y) > most / 2; });
    return nearestListIcon(shown);
}

// Opens the icon list of the channel's row in the Ch Names window and clicks the icon.
void chooseInChNames(ZephraClientGUI& gui, int32_t number, const char* value)
{
    gui.mainWindow()->onMenuChNames();
    ZephraEditorChNamesWnd* window = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ZephraEditorChNamesWnd*>(top); found != nullptr && found->isVisible())
                window = found;
        return window != nullptr;
    }));
    ZephraEditorChNamesTableView* table = window->inputPage()->mainTable();
    const QModelIndex cell = table->model()->index(number, 1);
    table->scrollTo(cell);
    // The first columns lie under the table's frozen part: the clicks go to what is there. A click
    // on the channel, one that makes the icon cell current and one on the current cell to open
    // its list.
    const auto click = [&](const QModelIndex& index) {
        const QPoint centre = table->viewport()->mapTo(window, table->visualRect(index).center());
        QWidget* target = window->childAt(centre);
        if (target != nullptr)
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, centre));
        return target != nullptr;
    };
    ASSERT_TRUE(click(table->model()->index(number, 0)));
    ASSERT_TRUE(click(cell));
    ASSERT_TRUE(click(cell));
    ZephraEditorChNamesComboBox* list = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        list = window->findChild<ZephraEditorChNamesComboBox*>();
        return list != nullptr && list->view()->isVisible();
    }));
    const int position = ChNamesIconTable::find(QLatin1String(value));
    ASSERT_GE(position, 0) << value;
    QAbstractItemView* rows = list->view();
    const QModelIndex row = rows->model()->index(position, 0);
    rows->scrollTo(row);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->visualRect(row).center());
    window->close();
}

TEST(ChosenIconTest, TheIconChosenInChNamesShowsOnTheTileAndTheFaderStrip)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        constexpr int32_t kNumber = 2;
        const ZephraChInfo channel(ZephraChInfo::kInput, kNumber);
        ASSERT_TRUE(spinUntil([&] { return tilePlate(gui, channel) != nullptr && faderPlate(channel) != nullptr; }));
        ASSERT_EQ(gui.setParameterValue(iconPath(kNumber), KVariant("Blank", 5)), 0);
        ASSERT_TRUE(spinUntil([&] { return iconOf(gui, kNumber) == QLatin1String("Blank"); }));
        EditorTest::settle(200);
        const QImage tileBlank = paintedBy(tilePlate(gui, channel));
        const QImage faderBlank = paintedBy(faderPlate(channel));

        for (const char* value : { "PC", "InstMic", "Kick" }) {
            SCOPED_TRACE(value);
            chooseInChNames(gui, kNumber, value);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(spinUntil([&] { return iconOf(gui, kNumber) == QLatin1String(value); }))
                << iconOf(gui, kNumber).toStdString();
            EXPECT_TRUE(spinUntil([&] { return shownIcon(tilePlate(gui, channel), tileBlank) == value; }))
                << "the tile shows " << shownIcon(tilePlate(gui, channel), tileBlank).toStdString();
            EXPECT_TRUE(spinUntil([&] { return shownIcon(faderPlate(channel), faderBlank) == value; }))
                << "the fader strip shows " << shownIcon(faderPlate(channel), faderBlank).toStdString();
        }
    });
}

// The pixels of the plate's icon (where it paints otherwise than with the blank icon) that the
// screen shows otherwise than the plate paints them: what lies over the icon.
int coveredIconPixels(ZephraClientGUI& gui, QWidget* plate, const QImage& withBlank)
{
    const QImage painted = paintedBy(plate);
    const QImage shown = EditorTest::onScreen(gui, *plate);
    if (painted.size() != withBlank.size() || shown.size() != painted.size())
        return -1;
    const auto apart = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24;
    };
    int covered = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (apart(painted.pixel(x, y), withBlank.pixel(x, y)) && apart(shown.pixel(x, y), painted.pixel(x, y)))
                ++covered;
    return covered;
}

// F2, the icon key and "Inst" on the attribute page as a user works them, then the page's Close:
// CH VIEW's plate shows the chosen icon, and nothing of the view lies over it.
TEST(ChosenIconTest, TheIconChosenOnTheAttributePageShowsUncoveredInChView)
{
    using EditorTest::click;
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(EditorTest::screenSettled(gui));
        ASSERT_TRUE(EditorTest::activate(*gui.mainWindow()));
        constexpr int32_t kNumber = 2;
        const ZephraChInfo channel(ZephraChInfo::kInput, kNumber);
        ASSERT_EQ(gui.setParameterValue(iconPath(kNumber), KVariant("Blank", 5)), 0);
        ASSERT_EQ(gui.setParameterValue(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), KVariant(channel.toId())), 0);
        ASSERT_TRUE(EditorTest::openMainScreen(gui, { "CHVIEW", "View_ChView", {} }));
        auto* chView = qobject_cast<UIWidgets::PAWidget*>(EditorTest::viewOf(gui, "View_ChView"));
        ASSERT_NE(chView, nullptr);
        auto* plate = qobject_cast<Widget_ChNamePlate*>(chView->findChildByTag(ChViewLayout::TagNamePlate, -1));
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(spinUntil([&] { return plate->isVisible() && plate->chInfo() == channel; }));
        EditorTest::settle(200);
        const QImage withBlank = paintedBy(plate);

        EditorTest::key(Qt::Key_F2);
        View_KeyboardChAttribute* page = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            page = qobject_cast<View_KeyboardChAttribute*>(EditorTest::viewOf(gui, "View_KeyboardChAttribute"));
            return page != nullptr && page->isVisible() && page->pageChannel() == channel
                && page->slideAnimation().state() == QAbstractAnimation::Stopped;
        }));
        auto* iconKey = page->findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_button_sel_icon"));
        ASSERT_NE(iconKey, nullptr);
        ASSERT_TRUE(spinUntil([&] { return iconKey->isVisible(); }));
        click(gui, iconKey);
        auto* inst = page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("InstMic"));
        ASSERT_NE(inst, nullptr);
        ASSERT_TRUE(spinUntil([&] { return inst->isVisible() && !page->iconTable()->isScrolling(); }));
        ASSERT_EQ(inst->text(), QStringLiteral("Inst"));
        click(gui, inst);
        ASSERT_TRUE(spinUntil([&] { return iconOf(gui, kNumber) == QLatin1String("InstMic"); }))
            << iconOf(gui, kNumber).toStdString();
        auto* close = page->findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"));
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(spinUntil([&] { return close->isVisible() && close->isClickable(); }));
        click(gui, close);
        ASSERT_TRUE(spinUntil([&] { return !page->isVisible() && chView->isVisible(); }));

        EXPECT_TRUE(spinUntil([&] { return shownIcon(plate, withBlank) == QLatin1String("InstMic"); }))
            << "the plate shows " << shownIcon(plate, withBlank).toStdString();
        EXPECT_TRUE(spinUntil([&] { return coveredIconPixels(gui, plate, withBlank) == 0; }))
            << coveredIconPixels(gui, plate, withBlank) << " pixels of the icon are covered";
    });
}

} // namespace
