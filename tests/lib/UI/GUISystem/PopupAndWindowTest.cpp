/*
 * Exercises a popup that covers its parent and a top-level window that asks before it closes,
 * using real widgets and synthetic mouse events. The popup tests read the cancel signal, the
 * visibility and grabbed pixels. The window test answers a modal message box from inside the box's
 * own event loop, so each answer has to be queued before the close call that needs it.
 */
#include "GuiTestSupport.h"

#include "UI/GUISystem/gui_LocalPopup.h"
#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace UIWidgets;

class PopupTest : public GuiFixture { };

TEST_F(PopupTest, APressOnTheBackgroundCancelsOnce)
{
    QWidget parent;
    parent.resize(300, 200);
    LocalPopup popup(&parent, true);
    QPushButton button(&popup);
    button.setGeometry(10, 10, 50, 20);
    parent.show();
    popup.show();
    EXPECT_EQ(popup.geometry(), QRect(0, 0, 300, 200)) << "the popup covers its parent";
    EXPECT_FALSE(popup.isOpaquePaintEvent());

    QSignalSpy canceled(&popup, &LocalPopup::canceled);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(canceled.count(), 0);
    EXPECT_TRUE(popup.isVisible());

    // (200, 150) lies outside the button, which spans x 10 to 59 and y 10 to 29, so the popup
    // itself gets the press. No release follows: the press alone cancels.
    QTest::mousePress(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupTest, ADimmedPopupDarkensItsParent)
{
    QWidget parent;
    parent.resize(40, 40);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    LocalPopup dimmed(&parent, true);
    const QImage dark = parent.grab().toImage();
    // White under black of alpha 192: 255 x 63 / 255.
    EXPECT_NEAR(qRed(dark.pixel(20, 20)), 63, 1);

    // While the dimmed popup is visible it would darken the second grab as well.
    dimmed.hide();
    LocalPopup clear(&parent, false);
    EXPECT_EQ(parent.grab().toImage().pixel(20, 20), qRgb(255, 255, 255));
}

class WindowTest : public GuiFixture { };

TEST_F(WindowTest, ClosingAsksFirst)
{
    Window window(320, 200, nullptr);
    EXPECT_EQ(window.centralPAWidget().size(), QSize(320, 200));
    EXPECT_EQ(window.centralWidget(), &window.centralPAWidget());
    EXPECT_TRUE(window.testAttribute(Qt::WA_QuitOnClose));
    window.show();
    // This setting is application-wide. Without it, closing the last visible window could ask the
    // shared QApplication to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    // close() blocks while the box is open, so the click is queued first and runs in the box's
    // event loop. The button is captured by value because the inner lambda runs after this one has
    // returned.
    auto answerWith = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Quit this program?"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("GUISystem"));
            box->button(button)->click();
        });
    };
    answerWith(QMessageBox::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    answerWith(QMessageBox::Ok);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
