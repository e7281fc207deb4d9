/*
 * Checks the modal dialog that asks for the mixer model, from its fixed layout to the type it
 * leaves in the product info. The stored editor setting decides which radio row starts checked,
 * the start button hands the checked type to ZephraProductInfo, and a rejection leaves that type
 * alone. An environment variable can answer in the user's place, so that exec() accepts without a
 * click. The setting, the product type and the environment are shared by the whole process: the
 * fixture puts back the setting and clears the variable around each case, while a case that needs
 * a certain starting product type sets it itself.
 */
#include "EditorTestSupport.h"

#include "lib/ZephraGUI/Artwork/ArtworkTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/Widget_EditorPushButton.h"
#include "editor/Widget_EditorRadioButton.h"
#include "editor/ZephraEditorSelectMixerTypeDlg.h"
#include "editor/ZephraEditorSetting.h"

#include <QImage>
#include <QTest>
#include <QTimer>

using ZEPHRA::Widget_EditorPushButton;
using ZEPHRA::Widget_EditorRadioButton;
using ZEPHRA::ZephraEditorSelectMixerTypeDlg;
using ZEPHRA::ZephraEditorSetting;
using ZEPHRA::ZephraProductInfo;

namespace EditorTest {
namespace {

// Left set, this variable would let a later dialog accept by itself, so the fixture clears it both
// before and after each case.
constexpr const char* kVariable = ZephraEditorSelectMixerTypeDlg::kMixerTypeVariable;

// Reads the type in force for the program, which can differ from the dialog's checked row until
// the dialog is accepted.
int32_t currentMixerType()
{
    return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
}

class DialogTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_storedType = ZephraEditorSetting::getInstance().mixerType;
        qunsetenv(kVariable);
    }
    void TearDown() override
    {
        ZephraEditorSetting::getInstance().mixerType = m_storedType;
        qunsetenv(kVariable);
    }

    // Gives the rows from top to bottom, so index 0 is the row of type 5 and index 1 the row of
    // type 6.
    static QList<Widget_EditorRadioButton*> rows(ZephraEditorSelectMixerTypeDlg& dialog)
    {
        QList<Widget_EditorRadioButton*> found = dialog.findChildren<Widget_EditorRadioButton*>();
        // findChildren() follows the object tree and not the screen, hence the sort by the
        // vertical position within the parent.
        std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return found;
    }
    // Runs the dialog modally and answers it with `answer` once it shows.
    static int runAnswered(ZephraEditorSelectMixerTypeDlg& dialog, const std::function<void()>& answer)
    {
        // The zero timer can fire only once exec() runs its event loop, so the answer meets a
        // dialog already in modal mode. With the dialog as context object, an answer that never
        // ran is dropped when the dialog is destroyed.
        QTimer::singleShot(0, &dialog, answer);
        return dialog.exec();
    }

    int32_t m_storedType = 0;
};

TEST_F(DialogTest, LayoutFollowsTheFixedGeometry)
{
    ZephraEditorSelectMixerTypeDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(350, 219));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TZ8 Editor"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    const QList<Widget_EditorRadioButton*> found = rows(dialog);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0]->geometry(), QRect(75, 60, 200, 29));
    EXPECT_EQ(found[1]->geometry(), QRect(75, 100, 200, 29));
    const auto* start = dialog.findChild<Widget_EditorPushButton*>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->geometry(), QRect(127, 168, 96, 36));
}

TEST_F(DialogTest, PreselectsTheStoredModelElseTheStandard)
{
    // Only 5 and 6 have a row. The stored 0 and 3 match neither, so both fall back to 5.
    const struct {
        int32_t stored;
        int32_t preselected;
    } cases[] = { { 0, 5 }, { 5, 5 }, { 6, 6 }, { 3, 5 } };
    for (const auto& row : cases) {
        // The setting has to be in place before the dialog is built, as the checked row is read
        // right after construction.
        ZephraEditorSetting::getInstance().mixerType = row.stored;
        ZephraEditorSelectMixerTypeDlg dialog;
        EXPECT_EQ(dialog.checkedMixerType(), row.preselected) << row.stored;
    }
}

TEST_F(DialogTest, StartSetsTheCheckedModelAndAccepts)
{
    ZephraEditorSetting::getInstance().mixerType = 6;
    ZephraEditorSelectMixerTypeDlg dialog;
    const int result = runAnswered(dialog, [&dialog] {
        QTest::mouseClick(dialog.findChild<Widget_EditorPushButton*>(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(currentMixerType(), 6);
}

TEST_F(DialogTest, EscapeOrClosingRejectsAndLeavesTheModel)
{
    // The model in force (5) and the preselected row (6) differ on purpose: a rejection that still
    // applied the checked row would turn the 5 into a 6.
    ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(5), 0);
    ZephraEditorSetting::getInstance().mixerType = 6;
    {
        ZephraEditorSelectMixerTypeDlg dialog;
        EXPECT_EQ(runAnswered(dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); }), QDialog::Rejected);
    }
    {
        ZephraEditorSelectMixerTypeDlg dialog;
        EXPECT_EQ(runAnswered(dialog, [&dialog] { dialog.close(); }), QDialog::Rejected);
    }
    EXPECT_EQ(currentMixerType(), 5);
}

TEST_F(DialogTest, AClickAnywhereOnARowChecksIt)
{
    ZephraEditorSelectMixerTypeDlg dialog;
    dialog.show();
    const QList<Widget_EditorRadioButton*> found = rows(dialog);
    ASSERT_EQ(found.size(), 2);
    // The label picture's right end, the rectangle's corners.
    const QPoint points[] = { QPoint(150, 14), QPoint(0, 0), QPoint(199, 28) };
    // A row measures 200 by 29 pixels, so its local coordinates run from 0 to 199 and from 0 to
    // 28; the last point is the outermost pixel still inside.
    for (const QPoint& point : points) {
        // Checking the upper row first gives the click on the lower row a state to change at each
        // point.
        QTest::mouseClick(found[0], Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_EQ(dialog.checkedMixerType(), 5);
        QTest::mouseClick(found[1], Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(dialog.checkedMixerType(), 6) << point.x() << "," << point.y();
    }
    // x = 200 is one pixel past the right edge, so the upper row stays unchecked and the 6 from
    // the loop's last click remains.
    QTest::mouseClick(found[0], Qt::LeftButton, Qt::NoModifier, QPoint(200, 14));
    EXPECT_EQ(dialog.checkedMixerType(), 6);
}

TEST_F(DialogTest, TheEnvironmentNamesTheModelForAnUnattendedStart)
{
    const struct {
        const char* value;
        int32_t type;
    } cases[] = { { "TZ8S", 5 }, { "TZ8", 6 } };
    for (const auto& row : cases) {
        // Starting from 0 makes each accepted type visible as a change.
        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(0), 0);
        qputenv(kVariable, row.value);
        ZephraEditorSelectMixerTypeDlg dialog;
        // No answer is queued here: a dialog that asked would keep exec() waiting.
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << row.value;
        EXPECT_EQ(currentMixerType(), row.type) << row.value;
    }
    // Anything else changes nothing: the dialog asks.
    for (const char* other : { "tz8", "PZ6", "" }) {
        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
        qputenv(kVariable, other);
        // With nothing stored the dialog preselects 5 while 6 is in force, so an unwanted accept
        // would show up as a 5.
        ZephraEditorSetting::getInstance().mixerType = 0;
        ZephraEditorSelectMixerTypeDlg dialog;
        // Set from inside the modal loop, which tells a dialog that really showed from one that
        // returned at once.
        bool asked = false;
        EXPECT_EQ(runAnswered(dialog,
                      [&] {
                          asked = dialog.isVisible();
                          dialog.reject();
                      }),
            QDialog::Rejected);
        EXPECT_TRUE(asked) << other;
        EXPECT_EQ(currentMixerType(), 6) << other;
    }
}

TEST_F(DialogTest, PaintsFromItsPicturesOnly)
{
    // The cache is one for the process, so paths missed by earlier cases would otherwise count
    // against this dialog.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ZephraEditorSetting::getInstance().mixerType = 6;
    ZephraEditorSelectMixerTypeDlg dialog;
    dialog.show();
    const QImage image = render(dialog);
    EXPECT_FALSE(hasSentinelColour(image, true));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    // The pressed start button shows its other picture.
    auto* start = dialog.findChild<Widget_EditorPushButton*>();
    const QImage normal = render(*start);
    // setDown() changes the pressed state without a click, so the dialog is not accepted while the
    // second picture is taken.
    start->setDown(true);
    EXPECT_NE(render(*start), normal);
}

} // namespace
} // namespace EditorTest
