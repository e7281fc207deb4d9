/*
 * Drives two name entry pages through their boxes, buttons and on-screen keyboard, and checks what
 * reaches a fake model. The unit name page writes once, on OK or Enter, while the mute group page
 * writes on each change of the text and has no use for Enter. Each test opens its page, acts on it
 * as a user would, and then reads the writes recorded at the parameters and the closings recorded
 * by the GUI system.
 */
#include "TextEntryFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/view_KeyboardMuteGroupName.h"
#include "ZephraGUI/Common/view_KeyboardUnitname.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <memory>
#include <string>

using ZEPHRA::View_KeyboardMuteGroupName;
using ZEPHRA::View_KeyboardUnitname;

namespace {

constexpr uint32_t kEnterKey = 0x01000005;

std::string text(const FakeModelData& data)
{
    // A std::string must not be built from a null pointer, so a value without a string counts as
    // empty.
    return data.value.getString() != nullptr ? data.value.getString() : "";
}

KVariant textValue(const char* text)
{
    return KVariant(text, 64);
}

// Shared by both pages; a derived SetUp fills the model first and calls makePage after it.
template <typename Page> class NamePageTest : public TextEntryTest::TextEntryFixture {
protected:
    void TearDown() override
    {
        // The page was built on the base fixture's screen, so it has to go before the base takes
        // that down.
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    void makePage(const char* viewName)
    {
        // This frees the previous info while m_page may still point to it, so a test that makes a
        // second page resets m_page first.
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerIncoming", viewName);
        m_page = std::make_unique<Page>(m_info.get(), &m_screen.screen());
    }
    int32_t open()
    {
        const int32_t result = m_page->open(QRect(0, 46, 800, 434), QVariantMap());
        // Waits until the page stands at its final place, the top left corner of the rectangle
        // passed to open(). The value returned is that of open() alone, not of the wait.
        spinUntil([this] { return m_page->pos() == QPoint(0, 46); });
        return result;
    }
    void focusBox(ZEPHRA::Widget_LineEdit* box)
    {
        // Focus may arrive later through the event loop, so the helper waits until the inner edit
        // really has it before any key is clicked.
        box->lineEdit()->setEditFocus();
        ASSERT_TRUE(spinUntil([box] { return box->lineEdit()->edit().hasFocus(); }));
    }
    void typeOnScreen(const char* keys)
    {
        // Keys are looked up by their upper case code, so 'a' finds the key of 'A'. The case of
        // the typed letter is up to the keyboard's shift state.
        for (const char* key = keys; *key != '\0'; ++key)
            click(m_page->keyboard()->key(static_cast<uint32_t>(QChar(*key).toUpper().unicode())));
    }
    void pressButton(const char* name)
    {
        // The word template is needed because the type of m_page depends on Page. The name is the
        // button's Qt object name.
        click(m_page->template findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)));
    }
    // A running total for the test, so a test that closes the page more than once compares with an
    // earlier count.
    size_t pageClosings() const { return m_guiSystem.closed("LayerIncoming", ""); }

    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    std::unique_ptr<Page> m_page;
};

class UnitNamePageTest : public NamePageTest<View_KeyboardUnitname> {
protected:
    void SetUp() override
    {
        NamePageTest::SetUp();
        m_name = &m_model.addParameter("/StaticSetup/Network:0/DeviceName:0");
        m_name->value = textValue("Desk A");
        makePage("View_KeyboardUnitname");
    }
    FakeModelData* m_name = nullptr;
};

TEST_F(UnitNamePageTest, OkWritesTheWholeNameAndAnEmptyNameNothing)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(m_page->nameEdit()->text(), QStringLiteral("Desk A"));
    EXPECT_FALSE(m_page->keyboard()->isShifted());
    QLineEdit& edit = m_page->nameEdit()->lineEdit()->edit();
    edit.clear();
    // Typed as keys, since the limit has to hold for a user's input: 17 are sent and kNameLength
    // stay.
    QTest::keyClicks(&edit, QString(17, QLatin1Char('x')));
    EXPECT_EQ(edit.text().size(), View_KeyboardUnitname::kNameLength);

    // The first name is split before its last letter because a hex escape takes in all hex digits
    // that follow, and d is one. It holds two-byte UTF-8 characters, which must reach the model
    // whole.
    const struct {
        QString typed;
        // Null: nothing written.
        const char* written;
    } cases[] = {
        { QString::fromUtf8("B\xC3\xBChne S\xC3\xBC"
                            "d"),
            "B\xC3\xBChne S\xC3\xBC"
            "d" },
        { QStringLiteral("FOH Rack 2"), "FOH Rack 2" },
        { QString(), nullptr },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed.toStdString());
        ASSERT_EQ(open(), 0);
        // Cleared after opening, so that only writes caused by the button are counted.
        m_name->writes.clear();
        const size_t closings = pageClosings();
        m_page->nameEdit()->setText(row.typed);
        pressButton("OKButton");
        ASSERT_EQ(m_name->writes.size(), row.written != nullptr ? 1u : 0u);
        if (row.written != nullptr) {
            EXPECT_EQ(text(*m_name), row.written);
        }
        // The page closes even when an empty name is left unwritten.
        EXPECT_EQ(pageClosings(), closings + 1);
    }
    // Cancel writes nothing.
    ASSERT_EQ(open(), 0);
    m_name->writes.clear();
    m_page->nameEdit()->setText(QStringLiteral("Other"));
    pressButton("CancelButton");
    EXPECT_TRUE(m_name->writes.empty());
}

TEST_F(UnitNamePageTest, TheOnScreenEnterWritesOnce)
{
    ASSERT_EQ(open(), 0);
    focusBox(m_page->nameEdit());
    m_page->nameEdit()->setText(QString());
    m_name->writes.clear();
    typeOnScreen("ab");
    click(m_page->keyboard()->key(kEnterKey));
    // Typing alone must not write: the one entry comes from Enter and already holds both letters.
    ASSERT_EQ(m_name->writes.size(), 1u);
    EXPECT_EQ(text(*m_name), "ab");
    EXPECT_EQ(pageClosings(), 1u);
}

TEST_F(UnitNamePageTest, WithoutTheParameterTheBoxIsEmptyAndNothingIsWritten)
{
    // The old page goes first, as makePage replaces the info it was built with.
    m_page.reset();
    FakeCollection empty;
    m_screen.window().centralPAWidget().setModelCollection(&empty, nullptr);
    makePage("View_KeyboardUnitname");
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(m_page->nameEdit()->text().isEmpty());
    m_page->nameEdit()->setText(QStringLiteral("Desk B"));
    pressButton("OKButton");
    // m_name still belongs to the earlier collection, so this shows that the page does not fall
    // back on it.
    EXPECT_TRUE(m_name->writes.empty());
    EXPECT_EQ(pageClosings(), 1u);
    // The page must be gone before the local collection is, and that ends with this body, ahead of
    // TearDown.
    m_page.reset();
}

class MuteGroupNamePageTest : public NamePageTest<View_KeyboardMuteGroupName> {
protected:
    void SetUp() override
    {
        NamePageTest::SetUp();
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex");
        m_group = &m_model.addParameter("/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0");
        // Names run from "Group 1" at index 0, one ahead of the index. The pointers are kept while
        // further parameters are added, so those references must stay valid.
        for (int32_t group = 0; group < View_KeyboardMuteGroupName::kGroupCount; ++group) {
            FakeModelData& name = m_model.addParameter("/Setup/MuteMaster:" + std::to_string(group) + "/Name:0");
            name.value = textValue(("Group " + std::to_string(group + 1)).c_str());
            m_names.push_back(&name);
        }
        makePage("View_KeyboardMuteGroupName");
    }
    size_t nameWrites() const
    {
        // Sums over all groups, so a write to the wrong group is caught too.
        size_t writes = 0;
        for (const FakeModelData* name : m_names)
            writes += name->writes.size();
        return writes;
    }
    // The model takes the page's new group and tells it so.
    void step(const char* arrow)
    {
        pressButton(arrow);
        m_group->notify(1);
    }

    FakeModelData* m_group = nullptr;
    std::vector<FakeModelData*> m_names;
};

TEST_F(MuteGroupNamePageTest, TheArrowsWrapThroughTheGroupsWithoutWritingNames)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(m_page->nameEdit()->text(), QStringLiteral("Group 1"));
    EXPECT_EQ(m_page->groupButton()->muteGroup(), 0);
    EXPECT_EQ(m_page->buttonMode(), View_KeyboardMuteGroupName::kCloseOnly);
    // Starting from group 0, the steps go to 5, back to 0, on to 1 and back to 0, which crosses
    // the wrap in both directions.
    const struct {
        const char* arrow;
        int32_t group;
    } steps[] = { { "attribute_ch_dec", 5 }, { "attribute_ch_inc", 0 }, { "attribute_ch_inc", 1 },
        { "attribute_ch_dec", 0 } };
    for (const auto& row : steps) {
        SCOPED_TRACE(std::string(row.arrow) + " to " + std::to_string(row.group));
        step(row.arrow);
        EXPECT_EQ(m_group->value.getInteger(), row.group);
        EXPECT_EQ(m_page->nameEdit()->text(), QStringLiteral("Group %1").arg(row.group + 1));
        EXPECT_EQ(m_page->groupButton()->muteGroup(), row.group);
    }
    // Each step puts another name in the box, and that change of text must not be taken for typing
    // and written to a group.
    EXPECT_EQ(nameWrites(), 0u);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 0);
}

TEST_F(MuteGroupNamePageTest, EveryKeystrokeWritesTheNameAndEnterIsOff)
{
    // Set before open(), which picks up the current group: index 2 shows "Group 3".
    m_group->value = KVariant(static_cast<int32_t>(2));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(m_page->nameEdit()->text(), QStringLiteral("Group 3"));
    focusBox(m_page->nameEdit());
    m_page->nameEdit()->lineEdit()->edit().clear();
    // Emptying the box is written as well, unlike on the unit name page.
    ASSERT_EQ(m_names[2]->writes.size(), 1u);
    EXPECT_EQ(text(*m_names[2]), "");
    typeOnScreen("drums");
    // One write for the clearing and one for each of the five letters.
    EXPECT_EQ(m_names[2]->writes.size(), 6u);
    EXPECT_EQ(text(*m_names[2]), "drums");
    QTest::keyClicks(&m_page->nameEdit()->lineEdit()->edit(), QStringLiteral("1234"));
    // The name holds eight characters, so the last of the four digits is dropped.
    EXPECT_EQ(text(*m_names[2]), "drums123");
    EXPECT_FALSE(m_page->keyboard()->key(kEnterKey)->isEnabled());
    // The total equals this group's own count, so no other group was written.
    EXPECT_EQ(nameWrites(), m_names[2]->writes.size());

    // A name changed elsewhere shows without being written back.
    m_names[2]->writes.clear();
    m_names[2]->value = textValue("Vocals");
    m_names[2]->notify(1);
    EXPECT_EQ(m_page->nameEdit()->text(), QStringLiteral("Vocals"));
    // Writing the shown name back would answer each outside change with another write.
    EXPECT_TRUE(m_names[2]->writes.empty());
    pressButton("CloseButton");
    EXPECT_EQ(pageClosings(), 1u);
}

} // namespace
