// A channel's colour shows on its name plates: the overview tile, the editor strip under the fader
// and CH VIEW, whether the colour was set in the Ch Names window, by a scene recall or by loading a
// project; and every plate size draws its strip in the channel's colour for every channel kind.
// Runs the whole editor offscreen on the shipped model and reads the pixels the plates paint.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/widget_EditorChNamePlate.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

// Where a plate draws its colour strip, and the strip picture of a colour.
struct Strip {
    // Top left corner of the strip in the plate's coordinates. The sampled pixel lies half a
    // picture further in: a 40 by 6 picture at { 3, 29 } is read at (23, 32).
    QPoint at;
    // Resource path up to the lower-case colour name; "SkyBlue" ends it in "skyblue". The path has
    // no file extension, so Qt tries those of the image formats it supports.
    const char* imagePrefix;
};

const Strip kTileStrip { { 0, 78 }, ":/Common/ChNamePlate/cnp_withpan_color_" };
const Strip kChViewStrip { { 0, 66 }, ":/Common/ChNamePlate/cnp_normal_color_" };
const Strip kFaderStrip { { 3, 29 }, ":/Editor/ChStrip/ChPlate/ChColor/chstrip_chcolor_" };

// The colour the strip picture of `colour` has in its middle.
QColor stripColour(const Strip& strip, const QString& colour)
{
    const QImage picture(QLatin1String(strip.imagePrefix) + colour.toLower());
    // An invalid colour stands for a picture that did not load; showsColour tests for it and
    // reports the missing picture instead of comparing pixels.
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// The colour `plate` shows in the middle of its strip, as it paints now.
QColor shownColour(QWidget& plate, const Strip& strip, const QString& colour)
{
    // Loaded only for its size, which gives the middle of the strip. showsColour has already made
    // sure that the picture exists; a null one would move the sample to the strip's corner.
    const QImage picture(QLatin1String(strip.imagePrefix) + colour.toLower());
    // grab() renders the widget afresh on each call, so polling sees a repaint as soon as the
    // plate would draw the new colour.
    const QImage shot = plate.grab().toImage();
    return shot.pixelColor(strip.at + QPoint(picture.width() / 2, picture.height() / 2));
}

// The plate shows the colour's strip, and no other colour's.
::testing::AssertionResult showsColour(QWidget* plate, const Strip& strip, const QString& colour)
{
    // A missing plate is a failed result and not a crash, so a lookup that may return null can be
    // passed straight in while polling.
    if (plate == nullptr)
        return ::testing::AssertionFailure() << "no plate";
    const QColor wanted = stripColour(strip, colour);
    if (!wanted.isValid())
        return ::testing::AssertionFailure() << "no strip picture for " << colour.toStdString();
    const QColor shown = shownColour(*plate, strip, colour);
    // rgb() leaves out alpha, so only the red, green and blue parts have to agree, and they must
    // agree exactly.
    if (shown.rgb() == wanted.rgb())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << plate->metaObject()->className() << " shows " << shown.name().toStdString()
                                         << " where " << colour.toStdString() << " is " << wanted.name().toStdString();
}

QString colourPath(int32_t number)
{
    return QStringLiteral("/Mixing/InputChannel:%1/Label:0/Color:0").arg(number);
}

KVariant text(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    // The length is in UTF-8 bytes, without the terminating zero.
    return KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size()));
}

void writeColour(ZephraClientGUI& gui, int32_t number, const char* colour)
{
    ASSERT_EQ(gui.setParameterValue(colourPath(number), text(QLatin1String(colour))), 0);
}

QString colourOf(ZephraClientGUI& gui, int32_t number)
{
    const KVariant value = gui.getParameterValue(colourPath(number));
    // A value without a string becomes an empty QString. That equals no colour in kSettings, so a
    // caller that polls keeps waiting.
    return value.getString() != nullptr ? QString::fromUtf8(value.getString()) : QString();
}

Widget_ChBar* overviewTile(ZephraClientGUI& gui, const ZephraChInfo& channel)
{
    UIWidgets::ViewHolder* holder = gui.holder("View_Overview");
    QWidget* overview = holder != nullptr ? holder->instance() : nullptr;
    if (overview == nullptr)
        return nullptr;
    for (Widget_ChBar* bar : overview->findChildren<Widget_ChBar*>()) {
        // Hidden bars are passed over, since the test needs the tile that is on screen for this
        // channel.
        if (bar->isVisible() && bar->namePlate() != nullptr && bar->namePlate()->chInfo() == channel)
            return bar;
    }
    return nullptr;
}

// Searches all widgets of the application because the strip is known only by its type and channel.
// Returns null until a visible strip for the channel exists, so it can be polled.
Widget_EditorChNamePlate* faderPlate(const ZephraChInfo& channel)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* strip = qobject_cast<Widget_EditorChStrip*>(widget);
        if (strip != nullptr && strip->isVisible() && strip->channel() == channel)
            return strip->namePlate();
    }
    return nullptr;
}

// Opens CH VIEW on the tile's channel, as the tile's name plate does; its plate.
Widget_ChNamePlate* openChView(ZephraClientGUI& gui, Widget_ChBar& tile)
{
    const ZephraChInfo channel = tile.namePlate()->chInfo();
    // A nonzero result means the view was not opened. After a zero the layer is still polled,
    // because the view's widgets are looked up only once below.
    if (gui.doOpenView(QStringLiteral("View_ChView"), { { QStringLiteral("_SelectedChannel"), channel.toId() } }) != 0
        || !spinUntil([&] { return gui.layer("LayerChView").currentView() == "View_ChView"; }))
        return nullptr;
    UIWidgets::ViewHolder* holder = gui.holder("View_ChView");
    QWidget* view = holder != nullptr ? holder->instance() : nullptr;
    if (view == nullptr)
        return nullptr;
    for (Widget_ChNamePlate* plate : view->findChildren<Widget_ChNamePlate*>()) {
        // Picks the plate by channel, so a plate in the view that belongs to another channel is
        // not mistaken for the one under test.
        if (plate->chInfo() == channel)
            return plate;
    }
    return nullptr;
}

// ---- how the colour is set -------------------------------------------------------------------------

struct ColourSetting {
    const char* name;
    // The value the colour parameter must hold in the end, compared with case. Only the picture
    // lookup puts it in lower case.
    const char* colour;
    // May return before the colour has arrived, since the test polls for it afterwards.
    std::function<void(ZephraClientGUI&, int32_t number)> set;
};

// GoogleTest finds this overload through the type's namespace and prints the setting's name
// instead of its raw bytes.
void PrintTo(const ColourSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

// A click on the colour's column in the input table of the Ch Names window.
void pickInChNames(ZephraClientGUI& gui, int32_t number, int colourColumn)
{
    gui.mainWindow()->onMenuChNames();
    ZephraEditorChNamesWnd* window = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // The window is looked up by type among the visible top-level windows; the pointer stays
        // null, and the polling goes on, until one is found.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ZephraEditorChNamesWnd*>(top); found != nullptr && found->isVisible())
                window = found;
        return window != nullptr;
    }));
    ZephraEditorChNamesTableView* table = window->inputPage()->mainTable();
    // The row is the 0-based channel number, so channel 1 is the second row.
    const QModelIndex cell = table->model()->index(number, colourColumn);
    // visualRect gives viewport coordinates, so the cell has to be scrolled into view first or the
    // click could land outside the viewport.
    table->scrollTo(cell);
    // The click goes to the viewport, the child widget that receives an item view's mouse events,
    // and not to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    window->close();
}

ZephraSceneList* sceneBank()
{
    return ZephraSceneListFacade().getSceneList(0);
}

void storeScene(const char* number)
{
    ZephraSceneList* bank = sceneBank();
    ASSERT_NE(bank, nullptr);
    // A negative result is a failure. The scene's number is also the key by which it is looked up
    // later.
    ASSERT_GE(bank->store(number, number, "", "", 0, 0), 0);
    // Waits for a valid handle because the recall addresses the scene by the handle of this key.
    ASSERT_TRUE(spinUntil([&] { return bank->getHandleByKey(number).isValid(); }));
}

// The scene and project entries overwrite the stored colour before bringing it back, so the
// expected colour cannot be left over from the first write.
const ColourSetting kSettings[] = {
    { "Ch Names window", "Purple",
        [](ZephraClientGUI& gui, int32_t number) {
            // The first colour column, "Purple".
            pickInChNames(gui, number, 3);
        } },
    { "scene recall", "Green",
        [](ZephraClientGUI& gui, int32_t number) {
            writeColour(gui, number, "Green");
            storeScene("A01");
            writeColour(gui, number, "Red");
            // Gives the Red write time to take effect before the recall. The channel goes from
            // Green, which is stored in A01, to Red and back to Green.
            EditorTest::settle(200);
            ASSERT_GE(sceneBank()->recall(sceneBank()->getHandleByKey("A01"), 0), 0);
        } },
    { "project load", "SkyBlue",
        [](ZephraClientGUI& gui, int32_t number) {
            writeColour(gui, number, "SkyBlue");
            const QString show = QDir::current().filePath("Colours.tz8f");
            // The path has to be queued before the menu handler runs, so that it is there when the
            // save dialog is asked for one.
            DialogScript::savePaths.push_back(show);
            gui.mainWindow()->onMenuFileSaveAs();
            ASSERT_TRUE(spinUntil([&] { return QFileInfo(show).isFile(); }));
            // The file can exist before its contents are fully written, so seeing it is not enough
            // to go on.
            EditorTest::settle(300);
            // Differs from the saved SkyBlue, so that only loading the file can bring SkyBlue
            // back. It also leaves a change that is not in the file.
            writeColour(gui, number, "Yellow");
            EditorTest::settle(200);
            // Answers the question about saving first, so Yellow is dropped and does not overwrite
            // the file that is about to be loaded.
            DialogScript::answers.push_back(EditorDialogs::SaveFirstAnswer::DontSave);
            DialogScript::openPaths.push_back(show);
            gui.mainWindow()->onMenuFileLoad();
        } },
};

class ChannelColoursTest : public ::testing::TestWithParam<ColourSetting> { };

// Finds the tile and the fader strip before the colour changes, so both have to follow the change
// while on screen. CH VIEW is opened only afterwards and has to start with the new colour.
TEST_P(ChannelColoursTest, TheTileTheFaderStripAndChViewShowTheColourAtOnce)
{
    const ColourSetting& setting = GetParam();
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        constexpr int32_t kNumber = 1;
        const ZephraChInfo channel(ZephraChInfo::kInput, kNumber);
        Widget_ChBar* tile = nullptr;
        Widget_EditorChNamePlate* fader = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            tile = overviewTile(gui, channel);
            fader = faderPlate(channel);
            return tile != nullptr && fader != nullptr;
        }));
        setting.set(gui, kNumber);
        // A failed ASSERT inside the setting returns only from its own function, so the test has
        // to stop here itself.
        if (HasFatalFailure())
            return;
        const QString colour = QLatin1String(setting.colour);
        // Checks the parameter before the plates, so a colour that was never set is told apart
        // from a plate that does not draw it.
        ASSERT_TRUE(spinUntil([&] { return colourOf(gui, kNumber) == colour; })) << colourOf(gui, kNumber).toStdString();
        // The message calls showsColour once more, so it describes what the plate shows after the
        // waiting has ended.
        EXPECT_TRUE(spinUntil([&] { return showsColour(tile->namePlate(), kTileStrip, colour); }))
            << showsColour(tile->namePlate(), kTileStrip, colour).message();
        // The strip is looked up again on each poll, so a strip that replaced the first one is
        // accepted too.
        EXPECT_TRUE(spinUntil([&] { return showsColour(faderPlate(channel), kFaderStrip, colour); }))
            << showsColour(faderPlate(channel), kFaderStrip, colour).message();
        Widget_ChNamePlate* chView = openChView(gui, *tile);
        ASSERT_NE(chView, nullptr);
        EXPECT_TRUE(spinUntil([&] { return showsColour(chView, kChViewStrip, colour); }))
            << showsColour(chView, kChViewStrip, colour).message();
    });
}

// Test names may hold only letters, digits and underscores, so "Ch Names window" becomes
// "Ch_Names_window".
INSTANTIATE_TEST_SUITE_P(EverySetting, ChannelColoursTest, ::testing::ValuesIn(kSettings),
    [](const ::testing::TestParamInfo<ColourSetting>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        return name;
    });

// ---- every plate size and channel kind ---------------------------------------------------------------

struct PlateRow {
    const char* name;
    // Returns a new plate that the caller deletes, although it also has a parent.
    std::function<QWidget*(QWidget* parent, const ZephraChInfo& channel)> make;
    Strip strip;
};

// The stem names the plate's picture set and is separate from the size: sizes 3 and 4 both use the
// expansion pictures.
QWidget* consolePlate(QWidget* parent, const ZephraChInfo& channel, int32_t size, const char* stem)
{
    return new Widget_ChNamePlate(parent, channel, size, 0, 0, 0, QLatin1String(stem), 0);
}

// Writes one colour per channel kind, then builds each plate anew and samples its strip. Seven
// channels with seven plates give 49 checks, and a failed plate does not stop the others.
TEST(ChannelColoursOnEveryPlate, EachSizeDrawsItsStripInTheChannelsColourForEveryKind)
{
    const PlateRow plates[] = {
        { "Small", [](QWidget* p, const ZephraChInfo& c) { return consolePlate(p, c, 0, ":/Common/ChNamePlate/cnp_small"); },
            { { 7, 42 }, ":/Common/ChNamePlate/cnp_small_color_" } },
        { "Normal", [](QWidget* p, const ZephraChInfo& c) { return consolePlate(p, c, 1, ":/Common/ChNamePlate/cnp_normal"); },
            kChViewStrip },
        { "WithPan", [](QWidget* p, const ZephraChInfo& c) { return consolePlate(p, c, 2, ":/Common/ChNamePlate/cnp_withpan"); },
            kTileStrip },
        { "Expansion",
            [](QWidget* p, const ZephraChInfo& c) { return consolePlate(p, c, 3, ":/Common/ChNamePlate/cnp_expansion"); },
            { { 0, 79 }, ":/Common/ChNamePlate/cnp_expansion_color_" } },
        { "ExpansionOmni",
            [](QWidget* p, const ZephraChInfo& c) { return consolePlate(p, c, 4, ":/Common/ChNamePlate/cnp_expansion"); },
            { { 0, 79 }, ":/Common/ChNamePlate/cnp_expansion_color_" } },
        { "editor strip",
            [](QWidget* p, const ZephraChInfo& c) {
                return new Widget_EditorChNamePlate(p, c, Widget_EditorChNamePlate::kNarrowStyle, 0);
            },
            kFaderStrip },
        { "sends on fader",
            [](QWidget* p, const ZephraChInfo& c) {
                return new Widget_EditorChNamePlate(p, c, Widget_EditorChNamePlate::kWideStyle, 0);
            },
            { { 7, 7 }, ":/Editor/SendsOnFader/ChColor/sendsonfader_chcolor_" } },
    };
    // Each kind has a colour of its own, so a plate that shows another row's colour fails.
    const struct {
        int32_t kind;
        int32_t number;
        const char* colour;
    } channels[] = {
        { ZephraChInfo::kInput, 4, "Orange" },
        { ZephraChInfo::kStereoInput, 0, "Pink" },
        { ZephraChInfo::kFxReturn, 1, "Blue" },
        { ZephraChInfo::kMix, 2, "Yellow" },
        { ZephraChInfo::kMatrix, 0, "Red" },
        { ZephraChInfo::kStereo, 0, "Purple" },
        { ZephraChInfo::kFxBus, 0, "SkyBlue" },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        QWidget* overview = gui.holder("View_Overview")->instance();
        ASSERT_NE(overview, nullptr);
        for (const auto& each : channels) {
            const ZephraChInfo channel(each.kind, each.number);
            // colourPath covers input channels only, so the path for the other kinds is built from
            // the channel's own address.
            const QString address = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
            ASSERT_EQ(gui.setParameterValue(address + "/Label:0/Color:0", text(QLatin1String(each.colour))), 0)
                << address.toStdString();
            for (const PlateRow& row : plates) {
                SCOPED_TRACE(std::string(row.name) + " plate of " + address.toStdString());
                // Deletes the plate at the end of each round. A QWidget removes itself from its
                // parent when destroyed, so the overview does not delete it a second time.
                std::unique_ptr<QWidget> plate(row.make(overview, channel));
                // A child added to a parent that is already visible stays hidden until it is shown
                // explicitly.
                plate->show();
                EXPECT_TRUE(spinUntil([&] { return showsColour(plate.get(), row.strip, QLatin1String(each.colour)); }))
                    << showsColour(plate.get(), row.strip, QLatin1String(each.colour)).message();
            }
        }
    });
}

} // namespace
