/*
 * Drives the numeric entry pages against a fake model and a recording GUI system. A test creates a
 * page, opens it with an address or a channel, puts text into the box and presses OK, Cancel or
 * the on-screen Enter. The text goes through the expression chosen by the parameter's kind, and
 * the test then looks at the writes, the warnings and the closing requests. Writes and closings
 * pile up in the fakes during a test, so tests clear them or compare with an earlier count.
 */
#include "EntryPageSupport.h"
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardNumeric.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QLineEdit>

#include <cstring>
#include <memory>

using ZEPHRA::View_KeyboardNumeric;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kTrim = "/Setup/Cue:0/Input:0/Trim:0";
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
constexpr int32_t kRefusingKind = 7;

// The plain expression, refusing text that starts with a letter.
class RefusingExpression : public Expression::DefaultExpression {
public:
    RefusingExpression()
        : DefaultExpression(30, 330)
    {
    }
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const Expression::ValueInfo& info) const override
    {
        // Returning before the base class is called leaves out untouched, so "abc" has no value to
        // write. Empty or null text, digits and a leading minus go on to the plain conversion.
        if (text != nullptr && length > 0 && QChar::fromLatin1(text[0]).isLetter())
            return static_cast<int32_t>(0x80000001);
        return DefaultExpression::fromText(out, text, length, info);
    }
};

// Holds one page at a time in m_page, whichever concrete class the test needs, and a trim
// parameter that starts at 40 with a step of 4.
class NumericPageTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        m_expressions.addExpression(0, &m_plain);
        m_expressions.addExpression(kRefusingKind, &m_refusing);
        m_screen.window().centralPAWidget().setModelCollection(&m_model, &m_expressions);
        m_trim = &m_model.addParameter(kTrim);
        // This kind matches the index m_refusing was added under, which is what makes the trim
        // refuse letters.
        m_trim->kind = kRefusingKind;
        m_trim->step = KVariant(static_cast<int32_t>(4));
        m_trim->value = KVariant(static_cast<int32_t>(40));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the page is deleted here,
        // ahead of the base fixture taking down the screen it was built on.
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    template <typename Page> void create(UIWidgets::ViewInfo& info)
    {
        m_page = std::make_unique<Page>(&info, &m_screen.screen());
    }
    int32_t open(const QVariantMap& properties) { return EntryPageTest::openPage(*m_page, properties); }
    void typeOnScreen(const char* keys)
    {
        // Keys are looked up by character code: "24" clicks key 50, then key 52.
        for (const char* key = keys; *key != '\0'; ++key)
            click(m_page->keyboard()->key(static_cast<uint32_t>(QChar::fromLatin1(*key).unicode())));
    }
    void focusTextBox()
    {
        m_page->textBox()->lineEdit()->setEditFocus();
        ASSERT_TRUE(spinUntil([this] { return m_page->textBox()->lineEdit()->edit().hasFocus(); }));
    }
    size_t closings(const char* viewName = "") const { return m_guiSystem.closed(m_layer, viewName); }

    Expression::DefaultExpression m_plain { 30, 330 };
    RefusingExpression m_refusing;
    // Is given the addresses of the two expressions above, so it is declared after them and
    // destroyed before them.
    Expression::ExpressionCollection m_expressions;
    FakeModelData* m_trim = nullptr;
    const char* m_layer = "LayerIncoming";
    UIWidgets::ViewInfo m_trimInfo { "LayerIncoming", "View_KeyboardPFLTrim" };
    UIWidgets::ViewInfo m_gainInfo { "LayerIncoming", "View_KeyboardInputGain" };
    std::unique_ptr<View_KeyboardNumeric> m_page;
};

// Runs one page through seven openings. With a step of 4 the text is rounded to the nearest
// multiple: 5 / 4 = 1.25 gives 4, 6 / 4 = 1.5 gives 8 and 7 / 4 = 1.75 gives 8. Only "abc" is
// refused, which brings a warning instead of a write, yet the page still closes.
TEST_F(NumericPageTest, OkConvertsTheTextThroughTheExpressionAndClosesInEveryCase)
{
    create<ZEPHRA::View_KeyboardPFLTrim>(m_trimInfo);
    const struct {
        const char* text;
        bool written;
        int32_t value;
    } cases[] = {
        { "500", true, 100 }, // above the maximum
        { "-3", true, 0 }, { "5", true, 4 }, { "6", true, 8 }, // half-way goes up
        { "7", true, 8 }, { "abc", false, 0 }, { "", true, 0 }, // what the expression makes of no text
    };
    size_t expectedClosings = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // The row before left its own value and writes behind; without this reset the check for 40
        // would fail.
        m_trim->value = KVariant(static_cast<int32_t>(40));
        m_trim->writes.clear();
        const int refusals = m_warnings.count("WMID_INVALID_VALUE");
        ASSERT_EQ(open(parameters({ { "_MMSAddress", kTrim } })), 0);
        EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("40"));
        m_page->textBox()->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(m_page->executeOk(), 0);
        EXPECT_EQ(closings(), ++expectedClosings);
        ASSERT_EQ(m_trim->writes.size(), row.written ? 1u : 0u);
        if (row.written) {
            EXPECT_EQ(m_trim->value.getInteger(), row.value);
        }
        EXPECT_EQ(m_warnings.count("WMID_INVALID_VALUE"), refusals + (row.written ? 0 : 1));
    }
}

TEST_F(NumericPageTest, CancelAndClearLeaveTheModelAsItWasUntilOk)
{
    create<ZEPHRA::View_KeyboardPFLTrim>(m_trimInfo);
    ASSERT_EQ(open(parameters({ { "_MMSAddress", kTrim } })), 0);
    EXPECT_EQ(m_page->findChild<QWidget*>(QStringLiteral("LineEdit"))->geometry(), QRect(250, 80, 300, 50));
    // QRect::bottom() is top + height - 1, so the keyboard's last row of pixels is the page's last
    // row.
    EXPECT_EQ(m_page->keyboard()->geometry().bottom(), m_page->height() - 1);
    m_page->textBox()->setText(QStringLiteral("12"));
    EXPECT_EQ(m_page->executeCancel(), 0);
    EXPECT_TRUE(m_trim->writes.empty());
    // CLEAR, then OK: what the expression makes of no text is written.
    click(m_page->textBox()->clearButton());
    EXPECT_TRUE(m_page->textBox()->text().isEmpty());
    m_page->executeOk();
    ASSERT_EQ(m_trim->writes.size(), 1u);
    EXPECT_EQ(m_trim->value.getInteger(), 0);
    m_trim->writes.clear();
    EXPECT_TRUE(m_trim->writes.empty());
    // Another value arrives while the page is closed: the next opening shows it.
    m_trim->value = KVariant(static_cast<int32_t>(60));
    ASSERT_EQ(open(parameters({ { "_MMSAddress", kTrim } })), 0);
    EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("60"));
    // An address that names nothing: empty box, OK writes nothing and closes.
    ASSERT_EQ(open(parameters({ { "_MMSAddress", "/Setup/Cue:0/Nothing:0" } })), 0);
    EXPECT_TRUE(m_page->textBox()->text().isEmpty());
    const size_t before = closings();
    m_page->executeOk();
    EXPECT_EQ(closings(), before + 1);
    EXPECT_TRUE(m_trim->writes.empty());
}

// The box has the focus while Enter is clicked on screen, and that click must count as one OK, not
// two.
TEST_F(NumericPageTest, OneOnScreenEnterWritesOnceAndAsksOnceToClose)
{
    create<ZEPHRA::View_KeyboardPFLTrim>(m_trimInfo);
    ASSERT_EQ(open(parameters({ { "_MMSAddress", kTrim } })), 0);
    focusTextBox();
    // Opening filled the box with 40, which would otherwise mix with the typed digits. 24 is a
    // multiple of 4, so rounding leaves it alone.
    m_page->textBox()->setText(QString());
    typeOnScreen("24");
    EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("24"));
    click(m_page->keyboard()->key(Qt::Key_Enter));
    EXPECT_EQ(m_trim->writes.size(), 1u);
    EXPECT_EQ(m_trim->value.getInteger(), 24);
    EXPECT_EQ(closings(), 1u);
}

TEST_F(NumericPageTest, AChannelPageEditsItsChannelAndClosesWhenAnotherIsSelected)
{
    // Channel numbers start at 0, so 2 is the third input.
    const ZephraChInfo third(ZephraChInfo::kInput, 2);
    const ZephraChInfo fourth(ZephraChInfo::kInput, 3);
    FakeModelData& selected = m_model.addParameter(kSelected);
    // The limit is lifted to the largest int32_t so that a channel id used as the value stays
    // within range.
    selected.maximum = KVariant(static_cast<int32_t>(0x7FFFFFFF));
    selected.value = KVariant(static_cast<int32_t>(third.toId()));
    FakeModelData& gain3 = m_model.addParameter(third.getName(ZephraChInfo::kNameAddress) + "/Input:0/Gain:0");
    FakeModelData& gain4 = m_model.addParameter(fourth.getName(ZephraChInfo::kNameAddress) + "/Input:0/Gain:0");
    gain3.value = KVariant(static_cast<int32_t>(30));
    gain4.value = KVariant(static_cast<int32_t>(70));
    create<ZEPHRA::View_KeyboardInputGain>(m_gainInfo);
    // The cast is unchecked: m_page has to hold a channel page, which create() has just put there.
    auto* page = static_cast<ZEPHRA::View_KeyboardChannelNumeric*>(m_page.get());

    // Before any valid opening nothing is bound.
    ASSERT_EQ(open(parameters({ { "_ChInfo", 0xFFFFFFFFu } })), 0);
    EXPECT_TRUE(m_page->textBox()->text().isEmpty());
    ASSERT_EQ(open(parameters({ { "_ChInfo", third.toId() } })), 0);
    EXPECT_EQ(page->pageChannel(), third);
    EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("30"));
    // An invalid id or no channel at all keeps the channel.
    for (const QVariantMap& keeping : { parameters({ { "_ChInfo", 0xFFFFFFFFu } }), QVariantMap() }) {
        ASSERT_EQ(open(keeping), 0);
        EXPECT_EQ(page->pageChannel(), third);
        EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("30"));
    }
    // A channel passed as a channel value, as the channel views do.
    ASSERT_EQ(open(parameters({ { "_ChInfo", QVariant::fromValue(fourth) } })), 0);
    EXPECT_EQ(page->pageChannel(), fourth);
    EXPECT_EQ(m_page->textBox()->text(), QStringLiteral("70"));
    ASSERT_EQ(open(parameters({ { "_ChInfo", third.toId() } })), 0);

    // 55 is typed but not confirmed, so a write to either gain would show that closing had saved
    // it.
    m_page->textBox()->setText(QStringLiteral("55"));
    // The same channel again: the page stays.
    selected.notify(1);
    EXPECT_EQ(closings("View_KeyboardInputGain"), 0u);
    selected.value = KVariant(static_cast<int32_t>(fourth.toId()));
    // Setting the value alone tells the page nothing; notify() delivers it, so the value has to be
    // set first.
    selected.notify(1);
    EXPECT_EQ(closings("View_KeyboardInputGain"), 1u);
    EXPECT_TRUE(gain3.writes.empty());
    EXPECT_TRUE(gain4.writes.empty());
}

} // namespace
