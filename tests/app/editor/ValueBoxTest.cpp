// The strip's value box with its entry, and the FX and mute keys, on a controller whose model runs.
#include "EditorTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "editor/Widget_EditorBusKeys.h"
#include "editor/Widget_EditorLabelTextBox.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <memory>

using ZEPHRA::Widget_EditorLabelTextBox;

namespace EditorTest {
namespace {

// The level is an integer in hundredths of the number shown: -1250 reads as -12.50, and the lowest
// value, -32768, reads as -140.0.
const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";

// Each test starts at level -1250 with the main window active, and expected values such as the
// encoder's first result depend on that start.
class ValueBoxTest : public ModelRunningFixture {
protected:
    void SetUp() override
    {
        ModelRunningFixture::SetUp();
        ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_EditorSendsOnFader"), QVariantMap()), 0);
        m_host = m_gui.holder(QStringLiteral("View_EditorSendsOnFader"))->instance();
        ASSERT_NE(m_host, nullptr);
        // Focus goes only to a widget of the active window.
        m_gui.mainWindow()->show();
        QApplication::setActiveWindow(m_gui.mainWindow());
        // Activation can arrive through the event loop, so the wait lets events run; without an
        // active window the hasFocus() checks would fail.
        ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([this] { return m_gui.mainWindow()->isActiveWindow(); }));
        write(kLevel, KVariant(-1250));
    }
    void TearDown() override
    {
        // The level goes back to the bottom of its range before the base class tears down what the
        // write goes through.
        write(kLevel, KVariant(-32768));
        m_gui.mainWindow()->hide();
        ModelRunningFixture::TearDown();
    }

    void write(const char* path, const KVariant& value)
    {
        // A negative result is a refusal. The assertion leaves only this helper, so a test whose
        // write failed is marked failed but keeps running.
        ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
    }
    int32_t integer(const char* path) const { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }

    // A strip's value box bound to input 1's fader level.
    std::unique_ptr<Widget_EditorLabelTextBox> valueBox()
    {
        ZEPHRA::EditorValueBoxStyle style = ZEPHRA::kChStripValueBoxStyle;
        style.parameterName = kLevel;
        // The box gets m_host as its parent while the unique_ptr owns it, so it has to be
        // destroyed before the view; deleted first, it leaves its parent's child list.
        auto box = std::make_unique<Widget_EditorLabelTextBox>(m_host);
        box->applyStyle(style);
        box->setEditExpression(&ZEPHRA::editorLevelExpression());
        box->setGeometry(0, 0, 50, 27);
        box->show();
        return box;
    }
    // Needs an open entry, since lineEdit() can be null otherwise. Selecting all first makes the
    // typed text replace the old number, and Return then commits it.
    static void type(Widget_EditorLabelTextBox& box, const char* text)
    {
        QLineEdit& edit = box.lineEdit()->edit();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(text));
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    UIWidgets::View* m_host = nullptr;
};

TEST_F(ValueBoxTest, TheBoxShowsTheLevelAndFadesWithoutOne)
{
    const auto box = valueBox();
    // Starts as the opposite of what is expected, so the check below proves that shownText() sets
    // it.
    bool faded = true;
    EXPECT_EQ(box->shownText(faded), QStringLiteral("-12.50"));
    EXPECT_FALSE(faded);
    // The box follows the parameter with no refresh call. At three digits before the point only
    // one decimal is left: -105.25 shows as -105.2.
    write(kLevel, KVariant(-10525));
    EXPECT_EQ(box->shownText(faded), QStringLiteral("-105.2"));

    Widget_EditorLabelTextBox unbound(m_host);
    unbound.setText(QStringLiteral("---"));
    EXPECT_EQ(unbound.shownText(faded), QStringLiteral("---"));
    EXPECT_TRUE(faded);
    QTest::mouseClick(&unbound, Qt::LeftButton);
    EXPECT_FALSE(unbound.hasFocus()) << "no level, no focus";
    EXPECT_EQ(unbound.lineEdit(), nullptr);
}

TEST_F(ValueBoxTest, TheFirstClickFocusesAndTheSecondOpensTheEntryWithoutWriting)
{
    const auto box = valueBox();
    QTest::mouseClick(box.get(), Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->isEditing());
    QTest::mouseClick(box.get(), Qt::LeftButton);
    ASSERT_TRUE(box->isEditing());
    EXPECT_NE(qobject_cast<ZEPHRA::Widget_ZephraLineEdit*>(box->lineEdit()), nullptr) << "the console's line edit";
    EXPECT_EQ(box->lineEdit()->edit().text(), QStringLiteral("-12.50"));
    // The whole number comes up selected, so the first key typed replaces it.
    EXPECT_EQ(box->lineEdit()->edit().selectedText(), QStringLiteral("-12.50"));

    const struct {
        int32_t level;
        const char* shown;
    } openings[] = { { -10525, "-105.2" }, { -32768, "-140.0" } };
    for (const auto& opening : openings) {
        // Closes the entry left open by the clicks above or by the previous round, so that Return
        // on the box has to open a new one.
        box->closeEdit();
        write(kLevel, KVariant(opening.level));
        box->setFocus();
        QTest::keyClick(box.get(), Qt::Key_Return);
        ASSERT_TRUE(box->isEditing());
        EXPECT_EQ(box->lineEdit()->edit().text(), QString::fromLatin1(opening.shown));
        // The shown text is shorter than the stored value: -105.2 written back would give -10520,
        // so an unchanged -10525 proves that opening did not write.
        EXPECT_EQ(integer(kLevel), opening.level) << "opening writes nothing";
    }
}

TEST_F(ValueBoxTest, ReturnWritesTheTypedLevelWithinTheRangeAndNonsenseWritesNothing)
{
    const auto box = valueBox();
    // Typed numbers are scaled by 100 and held within -32768 to 1000: 20 would be 2000 and ends at
    // 1000. Order matters: "abc" must leave the -650 of the row before it. Spaces around a number
    // are ignored.
    const struct {
        const char* typed;
        int32_t level;
    } rows[] = { { "-200", -32768 }, { "20", 1000 }, { "-6.5", -650 }, { "abc", -650 }, { " 3 ", 300 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        box->setFocus();
        ASSERT_EQ(box->startEdit(), 0);
        type(*box, row.typed);
        EXPECT_EQ(integer(kLevel), row.level);
        EXPECT_FALSE(box->isEditing()) << "the entry hands the focus back and closes";
    }
}

TEST_F(ValueBoxTest, ALevelChangeWhileTypingClosesTheEntry)
{
    const auto box = valueBox();
    box->setFocus();
    ASSERT_EQ(box->startEdit(), 0);
    ASSERT_TRUE(box->isEditing());
    // Declared before the address, which is built on a pointer to it, so that it is destroyed
    // after it.
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress level(&fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr, "InputChannel/Fader/Level");
    ASSERT_GE(level.setValue(KVariant(-300), 0), 0);
    // The level was set on the model's address and not through the GUI, so this call delivers the
    // change to the box.
    m_gui.onFacadeDataChanged();
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(box->hasFocus());
    // Closing again with no entry open still returns 0.
    EXPECT_EQ(box->closeEdit(), 0);
}

TEST_F(ValueBoxTest, TheEncoderStepsCoarseOrFine)
{
    const auto box = valueBox();
    // Each row starts from the level the last one left. A fine step adds 5 (-1250 to -1245).
    // Coarse steps are not a fixed amount: one goes up 245 to -1000, then two go down 400 to
    // -1400.
    const struct {
        int32_t delta;
        uint8_t fine;
        int32_t level;
    } steps[] = { { 1, 1, -1245 }, { 1, 0, -1000 }, { -2, 0, -1400 } };
    for (const auto& step : steps) {
        UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(), step.delta, 0, step.fine);
        EXPECT_TRUE(box->panelEncoderEvent(&event));
        EXPECT_EQ(integer(kLevel), step.level) << step.delta << " fine " << int(step.fine);
    }
}

TEST_F(ValueBoxTest, KeysShowTheirNamesOrNumberedDefaults)
{
    // The index counts from 0 and the default caption from 1, so index 2 reads MUTE 3 and matches
    // MuteMaster:2 in the paths below.
    ZEPHRA::Widget_EditorFxButton fx(m_host, 0);
    ZEPHRA::Widget_EditorMuteButton mute(m_host, 2);
    EXPECT_EQ(fx.caption(), QStringLiteral("FX 1"));
    EXPECT_EQ(mute.caption(), QStringLiteral("MUTE 3"));
    EXPECT_EQ(fx.buttonMode(), 2);
    EXPECT_EQ(mute.buttonMode(), 0);
    EXPECT_EQ(fx.stateCount(), 2);
    EXPECT_EQ(mute.stateFace(1)->style.backgroundType, UIWidgets::BackgroundNinePatch);

    // The second argument is the length of the text: 4 for Hall, 5 for Drums.
    write("/Mixing/FxBus:0/Label:0/Name:0", KVariant("Hall", 4));
    write("/Setup/MuteMaster:2/Name:0", KVariant("Drums", 5));
    EXPECT_EQ(fx.caption(), QStringLiteral("Hall"));
    EXPECT_EQ(mute.caption(), QStringLiteral("Drums"));

    mute.resize(62, 36);
    mute.show();
    // With no position given, the click lands at the key's centre. Each click flips the parameter,
    // so two bring it back to 0.
    QTest::mouseClick(&mute, Qt::LeftButton);
    EXPECT_EQ(integer("/Setup/MuteMaster:2/On:0"), 1);
    QTest::mouseClick(&mute, Qt::LeftButton);
    EXPECT_EQ(integer("/Setup/MuteMaster:2/On:0"), 0);

    fx.setState(1, false);
    EXPECT_EQ(fx.state(), 1) << "the panel sets the state";
    EXPECT_EQ(integer("/Setup/MuteMaster:2/On:0"), 0);
    // TearDown here restores only the level, so the test clears the names it wrote. The checks
    // above do not end the test when they fail, so this still runs.
    write("/Mixing/FxBus:0/Label:0/Name:0", KVariant("", 0));
    write("/Setup/MuteMaster:2/Name:0", KVariant("", 0));
}

} // namespace
} // namespace EditorTest
