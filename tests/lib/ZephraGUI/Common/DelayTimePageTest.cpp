/*
 * Tests the keyboard page for delay times against a fake delay parameter and a fake selected
 * channel. Each case opens the page with a property map, which decides the unit, the bound
 * parameter or effect and the channel the page belongs to. The tests then type text, confirm it or
 * move the channel selection, and look at the parameter's writes, the warnings and the recorded
 * closings. One page serves all openings within a test, so what an earlier opening left behind is
 * part of what is checked.
 */
#include "EntryPageSupport.h"
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraEffectType.h"
#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"

#include <memory>
#include <typeinfo>

using ZEPHRA::View_KeyboardDelayTime;
using ZEPHRA::ZephraChInfo;

namespace {

// The index in the address is zero-based: InputChannel:4 is the fifth input, the channel kFifth
// stands for.
const char* const kDelay = "/Mixing/InputChannel:4/Delay:0/Time:0";
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

class DelayTimePageTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        m_delay = &m_model.addParameter(kDelay);
        // Microseconds, typed as milliseconds.
        m_delay->scaling = 1000;
        // With a scaling of 1000 the range ends at 1000 ms, and the starting value 12500 reads as
        // 12.5 ms.
        m_delay->maximum = KVariant(static_cast<int32_t>(1000000));
        m_delay->value = KVariant(static_cast<int32_t>(12500));
        m_selected = &m_model.addParameter(kSelected);
        // The selection holds a packed channel id, not a small index, so the range is opened up to
        // the largest int32_t.
        m_selected->maximum = KVariant(static_cast<int32_t>(0x7FFFFFFF));
        m_selected->value = KVariant(static_cast<int32_t>(kFifth.toId()));
        // Built last, when both parameters are already in the model.
        m_page = std::make_unique<View_KeyboardDelayTime>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The page goes before the base class takes its part down. As a member it would otherwise
        // live until the fixture's destructor, after TearDown() has finished.
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    int32_t open(const QVariantMap& properties) { return EntryPageTest::openPage(*m_page, properties); }
    QString unitLabel() const { return m_page->findChild<UIWidgets::PALabel*>(QStringLiteral("LabelUnit"))->text(); }
    size_t pageClosings() const { return m_guiSystem.closed("LayerIncoming", "View_KeyboardDelayTime"); }
    void select(const ZephraChInfo& channel)
    {
        // The value is stored before the notification, so a listener that reads the parameter when
        // called sees the new channel.
        m_selected->value = KVariant(static_cast<int32_t>(channel.toId()));
        m_selected->notify(1);
    }

    const ZephraChInfo kFifth { ZephraChInfo::kInput, 4 };
    const ZephraChInfo kSixth { ZephraChInfo::kInput, 5 };
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_KeyboardDelayTime" };
    FakeModelData* m_delay = nullptr;
    FakeModelData* m_selected = nullptr;
    std::unique_ptr<View_KeyboardDelayTime> m_page;
};

TEST_F(DelayTimePageTest, TheUnitTextChoosesTheExpressionAndIsShownAsItCame)
{
    // Unit names are compared exactly, including case: "Sample" is not "sample" and falls back to
    // the millisecond expression, as any unknown text does. The label still shows the text as it
    // was passed in.
    const struct {
        const char* unit;
        const std::type_info& expression;
    } cases[] = {
        { "sample", typeid(Expression::DelayTimeSampleExpression) },
        { "frame", typeid(Expression::DelayTimeFrameExpression) },
        { "meter", typeid(Expression::DelayTimeMeterExpression) },
        { "feet", typeid(Expression::DelayTimeFeetExpression) },
        { "ms", typeid(Expression::DelayTimeExpression) },
        { "", typeid(Expression::DelayTimeExpression) },
        { "Sample", typeid(Expression::DelayTimeExpression) },
        { "seconds", typeid(Expression::DelayTimeExpression) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.unit);
        const auto& expression = View_KeyboardDelayTime::unitExpression(QString::fromLatin1(row.unit));
        // typeid on a reference to a polymorphic object yields the type of the object itself, so
        // this tells which expression was chosen behind the common base.
        EXPECT_EQ(typeid(expression), row.expression);
        ASSERT_EQ(open(parameters({ { "_Unit", row.unit }, { "_MMSAddress", kDelay } })), 0);
        EXPECT_EQ(unitLabel(), QString::fromLatin1(row.unit));
        // The expected text is formatted from the same parameter with the same expression, so the
        // test checks the choice of unit and does not repeat the number format.
        QString expected;
        UIWidgets::LocalValue().valueText(
            expected, m_delay, &View_KeyboardDelayTime::unitExpression(QString::fromLatin1(row.unit)), 1);
        EXPECT_EQ(m_page->textBox()->text(), expected);
    }
    EXPECT_EQ(m_page->findChild<UIWidgets::PALabel*>(QStringLiteral("LabelUnit"))->geometry(), QRect(550, 80, 60, 50));
}

TEST_F(DelayTimePageTest, TypedMillisecondsAreWrittenAndRefusedTextWritesNothing)
{
    // Typed text is multiplied by the scaling: "5" becomes 5000 and "2.5" becomes 2500, the latter
    // under "Sample", which counts as milliseconds. "99999" would be 99999000 and is limited to
    // the maximum of 1000000.
    const struct {
        const char* unit;
        const char* text;
        bool written;
        int32_t value;
    } cases[] = {
        { "ms", "5", true, 5000 },
        { "Sample", "2.5", true, 2500 },
        { "ms", "99999", true, 1000000 }, // limited to the range, still written
        { "ms", "abc", false, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        m_delay->writes.clear();
        // The warning count runs on over the rows, so each row compares with the count taken
        // before it.
        const int refusals = m_warnings.count("WMID_INVALID_VALUE");
        ASSERT_EQ(open(parameters({ { "_Unit", row.unit }, { "_MMSAddress", kDelay } })), 0);
        m_page->textBox()->setText(QString::fromLatin1(row.text));
        const size_t closings = m_guiSystem.closings.size();
        m_page->executeOk();
        // The page asks to be closed after refused text too; what differs then is the warning and
        // the missing write.
        EXPECT_EQ(m_guiSystem.closings.size(), closings + 1);
        ASSERT_EQ(m_delay->writes.size(), row.written ? 1u : 0u);
        if (row.written) {
            EXPECT_EQ(m_delay->value.getInteger(), row.value);
        }
        EXPECT_EQ(m_warnings.count("WMID_INVALID_VALUE"), refusals + (row.written ? 0 : 1));
    }
}

TEST_F(DelayTimePageTest, AnEffectKindBindsTheInsertOrTheSystemEffect)
{
    // InsertFx leads to the InsFX branch of the address, the other listed kinds to FX. The same
    // _FX_ID of 5 ends up as index 2 in both branches.
    const struct {
        QVariant kind;
        const char* pluginName;
    } cases[] = {
        { QVariant::fromValue(ZEPHRA::EffectType::InsertFx), "/FX/InsFX:2/Param:0/PluginName:0" },
        { QVariant::fromValue(ZEPHRA::EffectType::SendFx2), "/FX/FX:2/Param:0/PluginName:0" },
        { QVariant(0), "/FX/FX:2/Param:0/PluginName:0" },
        { QVariant(3), "/FX/FX:2/Param:0/PluginName:0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pluginName);
        ASSERT_EQ(open(parameters({ { "_Unit", "ms" }, { "_FX_KIND", row.kind }, { "_FX_ID", 5u } })), 0);
        EXPECT_EQ(m_page->parameterName(2), QString::fromLatin1(row.pluginName));
    }
    // A kind above 3 binds nothing and keeps the binding.
    EXPECT_EQ(m_page->selectEffect(4, 8), static_cast<int32_t>(0x80000000));
    // The opening itself succeeds with an unknown kind, and slot 2 still names the effect bound by
    // the last row of the table.
    ASSERT_EQ(open(parameters({ { "_Unit", "ms" }, { "_FX_KIND", 4 }, { "_FX_ID", 8u } })), 0);
    EXPECT_EQ(m_page->parameterName(2), QStringLiteral("/FX/FX:2/Param:0/PluginName:0"));
    // Leaving _FX_KIND out is different from passing a bad one: the effect binding is dropped.
    ASSERT_EQ(open(parameters({ { "_Unit", "ms" } })), 0);
    EXPECT_TRUE(m_page->parameterName(2).isEmpty());
}

TEST_F(DelayTimePageTest, AChannelDelayFollowsItsChannelAndOtherOpeningsDoNot)
{
    const struct {
        const char* name;
        QVariant channel;
    } forms[] = { { "packed id", QVariant(kFifth.toId()) }, { "channel", QVariant::fromValue(kFifth) } };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // The second round starts with the sixth channel selected by the first, so the selection
        // is put back before the page opens.
        select(kFifth);
        ASSERT_EQ(open(parameters({ { "_Unit", "ms" }, { "_MMSAddress", kDelay }, { "_ChInfo", form.channel } })), 0);
        EXPECT_EQ(m_page->pageChannel(), kFifth);
        // An invalid channel keeps the one before.
        ASSERT_EQ(open(parameters({ { "_Unit", "ms" }, { "_MMSAddress", kDelay }, { "_ChInfo", 0xFFFFFFFFu } })), 0);
        EXPECT_EQ(m_page->pageChannel(), kFifth);
        const size_t before = pageClosings();
        select(kSixth);
        // Moving the selection away from the page's channel closes the page and leaves the delay
        // unwritten, so a half-typed value cannot reach a channel that is no longer selected.
        EXPECT_EQ(pageClosings(), before + 1);
        EXPECT_TRUE(m_delay->writes.empty());
    }
    // The monitor's opening names no channel: a selection change leaves the page open.
    ASSERT_EQ(open(parameters({ { "_Unit", "ms" }, { "_MMSAddress", kDelay } })), 0);
    // Without a _ChInfo entry the remembered channel is cleared, in contrast to an invalid entry,
    // which keeps it.
    EXPECT_FALSE(m_page->pageChannel().isValid());
    const size_t before = pageClosings();
    select(kFifth);
    EXPECT_EQ(pageClosings(), before);
}

} // namespace
