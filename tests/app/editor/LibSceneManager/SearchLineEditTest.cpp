// The find box: it filters only when asked, its clear button keeps the focus in the box, and the
// text stays clear of the drawn pieces.
#include "UI/GUISystem/GuiTestSupport.h"

#include "editor/LibSceneManager/ZephraEditorSearchLineEdit.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>

namespace {

using ZEPHRA::ZephraEditorClearButton;
using ZEPHRA::ZephraEditorSearchImage;
using ZEPHRA::ZephraEditorSearchLineEdit;

class SearchLineEditTest : public testing::Test {
protected:
    // The fixture holds a widget as a member, and Qt needs its application object before the first
    // widget is constructed. SetUp would be too late, as it runs after the members are built.
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        // Column 0 stays empty and the titles stand in column 1, the one the proxy is told to
        // search.
        for (const char* title : { "Lead VOX", "Bass", "vox_old" })
            m_model.appendRow({ new QStandardItem(), new QStandardItem(title) });
        m_proxy.setSourceModel(&m_model);
        m_proxy.setFilterColumns({ 1 });
        // As a page does: the find text applied on returnPressed.
        QObject::connect(m_box, &QLineEdit::returnPressed, [this] {
            m_proxy.setFilterFixedString(m_box->text());
            m_proxy.invalidate();
        });
        m_window.resize(300, 40);
        m_box->setGeometry(0, 0, 300, 30);
        m_window.show();
        m_box->setFocus();
        // Focus and positions can be relied on only once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }
    ZephraEditorClearButton* clearButton() const { return m_box->findChild<ZephraEditorClearButton*>(); }
    ZephraEditorSearchImage* searchImage() const { return m_box->findChild<ZephraEditorSearchImage*>("SearchButton"); }

    QStandardItemModel m_model;
    ZEPHRA::ZephraEditorSortFilterModel m_proxy;
    QWidget m_window;
    // The window is the parent and deletes the box. Being declared last of the objects involved,
    // the window goes before the proxy and the model that the connected function uses.
    ZephraEditorSearchLineEdit* m_box = new ZephraEditorSearchLineEdit(&m_window);
};

TEST_F(SearchLineEditTest, FiltersOnlyOnReturnAndTheClearButtonShowsEveryRowAgain)
{
    QTest::keyClicks(m_box, "vox");
    EXPECT_EQ(m_proxy.rowCount(), 3);
    QTest::keyClick(m_box, Qt::Key_Return);
    EXPECT_EQ(m_proxy.rowCount(), 2);
    // Adds to the text already there: "vox_" matches only "vox_old", where "vox" matched two rows.
    // Enter on the keypad has to work like Return.
    QTest::keyClicks(m_box, "_");
    QTest::keyClick(m_box, Qt::Key_Enter);
    EXPECT_EQ(m_proxy.rowCount(), 1);

    ASSERT_NE(clearButton(), nullptr);
    EXPECT_EQ(clearButton()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(clearButton(), Qt::LeftButton);
    EXPECT_TRUE(m_box->text().isEmpty());
    // No key was pressed after the click, so the clear button itself must make the box ask for the
    // filter again.
    EXPECT_EQ(m_proxy.rowCount(), 3);
    EXPECT_TRUE(m_box->hasFocus());
}

TEST_F(SearchLineEditTest, TextMarginsFollowThePiecesAndRightToLeftSwapsThem)
{
    ASSERT_NE(searchImage(), nullptr);
    EXPECT_EQ(searchImage()->focusPolicy(), Qt::NoFocus);
    // With a height of 30 the image is 30 / 5 * 4 = 24 wide, so the left margin has to be at least
    // 24 + 6 = 30.
    EXPECT_EQ(searchImage()->size(), QSize(m_box->height() / 5 * 4, m_box->height()));
    const QMargins margins = m_box->textMargins();
    EXPECT_GE(margins.left(), searchImage()->width() + 6);
    EXPECT_GE(margins.right(), clearButton()->width() + 6);
    EXPECT_LT(searchImage()->mapTo(m_box, QPoint()).x(), clearButton()->mapTo(m_box, QPoint()).x());

    m_box->resize(300, 50);
    // At a height of 50 the width is 40 and the smallest left margin 46, so both must be worked
    // out again on each resize.
    EXPECT_EQ(searchImage()->size(), QSize(40, 50));
    EXPECT_GE(m_box->textMargins().left(), 46);

    QWidget rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    // The box takes its direction from the parent, which is why the parent is set to right-to-left
    // before the box is made.
    auto* box = new ZephraEditorSearchLineEdit(&rightToLeft);
    box->setGeometry(0, 0, 300, 30);
    rightToLeft.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rightToLeft, 30000));
    const auto* image = box->findChild<ZephraEditorSearchImage*>("SearchButton");
    const auto* cross = box->findChild<ZephraEditorClearButton*>();
    EXPECT_GT(image->mapTo(box, QPoint()).x(), cross->mapTo(box, QPoint()).x());
}

} // namespace
