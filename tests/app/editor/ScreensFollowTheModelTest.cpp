// Every screen follows the model after a change that writes many values at once: the editor
// strip and the overview tile of each changed channel repaint within a few event ticks, and what
// they then read is the model's new value. Runs the whole editor offscreen on the shipped model.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraCopyKind.h"
#include "ZephraCoreServices/ZephraCoreRequests.h"
#include "ZephraCoreServices/ZephraFacadeCollection.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "devctrl/IFacade.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/Widget_EditorLabelTextBox.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/widget_EditorChNamePlate.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

// Values are written to the model as integers; the checks at the end of the tests turn them into a
// key state with "!= 0".
constexpr int32_t kOff = 0;
constexpr int32_t kOn = 1;
constexpr int32_t kMinusInfinity = -32768;
// Another writer than the screens, as the console link is.
constexpr uint32_t kConsoleSubscriber = 0x7F010000u;
// Goes into the notification argument of both ways the console writes here, setValueByPath and
// mergeRootImage.
constexpr uint8_t kNotifyOthers = 0;
// Nothing needs more than one 30 ms tick; a bound only a hang reaches, as a busy machine runs
// ticks late.
constexpr int kFewTicksMs = 30000;

// The number counts from 0 while the failure messages print number + 1: channelPath(5,
// "Fader:0/On:0") gives "/Mixing/InputChannel:5/Fader:0/On:0", which a message calls CH6. Each
// level has the form name:index, and consoleWrites depends on that form when it takes the path
// apart.
QString channelPath(int32_t number, const char* rest)
{
    return QStringLiteral("/Mixing/InputChannel:%1/%2").arg(number).arg(QLatin1String(rest));
}
QString onPath(int32_t number) { return channelPath(number, "Fader:0/On:0"); }
QString levelPath(int32_t number) { return channelPath(number, "Fader:0/Level:0"); }
QString namePath(int32_t number) { return channelPath(number, "Label:0/Name:0"); }

// The length leaves out the terminating zero, so "Lead" is passed with 4. The pointer must not be
// null, as strlen reads it.
KVariant text(const char* value)
{
    return KVariant(value, static_cast<uint32_t>(std::strlen(value)));
}

// The state of one input channel that the strip and the tile show.
struct ChannelState {
    int32_t on;
    int32_t level;
    // Not owned; the states in this file point at string literals, which outlive the tests.
    const char* name;
};

// Writes through the GUI, as a screen's own change would go, in three separate calls. A failing
// ASSERT leaves just this function: the failure is recorded, but the caller runs on unless it asks
// HasFatalFailure.
void write(ZephraClientGUI& gui, int32_t number, const ChannelState& state)
{
    ASSERT_EQ(gui.setParameterValue(onPath(number), KVariant(state.on)), 0);
    ASSERT_EQ(gui.setParameterValue(levelPath(number), KVariant(state.level)), 0);
    ASSERT_EQ(gui.setParameterValue(namePath(number), text(state.name)), 0);
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    // Registers the widget with a count of 0; watching it a second time sets the count back to 0.
    // A widget must be watched before its paints can be counted.
    void watch(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        widget->installEventFilter(this);
        m_paints[widget] = 0;
    }
    // Clears the counts but keeps the widgets watched, so that paints caused by the preparation
    // are not taken for paints caused by the change.
    void reset()
    {
        for (auto& entry : m_paints)
            entry.second = 0;
    }
    // Gives -1 for a widget that was never watched, so a "paints > 0" condition cannot come true
    // for it by accident.
    int paints(QWidget* widget) const
    {
        const auto found = m_paints.find(widget);
        return found == m_paints.end() ? -1 : found->second;
    }

protected:
    // Sees the event before the widget does and returns false, so the widget still paints as
    // usual. The cast holds because watch installs this filter on widgets alone.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto found = m_paints.find(static_cast<QWidget*>(watched));
            if (found != m_paints.end())
                ++found->second;
        }
        return false;
    }

private:
    // Keyed by address and not owning: the widgets belong to the editor.
    std::map<QWidget*, int> m_paints;
};

// What shows one channel: ON key, level and name of its editor strip and of its overview tile.
struct ChannelScreens {
    // In all three lists the editor strip's widget comes first and the overview tile's second, so
    // a change must reach both screens.
    std::vector<QWidget*> onKeys;
    std::vector<QWidget*> levels;
    std::vector<QWidget*> names;
};

// Returns the first match among all descendants, or null. isVisible is also true for a widget that
// is scrolled out of view, which is why findScreens and the repaint check look at visibleRegion as
// well.
template <typename Widget> Widget* visibleFor(QWidget& root, const ZephraChInfo& channel)
{
    for (Widget* widget : root.findChildren<Widget*>()) {
        if (widget->isVisible() && widget->chInfo() == channel)
            return widget;
    }
    return nullptr;
}

// Searches the widgets of the whole application, so it does not matter which window or parent
// holds the strip. Hidden strips are passed over even when they are set to the channel.
Widget_EditorChStrip* editorStrip(ZephraClientGUI& gui, const ZephraChInfo& channel)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* strip = qobject_cast<Widget_EditorChStrip*>(widget);
        if (strip != nullptr && strip->isVisible() && strip->channel() == channel)
            return strip;
    }
    return nullptr;
}

// Null when the overview has no holder, when the holder has no instance, or when no visible tile
// shows the channel; callers assert on the result.
Widget_ChBar* overviewTile(ZephraClientGUI& gui, const ZephraChInfo& channel)
{
    UIWidgets::ViewHolder* holder = gui.holder("View_Overview");
    QWidget* overview = holder != nullptr ? holder->instance() : nullptr;
    return overview != nullptr ? visibleFor<Widget_ChBar>(*overview, channel) : nullptr;
}

// Hands its result back through a pointer because gtest's ASSERT macros need a function returning
// void. The lists are filled after the last check, so they stay empty on failure, and the caller
// must ask HasFatalFailure before it uses them.
void findScreens(ZephraClientGUI& gui, int32_t number, ChannelScreens* screens)
{
    const ZephraChInfo channel(ZephraChInfo::kInput, number);
    Widget_EditorChStrip* strip = editorStrip(gui, channel);
    ASSERT_NE(strip, nullptr) << "no editor strip shows CH" << number + 1;
    Widget_ChBar* tile = overviewTile(gui, channel);
    ASSERT_NE(tile, nullptr) << "no overview tile shows CH" << number + 1;
    auto* fader = tile->findChild<Widget_ModuleThumbFader*>();
    ASSERT_NE(fader, nullptr);
    // The user scrolls the bar down to its fader section, as the overview shows it then.
    tile->setOffsetValue(tile->scrollRange(), false);
    // A widget clipped away by its parents has an empty visible region and gets no paint events,
    // so the key must be in view before its paints can be counted. The wait runs the event loop,
    // which may itself cause paints; the test resets its counter afterwards.
    ASSERT_TRUE(spinUntil([&] { return !fader->onKey()->visibleRegion().isEmpty(); }))
        << "the fader section of CH" << number + 1 << "'s tile does not come into view";
    screens->onKeys = { strip->onKey(), fader->onKey() };
    screens->levels = { strip->valueBox(), fader->levelLabel() };
    screens->names = { strip->namePlate(), tile->namePlate() };
}

// One bulk change: what the channels hold before, how the change is made, and what the model
// holds afterwards (read back, so the check compares the screens with the model).
struct BulkChange {
    // Used in the failure messages and, through caseName, as the name of the test case, so it must
    // be unique in its table.
    const char* name;
    // Runs before the widgets are looked up and the old values are read. It must leave the
    // channels different from what the change produces, or there is nothing to check.
    std::function<void(ZephraClientGUI&)> prepare;
    // Runs right after the counter is reset. Where the work goes on after the call returns, as
    // with a load or a recall, it waits until the model holds an expected value, because the test
    // reads the model straight afterwards.
    std::function<void(ZephraClientGUI&)> change;
    // Channel numbers counted from 0, as in the paths: { 1, 2 } stands for CH2 and CH3.
    std::vector<int32_t> channels;
};

// gtest finds this by argument-dependent lookup and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const BulkChange& change, std::ostream* out)
{
    *out << change.name;
}

class ScreensFollowTheModelTest : public ::testing::TestWithParam<BulkChange> { };

// Reads a path's value as the screens would show it.
std::string valueText(ZephraClientGUI& gui, const QString& path)
{
    // A null string marks a value that is not text, which is then written as a decimal number: a
    // level of -225 becomes "-225". The returned string is a copy, so it does not depend on the
    // local value.
    const KVariant value = gui.getParameterValue(path);
    if (value.getString() != nullptr)
        return value.getString();
    return std::to_string(value.getInteger());
}

// Compares the model before and after the change and asks for a repaint just where a value
// differs. A second pass then compares what the ON keys report with the model.
TEST_P(ScreensFollowTheModelTest, TheStripAndTheTileOfEachChangedChannelShowTheNewValues)
{
    const BulkChange& bulk = GetParam();
    withRunningEditor([&](ZephraClientGUI& gui) {
        // The tiles are searched among visible widgets, so the overview must be the current view
        // before anything is looked up.
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        bulk.prepare(gui);
        // Lets the repaints caused by the preparation run out, so that they do not fall into the
        // counted period.
        EditorTest::settle(300);
        PaintCounter counter;
        std::map<int32_t, ChannelScreens> screens;
        std::map<QString, std::string> before;
        for (int32_t number : bulk.channels) {
            findScreens(gui, number, &screens[number]);
            // An ASSERT inside findScreens returns from that function alone; without this check
            // the loop would go on with empty widget lists.
            if (HasFatalFailure())
                return;
            for (QWidget* widget : screens[number].onKeys)
                counter.watch(widget);
            for (QWidget* widget : screens[number].levels)
                counter.watch(widget);
            for (QWidget* widget : screens[number].names)
                counter.watch(widget);
            // The old values are kept as text, so that numbers and names can be compared and
            // printed in the same way.
            for (const QString& path : { onPath(number), levelPath(number), namePath(number) })
                before[path] = valueText(gui, path);
        }
        // Must come after the whole loop: findScreens scrolls tiles and runs events for each
        // channel, which can paint widgets already watched for an earlier one.
        counter.reset();
        bulk.change(gui);
        int changed = 0;
        for (int32_t number : bulk.channels) {
            const ChannelScreens& shown = screens[number];
            // Pairs each path with the two widgets that show it, so that one loop handles ON,
            // level and name alike.
            const std::pair<QString, const std::vector<QWidget*>*> rows[] = {
                { onPath(number), &shown.onKeys },
                { levelPath(number), &shown.levels },
                { namePath(number), &shown.names },
            };
            for (const auto& [path, widgets] : rows) {
                // A value that stayed the same needs no repaint. "console value" writes just the
                // ON of CH5, so its level and name are skipped here and the ON row alone is
                // counted.
                if (valueText(gui, path) == before[path])
                    continue;
                ++changed;
                // A recall's refresh may scroll a tile's fader section out of view again: out of
                // view, it shows nothing stale, and it reads the model when it paints next.
                for (QWidget* widget : *widgets) {
                    // Waits for each widget in turn, up to the bound. Paints that came during the
                    // change itself or during an earlier wait count too, as the counter runs on
                    // from the reset.
                    EXPECT_TRUE(spinUntil(
                        [&] { return counter.paints(widget) > 0 || widget->visibleRegion().isEmpty(); }, kFewTicksMs))
                        << bulk.name << ": " << widget->objectName().toStdString() << " of CH" << number + 1
                        << " still shows the old " << path.toStdString() << " " << before[path] << ", the model holds "
                        << valueText(gui, path);
                }
            }
        }
        // Without this, a change that had no effect would skip all rows above and the test would
        // pass without checking anything.
        EXPECT_GT(changed, 0) << bulk.name << " changed nothing the screens show";
        // What the widgets read when they paint is what the model holds.
        for (int32_t number : bulk.channels) {
            // The strip and tile are looked up again instead of taken from the stored lists, so
            // the check applies to the widgets that show the channel now.
            const ZephraChInfo channel(ZephraChInfo::kInput, number);
            Widget_EditorChStrip* strip = editorStrip(gui, channel);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->onKey()->isOn(), gui.getParameterValue(onPath(number)).getInteger() != 0);
            Widget_ChBar* tile = overviewTile(gui, channel);
            ASSERT_NE(tile, nullptr);
            auto* fader = tile->findChild<Widget_ModuleThumbFader*>();
            EXPECT_EQ(fader->onKey()->isOn(), gui.getParameterValue(onPath(number)).getInteger() != 0);
        }
    });
}

// ---- the bulk changes ----------------------------------------------------------------------------

void storeScene(ZephraClientGUI&, const char* number)
{
    // Scenes are stored in and recalled from list 0, so storeScene and recallScene must keep using
    // the same one.
    ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
    ASSERT_NE(bank, nullptr);
    ASSERT_GE(bank->store(number, number, "", "", 0, 0), 0);
    // A successful store call does not yet mean the scene can be found. recallScene resolves the
    // scene by this key, so the function returns once the key gives a valid handle.
    ASSERT_TRUE(spinUntil([&] { return bank->getHandleByKey(number).isValid(); }));
}

// Returns when the recall has been accepted, not when its values have arrived; callers wait for a
// model value themselves. The scene must have been stored before, as its handle is looked up by
// key.
void recallScene(const char* number)
{
    ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
    ASSERT_NE(bank, nullptr);
    ASSERT_GE(bank->recall(bank->getHandleByKey(number), 0), 0);
}

// The editor's own copy of the first root of a field: a facade of another writer.
class ConsoleWriter {
public:
    // Builds the facades under the console's subscriber number, so that the model takes the writes
    // as coming from someone other than the screens. They are released in the destructor, so a
    // pointer from mixing() is to be used while this object lives.
    ConsoleWriter()
    {
        m_facades.initialize("TestConsole", nullptr);
        m_facades.buildFacade(1, 1, kConsoleSubscriber, false);
    }
    ~ConsoleWriter() { m_facades.releaseFacade(); }
    // Callers check the result for null before they use it.
    DeviceControl::IFacade* mixing() const { return m_facades.getFacade(0); }

private:
    ZephraFacadeCollection m_facades;
};

// A value as the console link writes it: another writer, flags 0, the others told.
void consoleWrites(const QString& path, const KVariant& value)
{
    ConsoleWriter console;
    ASSERT_NE(console.mixing(), nullptr);
    // Drops the empty part before the first slash and the root name, as the facade already stands
    // for the root: "/Mixing/InputChannel:4/Fader:0/On:0" leaves "InputChannel:4/Fader:0/On:0".
    const std::string relative = path.section('/', 2).toStdString();
    std::string bare;
    std::vector<uint32_t> indexes;
    for (const QString& level : QString::fromStdString(relative).split('/')) {
        // Splits names from indexes, which the facade takes separately: the example becomes
        // "InputChannel/Fader/On" with the indexes 4, 0, 0. A level without a colon would get
        // index 0, as an empty text converts to 0.
        bare += (bare.empty() ? "" : "/") + level.section(':', 0, 0).toStdString();
        indexes.push_back(level.section(':', 1).toUInt());
    }
    // The path length includes the terminating zero: "InputChannel/Fader/On" has 21 characters and
    // is passed as 22. A negative result means failure.
    ASSERT_GE(console.mixing()->setValueByPath(value, nullptr, bare.c_str(), static_cast<uint32_t>(bare.size() + 1),
                  indexes.data(), static_cast<uint32_t>(indexes.size()), 7, kNotifyOthers, 0, 0, nullptr),
        0);
}

// The image of the whole Mixing root, as the console sends it on a synchronisation.
std::vector<uint8_t> mixingImage()
{
    // Works in two steps: ask for the size, then fill a buffer of that size. An empty vector
    // stands for a failure in either step, and the caller asserts that it is not empty.
    ConsoleWriter console;
    uint32_t size = 0;
    if (console.mixing() == nullptr || console.mixing()->getNodeImageSize(&size, nullptr, nullptr, 0, 1) < 0)
        return {};
    std::vector<uint8_t> image(size);
    uint32_t written = 0;
    if (console.mixing()->writeNodeImage(image.data(), &written, size, nullptr, nullptr, nullptr, 0, 1, 0, 0, 0, nullptr)
        < 0)
        return {};
    // Cuts the buffer to the bytes really written, so that the merge is not given unused bytes at
    // the end.
    image.resize(written);
    return image;
}

// Carries the image from the preparation of "console sync" to its change, as the two functions
// share no argument but the GUI.
std::vector<uint8_t> g_consoleImage;

// kDark differs from both kStrip1 and kLit in ON, level and name, so going from dark to either one
// changes everything the strip and the tile show.
const ChannelState kStrip1 { kOn, -225, "Lead" };
const ChannelState kDark { kOff, kMinusInfinity, "Dark" };
const ChannelState kLit { kOn, -1000, "Lit" };

// Saves CH2 "Snare" (off) and CH3 "Vox Lead" (ON) as "Show.tz8f", then changes both.
void saveAShowThenChangeIt(ZephraClientGUI& gui)
{
    // The saved states are opposite in ON to what is written afterwards: CH2 is saved off and then
    // lit, CH3 is saved on and then dark. Loading the show must therefore flip both keys, in
    // different directions.
    write(gui, 1, { kOff, -1500, "Snare" });
    write(gui, 2, { kOn, -300, "Vox Lead" });
    const QString show = QDir::current().filePath("Show.tz8f");
    // The path must be queued before the menu handler runs, because the save dialog takes its
    // answer from the script.
    DialogScript::savePaths.push_back(show);
    gui.mainWindow()->onMenuFileSaveAs();
    ASSERT_TRUE(spinUntil([&] { return QFileInfo(show).isFile(); }));
    // The file can exist before the save has finished, so some time is given before the values are
    // changed.
    EditorTest::settle(300);
    write(gui, 1, kLit);
    write(gui, 2, kDark);
}

// A01 holds CH3 lit, A02 dark; A02 is recalled.
void storeLitAndDarkThenRecallDark(ZephraClientGUI& gui)
{
    // Each scene stores the state the model holds at that moment, so every write must come before
    // its store. Recalling A01 afterwards turns CH3 from off and "Dark" to on and "Lit".
    write(gui, 2, kLit);
    storeScene(gui, "A01");
    write(gui, 2, kDark);
    storeScene(gui, "A02");
    recallScene("A02");
    ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(onPath(2)).getInteger() == kOff; }));
}

const BulkChange kChanges[] = {
    { "single value", [](ZephraClientGUI& gui) { write(gui, 5, kDark); },
        [](ZephraClientGUI& gui) { write(gui, 5, kLit); }, { 5 } },
    { "paste",
        [](ZephraClientGUI& gui) {
            write(gui, 0, kStrip1);
            write(gui, 5, kDark);
            // Copied after CH1 has been written, so the buffer holds "Lead", on, at -225. CH6 is
            // dark by then, and the paste has something to change.
            ASSERT_GE(ZephraCopyBuffer::copy(kCopyChannel, ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
        },
        [](ZephraClientGUI&) { ASSERT_GE(ZephraCopyBuffer::paste(ZephraChInfo(ZephraChInfo::kInput, 5)), 0); },
        { 5 } },
    { "default", [](ZephraClientGUI& gui) { write(gui, 5, kLit); },
        [](ZephraClientGUI&) {
            ASSERT_GE(ZephraCopyBuffer::returnToDefault(kCopyChannel, ZephraChInfo(ZephraChInfo::kInput, 5)), 0);
        },
        { 5 } },
    { "whole load",
        saveAShowThenChangeIt,
        [](ZephraClientGUI& gui) {
            // The values were changed after the save, so an answer to the save-first question is
            // queued together with the file to open. Both must be in the script before the menu
            // handler asks.
            DialogScript::answers.push_back(EditorDialogs::SaveFirstAnswer::DontSave);
            DialogScript::openPaths.push_back(QDir::current().filePath("Show.tz8f"));
            gui.mainWindow()->onMenuFileLoad();
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(2)) == "Vox Lead"; }));
        },
        { 1, 2 } },
    { "selective load", saveAShowThenChangeIt,
        [](ZephraClientGUI& gui) {
            // Selects everything, but goes straight to the file list facade: no dialog is involved
            // on this way, so no scripted answers are queued.
            MMSFUNC::LoadItemSelectorForPZ everything;
            ASSERT_EQ(everything.setSelected(MMSFUNC::LoadItemSelectorForPZ::kEverything, 1), 0);
            ASSERT_GE(ZephraFileListFacade().loadProject(
                          QDir::current().absolutePath().toUtf8().constData(), "Show.tz8f", &everything),
                0);
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(2)) == "Vox Lead"; }));
        },
        { 1, 2 } },
    { "recall",
        storeLitAndDarkThenRecallDark,
        [](ZephraClientGUI& gui) {
            recallScene("A01");
            ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(onPath(2)).getInteger() == kOn; }));
        },
        { 2 } },
    { "recall with fade",
        [](ZephraClientGUI& gui) {
            // The fade is switched on both globally and for CH3 (index 2), and this happens before
            // the scenes are stored.
            ASSERT_EQ(gui.setParameterValue("/SceneInfo/Fading:0/On:0", KVariant(kOn)), 0);
            ASSERT_EQ(gui.setParameterValue("/SceneInfo/Fading:0/FadeTime:0", KVariant(static_cast<uint32_t>(50))), 0);
            ASSERT_EQ(gui.setParameterValue("/SceneInfo/Fading:0/InputChannel:2/On:0", KVariant(kOn)), 0);
            storeLitAndDarkThenRecallDark(gui);
        },
        [](ZephraClientGUI& gui) {
            recallScene("A01");
            // Waits for the level and not for ON as the plain recall does: the level has to travel
            // from -32768 to -1000, and meeting the target value exactly shows that it has
            // arrived.
            ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(levelPath(2)).getInteger() == kLit.level; }));
        },
        { 2 } },
    { "initialise all", [](ZephraClientGUI& gui) { write(gui, 1, kLit); },
        [](ZephraClientGUI& gui) {
            ASSERT_GE(requestInitializeAll(), 0);
            // Waits for the name to stop being "Lit", so the test does not depend on what the
            // initial name is.
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(1)) != "Lit"; }));
        },
        { 1 } },
    { "initialise current", [](ZephraClientGUI& gui) { write(gui, 4, kLit); },
        [](ZephraClientGUI& gui) {
            ASSERT_GE(requestInitializeCurrent(), 0);
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(4)) != "Lit"; }));
        },
        { 4 } },
    { "console value", [](ZephraClientGUI& gui) { write(gui, 4, kDark); },
        [](ZephraClientGUI&) { consoleWrites(onPath(4), KVariant(kOn)); }, { 4 } },
    { "console sync",
        [](ZephraClientGUI& gui) {
            write(gui, 3, kLit);
            write(gui, 4, kStrip1);
            // Lets the two writes settle before the image is taken. The image then holds CH4 as
            // "Lit" and CH5 as "Lead"; both are made dark afterwards, so merging it back changes
            // both channels.
            EditorTest::settle(100);
            g_consoleImage = mixingImage();
            ASSERT_FALSE(g_consoleImage.empty());
            write(gui, 3, kDark);
            write(gui, 4, kDark);
        },
        [](ZephraClientGUI&) {
            ConsoleWriter console;
            ASSERT_NE(console.mixing(), nullptr);
            // Merges the stored image as the console's subscriber. This relies on the preparation
            // having filled g_consoleImage in the same run of the case.
            ASSERT_GE(console.mixing()->mergeRootImage(g_consoleImage.data(),
                          static_cast<uint32_t>(g_consoleImage.size()), nullptr, 0, nullptr, nullptr, nullptr, 0, 7,
                          kNotifyOthers, 0, 0),
                0);
        },
        { 3, 4 } },
};

// gtest accepts just letters, digits and underscores in these names, so "recall with fade" becomes
// "recall_with_fade". Spaces are the one thing replaced: a name in the tables must contain no
// other punctuation. The template serves both parameter types, as it needs nothing but their name.
template <typename Change> std::string caseName(const ::testing::TestParamInfo<Change>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == ' ')
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(BulkChanges, ScreensFollowTheModelTest, ::testing::ValuesIn(kChanges), caseName<BulkChange>);

// ---- a screen covers the overview while the change is made ----------------------------------

// One change made while another screen covers the overview: what the channel holds before the
// screen opens, the screen, and the change made under it.
struct CoveredChange {
    const char* name;
    // Needed for closing: the view is opened by its name alone but closed by layer and name, so
    // the two must belong together.
    const char* layer;
    const char* view;
    std::function<void(ZephraClientGUI&)> prepare;
    // Runs while the plate is hidden, so the tile cannot paint in response and has to catch up
    // once it is uncovered.
    std::function<void(ZephraClientGUI&)> change;
    int32_t channel;
};

void PrintTo(const CoveredChange& change, std::ostream* out)
{
    *out << change.name;
}

class ScreensFollowTheModelUnderCover : public ::testing::TestWithParam<CoveredChange> { };

// The plate as it shows now, and as it shows when drawn afresh from the model. Drawn over black,
// so that its transparent corners compare equal.
QImage shownPicture(Widget_ChNamePlate& plate)
{
    // A new QImage has undefined contents; without the fill, pixels the plate leaves transparent
    // could differ between two equal pictures.
    QImage picture(plate.size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    plate.render(&picture);
    return picture;
}
// Has a side effect: it invalidates the plate before drawing. Whoever wants to know what the plate
// showed until now must call shownPicture first.
QImage freshPicture(Widget_ChNamePlate& plate)
{
    plate.invalidate();
    return shownPicture(plate);
}

TEST_P(ScreensFollowTheModelUnderCover, TheUncoveredTileShowsTheModelNotItsOldPicture)
{
    const CoveredChange& covered = GetParam();
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        covered.prepare(gui);
        const ZephraChInfo channel(ZephraChInfo::kInput, covered.channel);
        Widget_ChBar* tile = overviewTile(gui, channel);
        ASSERT_NE(tile, nullptr);
        Widget_ChNamePlate* plate = tile->namePlate();
        ASSERT_NE(plate, nullptr);
        // Starts from a plate that agrees with the model, so that a difference found later comes
        // from the covered change and not from the preparation.
        ASSERT_TRUE(spinUntil([&] { return shownPicture(*plate) == freshPicture(*plate); }));
        const QImage before = shownPicture(*plate);

        ASSERT_EQ(gui.doOpenView(covered.view, QVariantMap()), 0);
        // A widget counts as not visible once a parent is hidden, so this proves that the overview
        // is really covered before the change is made.
        ASSERT_TRUE(spinUntil([&] { return !plate->isVisible(); })) << covered.view << " does not cover the overview";
        covered.change(gui);
        EditorTest::settle(300);
        gui.closeView(covered.layer, covered.view, false);
        ASSERT_TRUE(spinUntil([&] { return plate->isVisible(); }));
        EditorTest::settle(100);

        // The plate's picture as the user sees it, before anything else makes it redraw.
        const QImage shown = shownPicture(*plate);
        const QImage fresh = freshPicture(*plate);
        // Guards the next check: if the model's picture were the same as before, an outdated plate
        // could not be told from an up-to-date one.
        EXPECT_TRUE(fresh != before) << covered.name << " changed nothing the plate shows";
        // On failure the message tells two cases apart: the plate kept the picture from before the
        // change, or it shows something that matches neither picture.
        EXPECT_TRUE(shown == fresh) << covered.name << ": CH" << covered.channel + 1 << "'s plate shows "
                                    << (shown == before ? "its old picture" : "neither its old nor the model's picture");
        auto* fader = tile->findChild<Widget_ModuleThumbFader*>();
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->onKey()->isOn(), gui.getParameterValue(onPath(covered.channel)).getInteger() != 0);
    });
}

const CoveredChange kCoveredChanges[] = {
    { "ON switched on the strip under the scene screen", "LayerService", "View_ServiceScene",
        [](ZephraClientGUI& gui) { write(gui, 0, kLit); },
        [](ZephraClientGUI& gui) { ASSERT_EQ(gui.setParameterValue(onPath(0), KVariant(kOff)), 0); }, 0 },
    { "ON by a recall under the scene screen", "LayerService", "View_ServiceScene",
        [](ZephraClientGUI& gui) {
            // The scene holds the lit state and then just ON is switched off, so the recall has
            // that one visible value to bring back. The next entry does the same with the name
            // alone.
            write(gui, 0, kLit);
            storeScene(gui, "A01");
            ASSERT_EQ(gui.setParameterValue(onPath(0), KVariant(kOff)), 0);
        },
        [](ZephraClientGUI& gui) {
            recallScene("A01");
            ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(onPath(0)).getInteger() == kOn; }));
        },
        0 },
    { "name by a recall under the scene screen", "LayerService", "View_ServiceScene",
        [](ZephraClientGUI& gui) {
            write(gui, 1, kLit);
            storeScene(gui, "A01");
            ASSERT_EQ(gui.setParameterValue(namePath(1), text("Dark")), 0);
        },
        [](ZephraClientGUI& gui) {
            recallScene("A01");
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(1)) == "Lit"; }));
        },
        1 },
    { "ON by a load under the library screen", "LayerLibrary", "View_ServiceLibrary", saveAShowThenChangeIt,
        [](ZephraClientGUI& gui) {
            // The shared preparation leaves CH3 dark and off, while the saved show has it on as
            // "Vox Lead", so both the key and the name of the covered tile must change.
            DialogScript::answers.push_back(EditorDialogs::SaveFirstAnswer::DontSave);
            DialogScript::openPaths.push_back(QDir::current().filePath("Show.tz8f"));
            gui.mainWindow()->onMenuFileLoad();
            ASSERT_TRUE(spinUntil([&] { return valueText(gui, namePath(2)) == "Vox Lead"; }));
        },
        2 },
};

INSTANTIATE_TEST_SUITE_P(CoveredChanges, ScreensFollowTheModelUnderCover, ::testing::ValuesIn(kCoveredChanges),
    caseName<CoveredChange>);

} // namespace

namespace {

// The titles the library screen lists, sorted.
QStringList listedTitles(View_ServiceLibrary& library)
{
    // Keeps duplicates, which the test relies on: a copied preset shows as a second "Kick". A
    // title without text is listed as an empty string. Sorting makes the comparison independent of
    // the row order.
    QStringList titles;
    for (int32_t row = 0; row < library.list().rowCount(); ++row) {
        const KVariant& title = library.list().row(row).title;
        titles << QString::fromUtf8(title.getString() != nullptr ? title.getString() : "");
    }
    titles.sort();
    return titles;
}

// The pattern must match the end of the name, so a file called "Other.tz8p.part" is not counted as
// a preset.
QStringList presetFiles(const QDir& bank)
{
    return bank.entryList(QStringList { QStringLiteral("*.tz8p") }, QDir::Files, QDir::Name);
}

// Directory sync and other programs write the bank folder behind the editor's back.
TEST(ScreensFollowTheBankFolders, TheOpenLibraryScreenListsFilesAddedReplacedAndRemovedByAnotherWriter)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        gui.setParameterValue(
            "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        ASSERT_EQ(gui.doOpenView("View_ServiceLibrary", QVariantMap()), 0);
        auto* library = qobject_cast<View_ServiceLibrary*>(gui.holder("View_ServiceLibrary")->instance());
        ASSERT_NE(library, nullptr);
        // The test works on the files of the BankA folder, so the screen must be listing that same
        // bank.
        ASSERT_EQ(library->list().bank(), LibraryItemCacheList::kBankA);
        const QDir bank(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Library/BankA");
        std::map<std::string, QString> fileOf;
        // The file name is not derived from the title: it is found as the one file that was not
        // there before. The presets are therefore created one at a time, each waiting for its
        // file.
        for (const char* title : { "Kick", "Snare" }) {
            const QStringList before = presetFiles(bank);
            ASSERT_EQ(createLibraryItem(LibraryItemCacheList::kBankA, 0, 0, title, "", ""), 0);
            ASSERT_TRUE(spinUntil([&] { return presetFiles(bank).size() == before.size() + 1; }));
            for (const QString& file : presetFiles(bank)) {
                if (!before.contains(file))
                    fileOf[title] = file;
            }
        }
        ASSERT_TRUE(spinUntil([&] { return listedTitles(*library).contains("Snare"); }));
        const QString kickFile = fileOf["Kick"];
        const QString snareFile = fileOf["Snare"];
        ASSERT_FALSE(kickFile.isEmpty());
        ASSERT_FALSE(snareFile.isEmpty());
        // The baseline includes whatever the bank held already, so the expectations below are
        // built as this list plus one title.
        const QStringList start = listedTitles(*library);

        const QString other = bank.filePath("Other.tz8p");
        // The copy has a new file name but the same contents, so the list is expected to show the
        // title "Kick" once more.
        ASSERT_TRUE(QFile::copy(bank.filePath(kickFile), other));
        QStringList added = start;
        added << "Kick";
        added.sort();
        EXPECT_TRUE(spinUntil([&] { return listedTitles(*library) == added; }, kFewTicksMs))
            << "added: " << listedTitles(*library).join(',').toStdString();

        const QString incoming = bank.filePath("Other.tz8p.part");
        ASSERT_TRUE(QFile::copy(bank.filePath(snareFile), incoming));
        // The new contents are written under another name and then moved over the old file in one
        // step. std::rename replaces an existing target on POSIX systems, whereas QFile::rename
        // refuses to.
        ASSERT_TRUE(std::rename(incoming.toLocal8Bit().constData(), other.toLocal8Bit().constData()) == 0);
        // The number and names of the preset files stay the same here; just the contents of
        // Other.tz8p change. The extra "Kick" must give way to an extra "Snare", so the screen has
        // to read the file again.
        QStringList replaced = start;
        replaced << "Snare";
        replaced.sort();
        EXPECT_TRUE(spinUntil([&] { return listedTitles(*library) == replaced; }, kFewTicksMs))
            << "replaced: " << listedTitles(*library).join(',').toStdString();

        ASSERT_TRUE(QFile::remove(other));
        // With the additional file gone, the list must be back at the baseline, with one entry
        // fewer.
        EXPECT_TRUE(spinUntil([&] { return listedTitles(*library) == start; }, kFewTicksMs))
            << "removed: " << listedTitles(*library).join(',').toStdString();
    });
}

} // namespace
