/*
 * Drives a real toolbar view against a fake parameter model and a GUI system that only logs
 * requests. A test stores values in the model, then notifies the bar, clicks a button or paints,
 * and checks the model's recorded writes, the request log, or the painted pixels. The fixture
 * registers the parameters and attaches the model to the window before a bar is built, and each
 * test makes its bars as locals, so they go before the fixture's members do. Product settings have
 * to be in place before the bar is made. The meter pool and the picture cache are shared by the
 * whole process.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "ProductSettingsScope.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Main/view_ToolBar.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using ZEPHRA::View_ToolBar;

namespace {

// Each of these strings both registers a parameter in the fixture and finds it again through
// param(), so the two uses can't drift apart.
const char* const kServices = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
const char* const kLastScene = "/Setup/Scene:0/LastScene:0";
const char* const kSelectedScene = "/ConsoleSetup/Scene:0/SelectedScene:0";
const char* const kConsoleLock = "/Volatile/ConsoleLock:0/Lock:0";
const char* const kCpuLoad = "/Status/CPULoad:0/Total:0";

KVariant text(const char* value)
{
    return KVariant(value, 64);
}

// A GUI system that records the opening and closing of views instead of running them.
class ServiceRecorder : public UIWidgets::GUISystem {
public:
    ServiceRecorder()
        : GUISystem(nullptr, nullptr)
    {
    }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        // " +" marks a call with properties and " !" one that wasn't posted. A bare "open
        // View_ServiceScene" in an expectation therefore also proves that no properties were
        // passed and that the call was posted.
        requests.push_back("open " + viewName.toStdString() + (properties.isEmpty() ? "" : " +") + (post ? "" : " !"));
        return 0;
    }
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override
    {
        // Layer and view are joined without a separator, so "close LayerService" stands for that
        // layer with an empty view name.
        requests.push_back("close " + layerName.toStdString() + viewName.toStdString() + (post ? "" : " !"));
        return 0;
    }
    std::vector<std::string> requests;
};

// The bar with a scene list of its own: the bank B scene 12 is stored, under a long title.
class TestToolBar : public View_ToolBar {
public:
    using View_ToolBar::View_ToolBar;
    // Mutable because sceneInfo() is const but has to log the names it is asked for.
    mutable std::vector<QString> asked;

protected:
    bool sceneInfo(const QString& name, QString& title, bool& protect) const override
    {
        asked.push_back(name);
        // For another name, title and protect are left as the caller set them.
        if (name != QLatin1String("B12"))
            return false;
        title = QStringLiteral("An evening concert with a very long title");
        protect = true;
        return true;
    }
};

// Holds the model, the screen and the request log that the bars of one test share. Tests change
// values through param() and have to tell the bar themselves where it must react, either with
// change() or by calling the bar directly.
class ToolBarTest : public CommonFixture {
protected:
    ToolBarTest()
    {
        // param() dereferences its lookup at once, so a path has to be in this list before a test
        // can use it.
        for (const char* path : { kServices, kLastScene, kSelectedScene, "/Setup/Scene:0/EditFlag:0",
                 "/Setup/Meter:0/Input:0/Point:0", "/Setup/Meter:0/Output:0/Point:0",
                 "/Status/USBStorage:0/ConnectStatus:0", "/Volatile/Oscillator:0/On:0",
                 "/ConsoleStatus/DAWRemote:0/OnLine:0", "/Volatile/Cue:0/ActiveCategory:0", kConsoleLock,
                 "/StaticSetup/UserAccount:0/CurrentUserIndex:0/", kCpuLoad })
            m_model.addParameter(path);
        // The two scene parameters hold strings, so they get a text value before a bar can read
        // them.
        param(kLastScene).value = text("");
        param(kSelectedScene).value = text("");
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
    }

    // An empty path picks the constructor without a load file, which leaves that choice to the
    // view. The bar is shown at once because a child button reports isVisible() only when its
    // parents are visible too.
    std::unique_ptr<TestToolBar> makeBar(const QString& statPath = QString())
    {
        auto bar = statPath.isEmpty() ? std::make_unique<TestToolBar>(&m_info, &m_screen.screen())
                                      : std::make_unique<TestToolBar>(&m_info, &m_screen.screen(), statPath);
        bar->show();
        return bar;
    }
    FakeModelData& param(const char* path) { return *m_model.parameter(path); }
    UIWidgets::PAButton* button(View_ToolBar& bar, const char* name)
    {
        return bar.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    // Stores the value first and notifies after, so the handler finds the new value in the model.
    // The slot and the path have to name the same parameter; nothing here checks that. The
    // handler's result is dropped, so a test that needs it calls modelValueChanged() itself.
    void change(View_ToolBar& bar, uint32_t slot, const char* path, const KVariant& value)
    {
        param(path).value = value;
        bar.modelValueChanged(slot, bar.modelData(slot));
    }
    void click(UIWidgets::PAButton& target)
    {
        // The point 5, 5 lies inside even the smallest button of the bar, which is 40 by 14.
        QTest::mousePress(&target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    // The order of these members matters: m_screen takes a reference to m_guiSystem, so the
    // recorder has to be built before it and destroyed after it.
    ServiceRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    FakeCollection m_model;
    UIWidgets::ViewInfo m_info { "LayerToolBar", "View_ToolBar" };
};

TEST_F(ToolBarTest, ButtonsSitAtTheirPlacesAndTheTimersRunWhileOpen)
{
    auto bar = makeBar();
    EXPECT_EQ(bar->size(), QSize(800, 46));
    const struct {
        const char* name;
        QRect place;
        // QRect takes x, y, width and height. System thus covers columns 689 to 738, and
        // AccountAndMessage starts on that last column. The Cue and CpuMeter fields lie over the
        // tabs, Cue for example at 644 to 683 within Monitor, and are not clickable.
        bool clickable;
    } rows[] = { { "Scene", QRect(1, 0, 244, 45), true }, { "Meter", QRect(245, 0, 295, 45), true },
        { "Recorder", QRect(589, 0, 50, 45), true }, { "Monitor", QRect(639, 0, 50, 45), true },
        { "System", QRect(689, 0, 50, 45), true }, { "AccountAndMessage", QRect(738, 0, 50, 45), true },
        { "Access", QRect(551, 1, 42, 14), false }, { "Oscillator", QRect(551, 16, 42, 14), false },
        { "DAWRemote", QRect(551, 31, 42, 14), false }, { "Cue", QRect(644, 0, 40, 14), false },
        { "CpuMeter", QRect(599, 0, 130, 20), false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UIWidgets::PAButton* found = button(*bar, row.name);
        // An assertion rather than an expectation, because the next lines dereference the button.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->geometry(), row.place);
        EXPECT_EQ(found->isClickable(), row.clickable);
    }
    // Without "UseCpuLoad": no load field and no load timer.
    EXPECT_FALSE(bar->hasLoadSampler());
    // isHidden() asks for the button's own hidden flag, so the check can't pass merely because a
    // parent isn't visible.
    EXPECT_TRUE(button(*bar, "CpuMeter")->isHidden());
    // Opening the view is what starts the meter timer, and eventClose() below has to stop it
    // again. The load timer stays off because this bar has no sampler.
    EXPECT_EQ(bar->eventOpen(QRect(0, 0, 800, 46), QVariantMap()), 0);
    EXPECT_TRUE(bar->isMeterTimerRunning());
    EXPECT_FALSE(bar->isLoadTimerRunning());
    // Outside the editor the recorder and account tabs stay usable.
    EXPECT_TRUE(button(*bar, "Recorder")->isEnabled());
    EXPECT_EQ(bar->eventClose(), 0);
    EXPECT_FALSE(bar->isMeterTimerRunning());
}

TEST_F(ToolBarTest, TheSceneTextBlinksWhileAnotherSceneIsSelected)
{
    const struct {
        const char* last;
        const char* selected;
        const char* shown;
        bool blinking;
    } rows[] = { { "A05", "B12", "B12", true }, { "A05", "A05", "A05", false }, { "A05", "", "A05", false },
        { "", "", "???", false }, { "", "B12", "B12", true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.last) + " / " + row.selected);
        // A new bar for each row, so a blink started by the row before can't carry over.
        auto bar = makeBar();
        param(kSelectedScene).value = text(row.selected);
        // The first row would be left with A05 in both parameters after this call, and so without
        // a blink, if the selected scene were not stored again before the refresh.
        change(*bar, View_ToolBar::kLastSceneSlot, kLastScene, text(row.last));
        // A new last scene becomes the selected one: what the model holds now decides.
        param(kSelectedScene).value = text(row.selected);
        ASSERT_EQ(bar->refreshSceneText(), 0);
        EXPECT_EQ(bar->sceneText(), QString::fromLatin1(row.shown));
        EXPECT_EQ(bar->blinkTimeLine().state() == QTimeLine::Running, row.blinking);
    }
}

TEST_F(ToolBarTest, TheSelectedBankBSceneShowsItsTitleAndARecallStopsTheBlink)
{
    auto bar = makeBar();
    param(kLastScene).value = text("A05");
    param(kSelectedScene).value = text("B12");
    ASSERT_EQ(bar->refreshSceneText(), 0);
    // The image itself is not used. Painting makes sure that a title lookup done while drawing is
    // logged as well, and the single entry shows that the last scene A05 was not looked up.
    paintedImage(*button(*bar, "Scene"));
    EXPECT_EQ(bar->asked, std::vector<QString> { QStringLiteral("B12") });
    // A title too wide breaks between words where it can, and each line fits the width.
    const QFontMetrics metrics(UIWidgets::ResourceCache::instance().font(12));
    // The limit is measured in the same font that breaks the lines, so the test doesn't depend on
    // pixel sizes. "Evening" fits into the width of "Evening co" and "Evening concert" does not,
    // which forces the break at the space.
    const int width = metrics.horizontalAdvance(QStringLiteral("Evening co"));
    const struct {
        const char* title;
        // Null where the exact break depends on the font. Such rows check just the width of the
        // lines and their number.
        const char* lines;
    } titles[] = {
        { "Short", "Short" },
        { "Evening concert", "Evening\nconcert" },
        { "Soundcheckbands", nullptr }, // one word: broken where it no longer fits
        { "An evening concert with a very long title", nullptr },
    };
    for (const auto& row : titles) {
        SCOPED_TRACE(row.title);
        const QString lines = View_ToolBar::titleLines(QString::fromLatin1(row.title), width);
        if (row.lines != nullptr) {
            EXPECT_EQ(lines, QString::fromLatin1(row.lines));
        }
        for (const QString& line : lines.split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        // One break at most means two lines at most. Together with the width limit, the longest
        // title can't be shown whole and has to be cut.
        EXPECT_LE(lines.count(QLatin1Char('\n')), 1);
    }

    QVariantMap recalled { { QStringLiteral("_NotificationType"), QStringLiteral("_Recalled") } };
    // Cleared so that the count below covers just the writes made by the recall notification.
    param(kSelectedScene).writes.clear();
    bar->eventNotify(recalled);
    ASSERT_EQ(param(kSelectedScene).writes.size(), 1u);
    // The recall copies the last scene into the selected one. Both are then A05, which ends the
    // difference that made the text blink.
    EXPECT_STREQ(param(kSelectedScene).writes[0].first.getString(), "A05");
    EXPECT_EQ(param(kSelectedScene).writes[0].second, 0u);
    EXPECT_EQ(bar->sceneText(), QStringLiteral("A05"));
    EXPECT_NE(bar->blinkTimeLine().state(), QTimeLine::Running);
    // Stopping a QTimeLine leaves its current time where it was, so zero is a condition of its
    // own: the next blink begins at the start.
    EXPECT_EQ(bar->blinkTimeLine().currentTime(), 0);

    // An empty last scene matches no bank: nothing is looked up.
    bar->asked.clear();
    param(kLastScene).value = text("");
    param(kSelectedScene).value = text("");
    ASSERT_EQ(bar->refreshSceneText(), 0);
    paintedImage(*button(*bar, "Scene"));
    EXPECT_EQ(bar->sceneText(), QStringLiteral("???"));
    EXPECT_TRUE(bar->asked.empty());
}

// Values 1, 2 and 4 to 7 open a view and 0 closes the service layer. The values 3 and 8 belong to
// no view, so they return the failure code and request nothing. With the quote character as
// origin, the same 1 and 0 succeed without a request.
TEST_F(ToolBarTest, AServiceSelectionOpensItsViewUnlessWrittenQuietly)
{
    const struct {
        int32_t value;
        // Stored in the model data before the notification, since the handler looks at it to tell
        // a quiet write from a normal one.
        uint8_t origin;
        int32_t result;
        std::vector<std::string> requests;
    } rows[] = {
        { 1, 0, 0, { "open View_ServiceScene" } },
        { 2, 0, 0, { "open View_ServiceMeter" } },
        { 4, 0, 0, { "open View_ServiceRecorder" } },
        { 5, 0, 0, { "open View_ServiceMonitor" } },
        { 6, 0, 0, { "open View_SettingMenu" } },
        { 7, 0, 0, { "open View_SettingLogin" } },
        { 0, 0, 0, { "close LayerService" } },
        { 3, 0, static_cast<int32_t>(0x80000000), {} },
        { 8, 0, static_cast<int32_t>(0x80000000), {} },
        { 1, '"', 0, {} },
        { 0, '"', 0, {} },
    };
    auto bar = makeBar();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.value) + " from " + std::to_string(row.origin));
        m_guiSystem.requests.clear();
        param(kServices).origin = row.origin;
        param(kServices).value = KVariant(row.value);
        // Called directly and not through change(), because the result is part of what each row
        // checks.
        EXPECT_EQ(bar->modelValueChanged(View_ToolBar::kServicesSlot, bar->modelData(View_ToolBar::kServicesSlot)),
            row.result);
        EXPECT_EQ(m_guiSystem.requests, row.requests);
    }
    // The quiet write still moves the highlight.
    EXPECT_EQ(button(*bar, "Scene")->state(), 0);
    // No notification is sent here. The button's state follows the model value, so storing 1 is
    // enough to highlight Scene, even with the quiet origin left by the last row.
    param(kServices).value = KVariant(static_cast<int32_t>(1));
    EXPECT_EQ(button(*bar, "Scene")->state(), 1);
}

// The selected service's tab picture lights on the bar and, for the meter service, on the meter key
// (at 51, 0 of each), and goes dark again. A repaint of the two pixels round the meter key, which a
// zoomed view adds to the key's meter frames, draws there what a whole repaint of the bar draws.
TEST_F(ToolBarTest, TheSelectedServiceLightsItsTabAndARepaintRoundTheMeterKeyMatchesAWholeOne)
{
    auto bar = makeBar();
    UIWidgets::PAButton* key = button(*bar, "Meter");
    ASSERT_NE(key, nullptr);
    // Converted to ARGB32 so that its pixels can be read in the same form as those of the painted
    // images.
    const QImage meterOn = UIWidgets::ResourceCache::instance()
                               .pixmap(":/ToolBar/toolbar_meter_on")
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(meterOn.isNull());
    const QPoint probe(100, 20);
    // The picture has to be opaque or partly so at the probe, or a lit tab would look the same
    // there as a dark one.
    ASSERT_NE(qAlpha(meterOn.pixel(probe)), 0);
    const QRgb black = QColor(Qt::black).rgba();
    // A ring two pixels wide round the key. The key is 245, 0, 295 by 45, so the outer rectangle
    // starts at 243, -2 and its last row is 46, which puts parts of the ring outside the bar.
    const QRegion edge = QRegion(key->geometry().adjusted(-2, -2, 2, 2)) - key->geometry();
    // The sequence goes on, off, to another service, on and off again, so a picture left over from
    // the step before would show.
    for (const int32_t service : { 2, 0, 5, 2, 0 }) {
        SCOPED_TRACE(service);
        change(*bar, View_ToolBar::kServicesSlot, kServices, KVariant(service));
        // The same point, 151, 20, is read in the key's coordinates here and in the bar's
        // coordinates below. On the bar it lies left of the key, which starts at 245.
        const QRgb onKey = paintedImage(*key).pixel(probe + QPoint(51, 0));
        EXPECT_EQ(onKey != black, service == 2);
        QImage whole(bar->size(), QImage::Format_ARGB32);
        whole.fill(Qt::transparent);
        // The empty flags switch off DrawChildren, which is on by default. The image therefore
        // holds what the bar paints itself, without the buttons on top.
        bar->render(&whole, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(whole.pixel(probe + QPoint(51, 0)), service == 2 ? onKey : black);
        QImage round(bar->size(), QImage::Format_ARGB32);
        round.fill(Qt::transparent);
        // render() places the top left of the region's bounds at the given offset. Passing that
        // same corner keeps the ring at its own bar coordinates, so both images can be compared
        // pixel by pixel.
        bar->render(&round, edge.boundingRect().topLeft(), edge, QWidget::RenderFlags());
        for (const QRect& part : edge) {
            // The ring reaches from row -2 to row 46 while the bar has rows 0 to 45, so the loop
            // is clamped to the rows that exist in the images.
            for (int y = std::max(0, part.top()); y <= std::min(part.bottom(), bar->height() - 1); ++y) {
                for (int x = part.left(); x <= part.right(); ++x)
                    ASSERT_EQ(round.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(ToolBarTest, ATabWritesItsValueAndTheSelectedTabWritesZeroOnRelease)
{
    auto bar = makeBar();
    FakeModelData& services = param(kServices);
    click(*button(*bar, "Meter"));
    // One write for the whole click: the release must not take the tab that its own press has just
    // selected for an already selected one and write 0 after the 2.
    ASSERT_EQ(services.writes.size(), 1u);
    EXPECT_EQ(services.writes[0].first.toInt(), 2);
    EXPECT_EQ(services.value.toInt(), 2);

    services.writes.clear();
    UIWidgets::PAButton& meter = *button(*bar, "Meter");
    // The model now holds 2, so Meter is the selected tab. Press and release are sent apart to
    // show which of them writes.
    QTest::mousePress(&meter, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(services.writes.empty()) << "the press on the selected tab changes nothing";
    QTest::mouseRelease(&meter, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(services.writes.size(), 1u);
    EXPECT_EQ(services.writes[0].first.toInt(), 0);
}

TEST_F(ToolBarTest, ALockedConsoleRefusesThePressAndSaysWhy)
{
    // Set up before the click, so that the warning can't be missed.
    WmsgTest::WarningRecorder warnings;
    auto bar = makeBar();
    // Stored without a notification: the lock is looked up when the press comes, and the unlocking
    // below takes effect in the same way.
    param(kConsoleLock).value = KVariant(static_cast<int32_t>(1));
    click(*button(*bar, "System"));
    EXPECT_TRUE(param(kServices).writes.empty());
    EXPECT_EQ(param(kServices).value.toInt(), 0);
    // The warning may arrive after click() has returned, so the test waits for it instead of
    // checking the count once.
    EXPECT_TRUE(spinUntil([&] { return warnings.count("WMID_LOGIN_ERROR") == 1; }));

    param(kConsoleLock).value = KVariant(static_cast<int32_t>(0));
    click(*button(*bar, "System"));
    EXPECT_EQ(param(kServices).value.toInt(), 6);
}

TEST_F(ToolBarTest, MetersStandAtTheirPlacesAndAnOverLevelLightsTheLamp)
{
    auto bar = makeBar();
    const std::vector<int32_t>& inputs = bar->meterPositions(ZEPHRA::ToolBarLayout::kInputs);
    ASSERT_EQ(inputs.size(), static_cast<size_t>(ZEPHRA::ZephraChInfo::getInputChCount()));
    // From channel 8 to 15 the positions grow by 49 over 7 steps, 7 pixels each on average.
    // Between 7 and 8 the step is 13, which leaves a wider gap after the first eight meters.
    EXPECT_EQ(inputs[7], 60);
    EXPECT_EQ(inputs[8], 73);
    EXPECT_EQ(inputs[15], 122);
    EXPECT_EQ(bar->meterPositions(ZEPHRA::ToolBarLayout::kStereoInputs), (std::vector<int32_t> { 135, 140 }));

    // The input point setting chooses the tap: 0, 1, 2 -> 2, 19, 20; 3 keeps the blocks.
    const int32_t points[] = { 2, 19, 20 };
    for (int32_t setting = 0; setting < 3; ++setting) {
        change(*bar, View_ToolBar::kInputPointSlot, "/Setup/Meter:0/Input:0/Point:0", KVariant(setting));
        EXPECT_EQ(bar->meterBlock(ZEPHRA::ToolBarLayout::kInputs),
            ZEPHRA::ZephraMeterPool::getMeterIndex(0, points[setting]));
    }
    // Stored without change(), so that the failure result of refreshMeterSources() can be seen.
    // The block still is the one for point 20, left by the last pass of the loop.
    param("/Setup/Meter:0/Input:0/Point:0").value = KVariant(static_cast<int32_t>(3));
    EXPECT_EQ(bar->refreshMeterSources(), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(bar->meterBlock(ZEPHRA::ToolBarLayout::kInputs), ZEPHRA::ZephraMeterPool::getMeterIndex(0, 20));

    const auto block = static_cast<uint32_t>(bar->meterBlock(ZEPHRA::ToolBarLayout::kInputs));
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    const QImage over = UIWidgets::ResourceCache::instance().pixmap(":/ToolBar/toolbar_meter_over_mono").toImage();
    const QImage overOff
        = UIWidgets::ResourceCache::instance().pixmap(":/ToolBar/toolbar_meter_over_mono_off").toImage();
    // If both lamp pictures had the same colour at 2, 2, the comparison below would prove nothing.
    ASSERT_NE(over.pixel(2, 2), overOff.pixel(2, 2));
    // Level 127 has to light the lamp, and 60 has to put it out again on the same bar.
    for (const auto& row : { std::make_pair(uint8_t(127), over), std::make_pair(uint8_t(60), overOff) }) {
        ASSERT_EQ(pool.setMeterValue(block, 8, row.first, false), 0);
        const QImage meter = paintedImage(*button(*bar, "Meter"));
        // The level was set for channel 8, whose meter stands at x 73. The lamp's top left corner
        // is at 73, 5 of the button, so pixel 2, 2 of the picture appears at 75, 7.
        EXPECT_EQ(meter.pixel(73 + 2, 5 + 2), row.second.convertToFormat(QImage::Format_ARGB32).pixel(2, 2))
            << int(row.first);
    }
    // The pool is a single shared instance, so the levels set here would otherwise reach later
    // tests.
    pool.resetLevels();
}

TEST_F(ToolBarTest, WithUseCpuLoadTheBarSamplesTheLoadFileAndWritesItTimesTen)
{
    // Has to come before makeBar(): the bar already has its sampler when it is built, as the check
    // right after shows.
    const ProductSettingsScope settings("[Setting]\nUseCpuLoad = ON\n");
    QTemporaryDir scratch;
    const QString stat = scratch.filePath(QStringLiteral("stat"));
    // Replaces the whole file at each call. The QFile closes at the end of the lambda, so the text
    // is on disk before the next sample reads it.
    const auto writeStat = [&](const char* line) {
        QFile file(stat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line);
    };
    writeStat("cpu  100 0 100 800 0 0 0\ncpu0 1 2 3 4 5\n");
    auto bar = makeBar(stat);
    ASSERT_TRUE(bar->hasLoadSampler());
    EXPECT_TRUE(button(*bar, "CpuMeter")->isVisible());
    ASSERT_EQ(bar->eventOpen(QRect(0, 0, 800, 46), QVariantMap()), 0);
    EXPECT_TRUE(bar->isLoadTimerRunning());
    // -1 means that there is no load figure yet, as distinct from a load of 0.
    EXPECT_EQ(bar->lastLoad(), -1);
    // Closed before the manual samples, so that the timer can't take one in between and shift the
    // differences.
    bar->eventClose();
    // The timer's work, step by step: the first sample has nothing to compare with, the next
    // one sees 75 % busy; an idle machine (load 0) writes nothing.
    bar->takeLoadSample();
    EXPECT_EQ(bar->lastLoad(), -1);
    EXPECT_TRUE(param(kCpuLoad).writes.empty());
    // The total goes from 1000 to 1400 and the idle part, the fourth number, from 800 to 900. Of
    // 400 new ticks 300 were busy, which gives 75 %.
    writeStat("cpu  250 0 250 900 0 0 0\n");
    bar->takeLoadSample();
    EXPECT_EQ(bar->lastLoad(), 75);
    ASSERT_EQ(param(kCpuLoad).writes.size(), 1u);
    // The model takes the load times ten, so 75 is written as 750.
    EXPECT_EQ(param(kCpuLoad).writes[0].first.toInt(), 750);
    EXPECT_EQ(param(kCpuLoad).writes[0].second, 0u);
    // The total and the idle part both grow by 100, so nothing was busy. lastLoad() becomes 0, but
    // the number of writes stays at one.
    writeStat("cpu  250 0 250 1000 0 0 0\n");
    bar->takeLoadSample();
    EXPECT_EQ(bar->lastLoad(), 0);
    EXPECT_EQ(param(kCpuLoad).writes.size(), 1u);
}

TEST_F(ToolBarTest, InTheEditorTheRecorderAndAccountTabsAreOffAndOnlyTheCueIndicatorShows)
{
    // Like the load setting, this is in force before the bar is built.
    const ProductSettingsScope settings("[ProductInfo]\nApplicationType = EDITOR\n");
    auto bar = makeBar();
    EXPECT_FALSE(button(*bar, "Access")->isClickable());
    // The states of the tabs are checked after opening, as in the first test, where the recorder
    // tab is enabled at this point.
    ASSERT_EQ(bar->eventOpen(QRect(0, 0, 800, 46), QVariantMap()), 0);
    EXPECT_FALSE(button(*bar, "Recorder")->isEnabled());
    EXPECT_FALSE(button(*bar, "AccountAndMessage")->isEnabled());
    EXPECT_TRUE(button(*bar, "System")->isEnabled());

    // Both indicators get a value under which they could light, so a dark Access field is due to
    // the editor and not to a missing condition.
    param("/Status/USBStorage:0/ConnectStatus:0").value = KVariant(static_cast<int32_t>(3));
    param("/Volatile/Cue:0/ActiveCategory:0").value = KVariant(static_cast<int32_t>(1));
    const QImage access = paintedImage(*button(*bar, "Access"));
    const QImage cue = paintedImage(*button(*bar, "Cue"));
    const QImage cueImage = UIWidgets::ResourceCache::instance()
                                .pixmap(QStringLiteral(":/ToolBar/toolBar_indic_cue"))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    // The point 20, 7 is about the middle of both indicator fields, which are 14 pixels high and
    // 40 or 42 wide.
    EXPECT_EQ(cue.pixel(20, 7), cueImage.pixel(20, 7));
    const QImage accessImage = UIWidgets::ResourceCache::instance()
                                   .pixmap(QStringLiteral(":/ToolBar/toolBar_indic_access"))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(access.pixel(20, 7), accessImage.pixel(20, 7)) << "never in the editor";
    bar->eventClose();
}

} // namespace
