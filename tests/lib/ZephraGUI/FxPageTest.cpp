/*
 * Builds the effect page for a range of type numbers over fake model data and checks its layout,
 * paging, background, tempo labels, note pictures and delay-time entry. The fixture owns the fake
 * parameters and an active window with a host widget in it, and the host turns the effect aliases
 * into the paths of those parameters. The parameters are in place and joined to the host before a
 * page is built. A test then writes a value and notifies, or sends a click, and reads the state of
 * the page's child widgets, found by object name.
 */
#include "CommonTestSupport.h"
#include "FxTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_FxLayout.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace ZEPHRA;
using FxTest::FxHost;
using UIWidgets::PAButton;
using UIWidgets::PALabel;

namespace {

// The lowest int32_t, which the page's update calls give when they have nothing to update; success
// is 0.
const int32_t kFailed = static_cast<int32_t>(0x80000000);
// Fills the whole picture of a note in these tests, so a single pixel tells whether a note was
// drawn.
const QColor kNoteColour(0, 255, 0);

// The product settings of an application type while it lives (read from a settings file of
// their own); the default settings come back at the end.
class ApplicationTypeScope {
public:
    explicit ApplicationTypeScope(const char* type) { load(type); }
    ~ApplicationTypeScope() { load("none"); }
    ApplicationTypeScope(const ApplicationTypeScope&) = delete;
    ApplicationTypeScope& operator=(const ApplicationTypeScope&) = delete;

private:
    // A void function of its own, because the ASSERT macros return from the function they stand
    // in, which a constructor or destructor does not allow.
    static void load(const char* type)
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile settings(folder.filePath(QStringLiteral("SystemSetting.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QByteArray("[ProductInfo]\nApplicationType = ") + type + "\n");
        // Closing writes the buffered text out, so that load() reads a complete file.
        settings.close();
        // The settings are found through the current directory, so it points to the folder just
        // for the load. It is put back before the temporary folder is deleted at the end of this
        // function.
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        EXPECT_EQ(ZephraProductInfo::getInstance().load(), 0);
        QDir::setCurrent(previous);
    }
};

class FxPageTest : public CommonFixture {
protected:
    FxPageTest()
    {
        m_effect.flat = true;
        for (const char* name : { "SyncOn", "Note", "NoteL", "NoteR", "DelayL" })
            m_effect.addParameter(name);
        m_window.resize(600, 450);
        // The window is the parent and deletes the host; the pointer kept here does not own it.
        m_host = new FxHost(&m_window);
        m_host->setGeometry(0, 0, 600, 450);
        m_host->setModelCollection(&m_model, nullptr);
        m_host->setModelNode(&m_effect, nullptr);
        m_window.show();
        m_window.activateWindow();
        // A widget gets the keyboard focus only in an active window, and the paging test compares
        // QApplication::focusWidget().
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
    }

    // The caller owns the page although the host is its parent: it is deleted within the test,
    // before the fixture, and a Qt child leaves its parent when it is deleted. The insert kind and
    // the id 5 given here come back in the request that the delay-time test checks.
    std::unique_ptr<Widget_Fx> make(uint32_t type)
    {
        auto fx = std::make_unique<Widget_Fx>(
            m_host, type, 0, 0, 528, 420, EffectType::InsertFx, 5, ZephraChInfo(ZephraChInfo::kInput, 2));
        fx->show();
        return fx;
    }

    static QString backgroundOf(Widget_Fx& fx)
    {
        auto* panel = fx.findChild<UIWidgets::PABase*>(QStringLiteral("BackGround"));
        // A missing panel gives a text that equals no picture name, so the comparison fails
        // readably instead of crashing.
        return panel != nullptr ? QString::fromLatin1(panel->background().source()) : QStringLiteral("(none)");
    }

    // For pages that already exist: the notify is what lets them react to the new value. A page
    // built afterwards needs only the value.
    static void setValue(FakeModelData& data, int32_t value)
    {
        data.value = KVariant(value);
        data.notify(1);
    }

    FakeCollection m_model;
    FakeCollection m_effect;
    // The effect paths name FX:1 because the host replaces the effect aliases with exactly that;
    // with another number the controls would not find their data.
    FakeModelData& m_bypass = m_model.addParameter("/FX/FX:1/Bypass:0");
    FakeModelData& m_interval = m_model.addParameter("/ConsoleSetup/Tap:0/Interval:0");
    FakeModelData& m_muteSafe = m_model.addParameter("/Setup/MuteSafe:0/FX:1/On:0");
    FakeModelData& m_mixBalance = m_model.addParameter("/FX/FX:1/MixBalance:0");
    // Declared after the collections, so the window and the host inside it are destroyed first,
    // while the model data they are bound to still exists.
    QWidget m_window;
    FxHost* m_host = nullptr;
};

struct PageCase {
    uint32_t type;
    int32_t pages;
    // Left edges of the tabs; there is one for each page.
    std::vector<int> tabXs;
    // Counts the sliders of all the pages together, not of the page shown.
    int sliders;
    std::vector<const char*> noteBases;
};

TEST_F(FxPageTest, EachTypeHasItsPagesTabsSlidersAndNoteBases)
{
    // A tab is 56 wide and the row is centred on x 248, so n tabs start at 248 - 28 n: two at 192,
    // three at 164 and four at 136.
    const PageCase cases[] = {
        { 0, 2, { 192, 248 }, 8, {} },
        { 2, 2, { 192, 248 }, 8, {} },
        { 5, 3, { 164, 220, 276 }, 11, {} },
        { 7, 3, { 164, 220, 276 }, 11, {} },
        { 8, 2, { 192, 248 }, 7, { "BaseMonoDelayNote" } },
        { 9, 3, { 164, 220, 276 }, 10, { "StereoDelay_NoteL", "StereoDelay_NoteR" } },
        { 10, 4, { 136, 192, 248, 304 }, 16,
            { "DelayLcr_NoteL", "DelayLcr_NoteC", "DelayLcr_NoteR", "DelayLcr_NoteFeedback" } },
        { 11, 3, { 164, 220, 276 }, 15, { "Echo_NoteL", "Echo_NoteR", "Echo_NoteFeedbackL", "Echo_NoteFeedbackR" } },
        { 12, 2, { 192, 248 }, 7, { "BasePingPongDelayNote" } },
        { 13, 2, { 192, 248 }, 6, { "Chorus_Note" } },
        { 14, 2, { 192, 248 }, 6, { "Flange_Note" } },
        { 15, 2, { 192, 248 }, 5, { "Symphonic_Note" } },
        { 16, 2, { 192, 248 }, 8, { "Phaser_Note" } },
        { 17, 4, { 136, 192, 248, 304 }, 15, { "DualPitch_Note1", "DualPitch_Note2" } },
        { 18, 0, {}, 0, {} },
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.type);
        const auto fx = make(c.type);
        EXPECT_EQ(fx->tag(), 400);
        EXPECT_EQ(fx->geometry(), QRect(0, 0, 528, 420));
        EXPECT_EQ(fx->pageCount(), c.pages);
        // Must hold before the loop below, which uses the indexes of tabXs on the page's own tabs.
        ASSERT_EQ(fx->pageTabs().size(), c.tabXs.size());
        for (size_t index = 0; index < c.tabXs.size(); ++index) {
            PAButton* tab = fx->pageTabs()[index];
            EXPECT_EQ(tab->objectName(), QString::number(index + 1));
            EXPECT_EQ(tab->text(), QString::number(index + 1));
            // The tag counts from 0 as the page index does, while the name and the text count from
            // 1.
            EXPECT_EQ(tab->tag(), static_cast<int>(index));
            EXPECT_EQ(tab->geometry(), QRect(c.tabXs[index], 371, 56, 42));
            EXPECT_EQ(tab->state(), index == 0 ? 1 : 0);
        }
        EXPECT_EQ(fx->findChildren<Widget_Slider*>().size(), c.sliders);
        for (const char* name : c.noteBases)
            EXPECT_NE(fx->findChild<UIWidgets::PABase*>(QLatin1String(name)), nullptr) << name;
        ASSERT_NE(fx->scrollArea(), nullptr);
        EXPECT_EQ(fx->scrollArea()->tag(), 402);
        ASSERT_NE(fx->scrollArea()->content(), nullptr);
        // The pages lie side by side, each 500 wide: the four of type 10 make 2000.
        EXPECT_EQ(fx->scrollArea()->content()->width(), c.type < 18 ? 500 * c.pages : 0);

        // Types 8 to 17 carry the two tempo labels; those below 8 and type 18, which has no pages,
        // must not have them.
        const bool tempo = c.type >= 8 && c.type < 18;
        EXPECT_EQ(fx->findChild<PALabel*>(QStringLiteral("LabelBPM")) != nullptr, tempo);
        EXPECT_EQ(fx->findChild<PALabel*>(QStringLiteral("LabelBPMValue")) != nullptr, tempo);
    }
    // No type has a single page; one would get no tabs.
    EXPECT_EQ(FxPageTabs(QStringList { Widget_Fx::pageTabLabel(0) }).records(), nullptr);
}

TEST_F(FxPageTest, ControlsKeepTheirNamesPlacesAndParameters)
{
    struct Control {
        uint32_t type;
        const char* name;
        // In coordinates of the scroll content, the parent checked below, so x also tells the
        // page: 1256 is 256 on the third page, and 629 is 129 on the second.
        QRect geometry;
        // Null means that the binding is not checked for this row, not that the control must be
        // unbound.
        FakeModelData* bound;
    };
    FakeModelData* note = m_effect.parameter("Note");
    // Names are matched to the character: the blank in "Slider_ Chorus_Note" belongs to the name.
    const Control controls[] = {
        { 5, "RevR3_FeedbackGain", QRect(1256, 200, 240, 46), nullptr },
        { 0, "RevHD_RoomSize", QRect(40, 54, 44, 210), nullptr },
        { 0, "RevHD_MixBalance", QRect(416, 53, 44, 210), &m_mixBalance },
        { 13, "Slider_ Chorus_Note", QRect(629, 157, 240, 46), note },
        { 13, "Chorus_Note", QRect(819, 133, 34, 24), note },
        { 14, "FLANGE_Frequency", QRect(129, 31, 240, 46), nullptr },
        { 15, "Slicer_Symphonic_Note", QRect(629, 157, 240, 46), note },
        { 12, "PingPongDelay_Note", QRect(506, 157, 240, 46), note },
        { 12, "BasePingPongDelayNote", QRect(696, 137, 34, 20), note },
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const auto fx = make(c.type);
        auto* widget = fx->findChild<UIWidgets::PAWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), fx->scrollArea()->content());
        EXPECT_EQ(widget->geometry(), c.geometry);
        if (c.bound != nullptr) {
            EXPECT_EQ(widget->modelData(0), c.bound);
        }
    }

    const auto delay = make(9);
    auto* lowPass = delay->findChild<Widget_Slider*>(QStringLiteral("StereoDelay_LPF"));
    auto* feedback = delay->findChild<Widget_Slider*>(QStringLiteral("StereoDelay_FeedbackGainL"));
    ASSERT_NE(lowPass, nullptr);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(lowPass->barMode(), 3) << "the bar runs from the knob to the far end";
    EXPECT_FALSE(lowPass->nominalMark());
    EXPECT_TRUE(feedback->nominalMark());
    // The slider takes the focus by a click, but not by the Tab key.
    EXPECT_EQ(feedback->focusPolicy(), Qt::ClickFocus);
}

TEST_F(FxPageTest, PagesFollowTheOffsetAndTheTabs)
{
    const auto fx = make(0);
    UIWidgets::PAScrollArea* area = fx->scrollArea();
    // The next page becomes the current one at half a page width: with 500 pixels a page, 249 is
    // still page 0 and 250 is page 1.
    area->setOffsetValue(249);
    EXPECT_EQ(fx->currentPage(), 0);
    area->setOffsetValue(250);
    EXPECT_EQ(fx->currentPage(), 1);
    // The tabs follow the offset only when asked.
    ASSERT_EQ(fx->updatePage(), 0);
    EXPECT_EQ(fx->pageTabs()[0]->state(), 0);
    EXPECT_EQ(fx->pageTabs()[1]->state(), 1);

    // Starts again from the first page, so that the click on the second tab is a real change and
    // gives one signal.
    ASSERT_EQ(fx->setPage(0), 0);
    auto* reverbTime = fx->findChild<Widget_Slider*>(QStringLiteral("RevHD_ReverbTime"));
    ASSERT_NE(reverbTime, nullptr);
    // A tab click moves the focus only if it is already somewhere inside the page, so it is placed
    // there first; the end of the test checks the other case.
    reverbTime->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(fx->containsFocus());

    QSignalSpy changed(fx.get(), &Widget_Fx::pageChanged);
    // The point is the middle of the 56 by 42 tab.
    QTest::mouseClick(fx->pageTabs()[1], Qt::LeftButton, Qt::NoModifier, QPoint(28, 21));
    EXPECT_EQ(changed.count(), 1);
    // One page width for page 1.
    EXPECT_EQ(area->offsetValue(), 500);
    EXPECT_EQ(fx->currentPage(), 1);
    EXPECT_EQ(fx->pageTabs()[0]->state(), 0);
    EXPECT_EQ(fx->pageTabs()[1]->state(), 1);
    EXPECT_EQ(QApplication::focusWidget(), fx->findChild<Widget_Slider*>(QStringLiteral("RevHD_HighRatio")))
        << "the top-left slider of the new page";

    // Takes the focus away from RevHD_HighRatio, which is disabled next, so that the call has to
    // choose a slider anew.
    reverbTime->setFocus(Qt::OtherFocusReason);
    fx->findChild<Widget_Slider*>(QStringLiteral("RevHD_HighRatio"))->setEnabled(false);
    EXPECT_EQ(fx->focusFirstSliderOfPage(), 0);
    EXPECT_EQ(QApplication::focusWidget(), fx->findChild<Widget_Slider*>(QStringLiteral("RevHD_HPF")))
        << "a disabled slider is passed over";

    // Without focus inside, a tab only pages.
    QApplication::focusWidget()->clearFocus();
    QTest::mouseClick(fx->pageTabs()[0], Qt::LeftButton, Qt::NoModifier, QPoint(28, 21));
    EXPECT_EQ(fx->currentPage(), 0);
    EXPECT_FALSE(fx->containsFocus());
}

TEST_F(FxPageTest, TheBackgroundFollowsTheBypass)
{
    const struct {
        uint32_t type;
        // Not compared with 1: the 2 in the row of type 17 gives the off picture too.
        int32_t bypass;
        const char* background;
    } cases[] = {
        { 0, 0, ":/FX/FX_bg_rev_on" },
        { 6, 1, ":/FX/FX_bg_er_off" },
        { 9, 1, ":/FX/FX_bg_delay_off" },
        { 12, 0, ":/FX/FX_bg_delay_on" },
        { 17, 2, ":/FX/FX_bg_mod_off" },
        { 18, 0, ":/FX/FX_bg_not_available" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // No notify here: the page made next must take the value up while it is built.
        m_bypass.value = KVariant(c.bypass);
        const auto fx = make(c.type);
        EXPECT_EQ(backgroundOf(*fx), QLatin1String(c.background));
    }

    // The page is built bypassed, so the picture of the on state can only come from the change
    // that follows.
    m_bypass.value = KVariant(int32_t(1));
    const auto delay = make(9);
    setValue(m_bypass, 0);
    EXPECT_EQ(backgroundOf(*delay), QStringLiteral(":/FX/FX_bg_delay_on")) << "at once when released";

    const auto unknown = make(18);
    // Type 18 has no pair of on and off pictures to choose from, so the update fails, although the
    // page got its not-available picture when it was built.
    EXPECT_EQ(unknown->updateBackground(), kFailed);

    // The content area lies over the background and paints nothing: it must not claim to be
    // opaque, or the screen would not draw the background below it.
    setValue(m_bypass, 0);
    const auto reverb = make(0);
    EXPECT_FALSE(reverb->scrollArea()->content()->isOpaquePaintEvent());
    EXPECT_FALSE(reverb->isOpaquePaintEvent());
    // The two flags say nothing about what is really drawn, so a pixel of the painted page is
    // checked as well.
    EXPECT_EQ(pixelAt(paintedImage(*reverb), 5, 102), QColor(255, 0, 0));
}

TEST_F(FxPageTest, TheEffectIconActsAsTheTypeButton)
{
    const auto fx = make(11);
    auto* icon = fx->findChild<PALabel*>(QStringLiteral("BaseMainSelectEffect"));
    auto* button = fx->findChild<PAButton*>(QStringLiteral("ButtonEffectType"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(button, nullptr);
    // source() gives a C string, so the text is compared and not the pointer.
    EXPECT_STREQ(icon->background().source(), ":/FX/FX_icon_echo");
    QSignalSpy released(button, &PAButton::released);
    // The icon itself has nothing to open; its click must arrive as one release of the type
    // button.
    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(released.count(), 1);

    const auto unknown = make(18);
    auto* plainIcon = unknown->findChild<PALabel*>(QStringLiteral("BaseMainSelectEffect"));
    ASSERT_NE(plainIcon, nullptr);
    EXPECT_STREQ(plainIcon->background().source(), ":/Common/Fx/Fx_bg_rev") << "no effect icon";
    QSignalSpy notPassed(unknown->findChild<PAButton*>(QStringLiteral("ButtonEffectType")), &PAButton::released);
    QTest::mouseClick(plainIcon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(notPassed.count(), 0);
}

TEST_F(FxPageTest, TheBPMFollowsTheTapIntervalAndTheSyncSwitch)
{
    const auto fx = make(8);
    auto* bpm = fx->findChild<PALabel*>(QStringLiteral("LabelBPM"));
    auto* value = fx->findChild<PALabel*>(QStringLiteral("LabelBPMValue"));
    ASSERT_NE(bpm, nullptr);
    ASSERT_NE(value, nullptr);
    // The tempo is 60000 divided by the interval: 500 gives 120. An interval of 0 counts as 1 and
    // gives 60000, and 60001 gives 0 because the division drops the fraction.
    for (const auto& [interval, text] :
        { std::pair<int32_t, const char*> { 500, "120" }, { 0, "60000" }, { 60001, "0" } }) {
        setValue(m_interval, interval);
        (void)paintedImage(*value);
        // Read after a paint, so that a label which renews its text only when drawn is up to date
        // as well.
        EXPECT_EQ(value->text(), QLatin1String(text)) << interval;
    }

    EXPECT_FALSE(bpm->isEnabled()) << "sync off";
    EXPECT_FALSE(value->isEnabled());
    // The text followed the interval while sync was off; the switch decides only whether the
    // labels are enabled.
    setValue(*m_effect.parameter("SyncOn"), 1);
    EXPECT_TRUE(bpm->isEnabled());
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(value->isVisible());

    const auto reverb = make(0);
    EXPECT_EQ(reverb->updateTempoLabels(), kFailed) << "no tempo group";
}

TEST_F(FxPageTest, TheEditorHidesTheBPMAndTheConsoleTypesHideMuteSafe)
{
    {
        // The scopes stand before the page, so it is built under their settings and destroyed
        // before they put the former ones back.
        const ApplicationTypeScope editor("editor");
        const MixerTypeScope console(6);
        const auto fx = make(9);
        EXPECT_TRUE(fx->findChild<PALabel*>(QStringLiteral("LabelBPM"))->isHidden());
        EXPECT_TRUE(fx->findChild<PALabel*>(QStringLiteral("LabelBPMValue"))->isHidden());
        EXPECT_TRUE(fx->findChild<PAButton*>(QStringLiteral("MSafe"))->isHidden());
    }
    // The other family's types are never current in this program but for tests.
    for (const int32_t mixerType : { 0, 5, 6, 1 }) {
        overrideCurrentMixerType(mixerType);
        const auto fx = make(0);
        // The override is needed just while the page is built, and it is taken back before the
        // ASSERT below could leave the test with it still set.
        overrideCurrentMixerType(-1);
        auto* muteSafe = fx->findChild<PAButton*>(QStringLiteral("MSafe"));
        ASSERT_NE(muteSafe, nullptr);
        EXPECT_EQ(muteSafe->isHidden(), mixerType != 1) << mixerType;
        // Hidden or shown, the button stays bound to the mute-safe parameter.
        EXPECT_EQ(muteSafe->modelData(0), &m_muteSafe);
    }
}

TEST_F(FxPageTest, NoteBasesPaintTheNoteOfTheirValue)
{
    const auto fx = make(9);
    auto* note = fx->findChild<UIWidgets::PABase*>(QStringLiteral("StereoDelay_NoteL"));
    ASSERT_NE(note, nullptr);
    FakeModelData& value = *m_effect.parameter("NoteL");
    // The size of a note base; the point 17, 10 used below is its middle.
    const QRect area(0, 0, 34, 20);

    setValue(value, 9);
    EXPECT_EQ(pixelsOtherThan(paintedImage(*note), area, kNoteColour), 0) << "the quarter note";

    // Past the table, below it, and with a missing picture: never the base's own grey.
    const QColor grey(QStringLiteral("lightgray"));
    for (const int32_t outside : { 15, -1 }) {
        setValue(value, outside);
        const QImage image = paintedImage(*note);
        EXPECT_NE(pixelAt(image, 17, 10), grey) << outside;
        // Nor may the note of the value 9 painted before remain.
        EXPECT_NE(pixelAt(image, 17, 10), kNoteColour) << outside;
    }
    setValue(value, 0);
    EXPECT_NE(pixelAt(paintedImage(*note), 17, 10), kNoteColour) << "the dashed line is missing here";
}

TEST_F(FxPageTest, EffectTypesByName)
{
    const struct {
        const char* name;
        // 19 means that no name matched, one past the type 18 that has no pages. Case does not
        // matter, but blanks do: "Echo " with a blank at its end is not found.
        int32_t type;
    } cases[] = { { "Echo", 11 }, { "ECHO", 11 }, { "revhdhall", 0 }, { "DualPitch", 17 }, { "REV HD HALL", 19 },
        { "", 19 }, { "Echo ", 19 } };
    for (const auto& c : cases)
        EXPECT_EQ(Widget_Fx::effectTypeOfName(QLatin1String(c.name)), c.type) << c.name;
}

TEST_F(FxPageTest, KindEnumTravelsInAVariant)
{
    // The delay-time request carries the kind in this form, so the enum must keep its own type in
    // the variant and not turn into a plain int.
    const QVariant kind = QVariant::fromValue(EffectType::FxBus);
    EXPECT_EQ(kind.userType(), qMetaTypeId<EffectType::KindEnum>());
    EXPECT_EQ(kind.value<EffectType::KindEnum>(), EffectType::FxBus);
    EXPECT_NE(QMetaType::typeName(qMetaTypeId<EffectType::KindEnum>()), nullptr);
}

TEST_F(FxPageTest, DelayTimeEntryOpensTheKeyboardPage)
{
    RecordingGUISystem guiSystem;
    const auto fx = make(9);
    // The unit is taken from a word in the label's object name, whatever its case and with or
    // without an underscore: "DelayMs" gives ms. If two words fit, the last one does not win:
    // "Frame_ms" gives frame. A name without such a word gives an empty unit.
    const struct {
        const char* labelName;
        const char* unit;
    } cases[] = { { "DelayL_Meter", "meter" }, { "Frame_ms", "frame" }, { "Base_FEET", "feet" }, { "DelayMs", "ms" },
        { "DelayL", "" } };
    for (const auto& c : cases) {
        // The page is the parent of the holder and the holder that of the label. Declared in this
        // order, each child is destroyed before its parent, which would otherwise delete an object
        // on the stack.
        UIWidgets::PAWidget holder(fx.get());
        // The label has no address of its own; the request takes the parameter name of the widget
        // around it.
        ASSERT_EQ(holder.setParameterName(QStringLiteral("$DelayL"), 0, false), 0);
        Widget_FocusableLabel label(&holder);
        label.setObjectName(QLatin1String(c.labelName));
        fx->releasedDelayTime(&label);
        ASSERT_EQ(guiSystem.opened.size(), 1u) << c.labelName;
        const RecordingGUISystem::Request& request = guiSystem.opened.front();
        EXPECT_EQ(request.viewName, QStringLiteral("View_KeyboardDelayTime"));
        EXPECT_TRUE(request.post);
        EXPECT_EQ(request.properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("DelayTime"));
        EXPECT_EQ(request.properties.value(QStringLiteral("_Unit")).toString(), QLatin1String(c.unit));
        EXPECT_EQ(request.properties.value(QStringLiteral("_MMSAddress")).toString(), QStringLiteral("$DelayL"));
        const QVariant kind = request.properties.value(QStringLiteral("_FX_KIND"));
        EXPECT_EQ(kind.userType(), qMetaTypeId<EffectType::KindEnum>());
        EXPECT_EQ(kind.value<EffectType::KindEnum>(), EffectType::InsertFx);
        // The type is checked too, because toUInt() would also turn an int or a text into 5.
        EXPECT_EQ(request.properties.value(QStringLiteral("_FX_ID")).userType(), QMetaType::UInt);
        EXPECT_EQ(request.properties.value(QStringLiteral("_FX_ID")).toUInt(), 5u);
        // The title, unit, address, kind and id checked above, and nothing more.
        EXPECT_EQ(request.properties.size(), 5);
        // Emptied so that the count of 1 holds for each pass by itself.
        guiSystem.opened.clear();
    }

    // Its parent is the page, not a holder with a parameter name, so there is no address to edit;
    // like a null label, it must open nothing.
    Widget_FocusableLabel unbound(fx.get());
    fx->releasedDelayTime(&unbound);
    fx->releasedDelayTime(nullptr);
    EXPECT_TRUE(guiSystem.opened.empty());
}

} // namespace
