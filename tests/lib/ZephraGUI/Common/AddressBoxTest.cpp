/*
 * Exercises an address box made of four octet fields and an optional clear button, placed in a
 * shown view at a fixed position so that geometry can be checked in exact pixels. The tests go
 * from layout and parsing of whole addresses to single keystrokes, focus moves between octets,
 * clearing, the change signal and the edit popup. Text is set through the box or an octet field,
 * while keys and focus go to the line edit inside the field. Focus changes are awaited by spinning
 * the event loop, since they need not be complete when the call returns.
 */
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraGUI/Common/widget_PopupEditMenu.h"

#include <QApplication>
#include <QSignalSpy>

using ZEPHRA::Widget_LineEditIPAddress;

namespace {

class AddressBoxTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        // Both the view and the box are shown, because Qt gives keyboard focus to visible widgets
        // and the key tests depend on it.
        m_view.setGeometry(0, 0, 800, 434);
        m_view.show();
        m_box.show();
    }
    QStringList octets() const
    {
        QStringList texts;
        for (const UIWidgets::PALineEdit* octet : m_box.octets())
            texts << octet->text();
        return texts;
    }
    QLineEdit& octet(int index) { return m_box.octets().at(index)->edit(); }
    bool focusedOn(int index) { return octet(index).hasFocus(); }

    // The order of these members matters: the view is built from the info and the box from the
    // view, and they are destroyed in reverse, so the box goes before its parent.
    UIWidgets::ViewInfo m_info { "LayerEditorPopup", "View_Test" };
    UIWidgets::View m_view { &m_info, &m_screen.screen() };
    Widget_LineEditIPAddress m_box { &m_view, QRect(250, 170, 250, 48), 13, true };
};

TEST_F(AddressBoxTest, FourOctetFieldsBetweenTheDotsAndClearAtTheEnd)
{
    EXPECT_EQ(m_box.objectName(), QStringLiteral("Widget_LineEditIPAddress"));
    ASSERT_EQ(m_box.octets().size(), 4);
    // The row is 175 wide (three steps of 45 plus a field of 40) and is centred in what the clear
    // button's 28 leaves: (250 - 28 - 175) / 2 = 23, so the fields start at 23, 68, 113 and 158.
    const int left = (250 - 28 - 175) / 2;
    for (int index = 0; index < 4; ++index) {
        const UIWidgets::PALineEdit* field = m_box.octets().at(index);
        EXPECT_EQ(field->objectName(), QStringLiteral("LineEdit"));
        EXPECT_EQ(field->tag(), 101 + index);
        EXPECT_EQ(field->geometry(), QRect(left + 45 * index, 10, 40, 25));
    }
    ASSERT_NE(m_box.clearButton(), nullptr);
    EXPECT_EQ(m_box.clearButton()->tag(), 105);
    EXPECT_EQ(m_box.clearButton()->geometry(), QRect(250 - 1 - 28 - 8, 7, 28, 32));
    Widget_LineEditIPAddress bare(&m_view, QRect(0, 0, 250, 48), 13, false);
    EXPECT_EQ(bare.clearButton(), nullptr);
    // Without the button its 28 is not set aside, so the first field moves right to 37.
    EXPECT_EQ(bare.octets().at(0)->x(), (250 - 175) / 2);
}

TEST_F(AddressBoxTest, SettingAnAddressKeepsOnlyDecimalOctetsUpTo255)
{
    const struct {
        const char* address;
        const char* text;
    } cases[] = {
        { "192.168.0.10", "192.168.0.10" },
        { "10.0.0", "0.0.0.0" },
        { "", "0.0.0.0" },
        { "1.2.3.4.5", "0.0.0.0" },
        { "1.2.3.999", "1.2.3.0" },
        { "1.2.3.-4", "1.2.3.0" },
        { "1.x.3.256", "1.0.3.0" },
        // Each part as its decimal value: no leading zero for an octal reader.
        { "010.1.1.1", "10.1.1.1" },
        { "+5.1.1.1", "5.1.1.1" },
        { "255.255.255.255", "255.255.255.255" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address);
        // Bad addresses also return 0 and leave the box complete, since the zeros are written into
        // the fields as text.
        EXPECT_EQ(m_box.setText(QString::fromLatin1(row.address)), 0);
        EXPECT_EQ(m_box.text(), QString::fromLatin1(row.text));
        EXPECT_EQ(octets().join(QLatin1Char('.')), QString::fromLatin1(row.text));
        EXPECT_TRUE(m_box.isComplete());
    }
}

TEST_F(AddressBoxTest, AnEmptyOctetReadsZeroAndLeavesTheAddressIncomplete)
{
    m_box.setText(QStringLiteral("192.168.0.10"));
    m_box.octets().at(1)->setText(QString());
    EXPECT_EQ(m_box.text(), QStringLiteral("192.0.0.10"));
    EXPECT_FALSE(m_box.isComplete());
}

TEST_F(AddressBoxTest, TypingKeepsEachOctetANumberWithoutLeadingZero)
{
    // A key that would break the octet is dropped and the rest stays: "256" stops at "25" because
    // 256 exceeds 255, and "01" stops at "0". In "2a5" and "-1" the other keys still arrive.
    const struct {
        const char* keys;
        const char* kept;
    } cases[] = { { "256", "25" }, { "01", "0" }, { "199", "199" }, { "2a5", "25" }, { "-1", "1" } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.keys);
        // Emptied for each row, or the text kept from the row before would decide which keys fit.
        m_box.octets().at(2)->setText(QString());
        octet(2).setFocus();
        QTest::keyClicks(&octet(2), QString::fromLatin1(row.keys));
        EXPECT_EQ(octet(2).text(), QString::fromLatin1(row.kept));
    }
}

TEST_F(AddressBoxTest, PointAndArrowsMoveBetweenOctetsButNotPastTheEnds)
{
    m_box.setText(QStringLiteral("10.20.30.40"));
    // A move needs the cursor at the edge of the text: with "30" and the cursor at 1, neither the
    // point nor Left leaves octet 2. At the outer edges, octet 3 with the point and octet 0 with
    // Left, the focus stays.
    const struct {
        int from;
        int cursor;
        Qt::Key key;
        int to;
    } cases[] = {
        { 0, 2, Qt::Key_Period, 1 },
        { 1, 2, Qt::Key_Right, 2 },
        { 2, 1, Qt::Key_Period, 2 },
        { 3, 2, Qt::Key_Period, 3 },
        { 3, 0, Qt::Key_Left, 2 },
        { 2, 1, Qt::Key_Left, 2 },
        { 0, 0, Qt::Key_Left, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.from) + " " + std::to_string(row.key));
        // Read before setFocus(): an octet that already has the focus gets no new focus event, so
        // waiting for its selection could time out.
        const bool moved = !focusedOn(row.from);
        octet(row.from).setFocus();
        ASSERT_TRUE(spinUntil([&] { return focusedOn(row.from); }));
        // After the select-all a focus that moves in brings (the octets all hold text).
        if (moved) {
            ASSERT_TRUE(spinUntil([&] { return octet(row.from).hasSelectedText(); }));
        }
        // Placed after the wait, since a select-all arriving later would undo this cursor
        // position.
        octet(row.from).setCursorPosition(row.cursor);
        QTest::keyClick(&octet(row.from), row.key);
        EXPECT_TRUE(spinUntil([&] { return focusedOn(row.to); })) << row.to;
    }
    EXPECT_EQ(m_box.text(), QStringLiteral("10.20.30.40"));
}

TEST_F(AddressBoxTest, ClearEmptiesEveryOctetAndFocusesTheFirst)
{
    m_box.setText(QStringLiteral("10.20.30.40"));
    octet(3).setFocus();
    click(m_box.clearButton());
    // Clearing leaves the fields empty, not "0".
    EXPECT_EQ(octets(), QStringList({ "", "", "", "" }));
    EXPECT_TRUE(spinUntil([&] { return focusedOn(0); }));
    EXPECT_TRUE(m_box.hasFocusWithin());
}

TEST_F(AddressBoxTest, TextChangedCarriesTheOneOctetThatChanged)
{
    m_box.setText(QStringLiteral("10.20.30.40"));
    // The spy starts after setText(), so it counts the keystroke alone.
    QSignalSpy changed(&m_box, &Widget_LineEditIPAddress::textChanged);
    octet(1).setFocus();
    // With "20" selected, the key replaces it in one change, which is why exactly one signal is
    // expected.
    octet(1).selectAll();
    QTest::keyClick(&octet(1), Qt::Key_7);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("7"));
    EXPECT_EQ(m_box.text(), QStringLiteral("10.7.30.40"));
}

TEST_F(AddressBoxTest, TheTouchBarOpensOverTheOctetThatWasHeld)
{
    m_box.setText(QStringLiteral("10.20.30.40"));
    UIWidgets::PALineEdit* third = m_box.octets().at(2);
    ASSERT_EQ(m_box.showEditPopup(third, QPoint(20, 5), ZEPHRA::Widget_PopupEditMenu::kAfterHold), 0);
    ASSERT_NE(m_box.editPopup(), nullptr);
    const int anchor = 250 + third->x() + 20;
    // The third field starts at 113, so the anchor is 250 + 113 + 20 = 383. The popup is 228 wide
    // and centred on it, from 269, with its top 54 above the box.
    EXPECT_EQ(m_box.editPopup()->base()->geometry(), QRect(anchor - 114, 170 - 54, 228, 62));
    m_box.editActive = false;
    // With editActive off the call is refused with an error code.
    EXPECT_EQ(m_box.showEditPopup(third, QPoint(20, 5), 0), static_cast<int32_t>(0x80000000));
}

} // namespace
