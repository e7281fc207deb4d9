// What the text pages say while the user types, on the whole editor: the title and comment
// pages say how much of their limit the focused box holds, the library's Information panel
// breaks a comment between words, and the CH NAME page opens and takes a name past its limit
// without a debug-break report.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kChannelOneName = "/Mixing/InputChannel:0/Label:0/Name:0";

// The box takes the focus as a tap on it gives it; the text is cleared as CLEAR clears it.
void focusEmpty(ZephraClientGUI& gui, Widget_LineEdit& box)
{
    QApplication::setActiveWindow(gui.mainWindow());
    box.setFocus();
    ASSERT_TRUE(spinUntil([&] { return box.hasFocusWithin(); }));
    box.setText(QString());
}

// Keys typed on the computer's keyboard, delivered where the toolkit delivers them.
void typeText(const std::string& text)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, QString::fromStdString(text));
}

QString noteOf(QWidget& page)
{
    auto* note = page.findChild<UIWidgets::PALabel*>(QStringLiteral("LengthNote"));
    return note != nullptr && note->isVisible() ? note->text() : QStringLiteral("<no note>");
}

// What the note showed on the screen when it was last painted whole.
class PaintedNote : public QObject {
public:
    explicit PaintedNote(QWidget& page)
        : m_note(page.findChild<UIWidgets::PALabel*>(QStringLiteral("LengthNote")))
    {
        if (m_note == nullptr)
            return;
        m_note->installEventFilter(this);
        // Painted once whole from here on: what the screen shows before the first key.
        m_note->update();
    }
    ~PaintedNote() override
    {
        if (m_note != nullptr)
            m_note->removeEventFilter(this);
    }
    bool shows(const QString& text) const
    {
        return spinUntil([&] { return m_painted == text; });
    }
    const QString& painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A paint of a strip of the note (the box beside it repainted) leaves the count as it was.
        if (watched == m_note && event->type() == QEvent::Paint
            && QRegion(m_note->rect()).subtracted(static_cast<QPaintEvent*>(event)->region()).isEmpty())
            m_painted = m_note->text();
        return false;
    }

private:
    UIWidgets::PALabel* m_note;
    QString m_painted;
};

// Typing into each box of a page: the note names the focused box and counts its characters up
// to its limit, where further keys add nothing; the screen shows each count as it is typed.
void typeIntoBoxes(ZephraClientGUI& gui, QWidget& page, Widget_LineEdit& title, Widget_LineEdit& comment)
{
    const struct {
        const char* name;
        Widget_LineEdit* box;
        int limit;
    } boxes[] = { { "Title", &title, 16 }, { "Comment", &comment, 32 } };
    // The page slides in from below and repaints whole meanwhile: the user types once it stands.
    const QPoint inPlace = gui.layerOfView(page.objectName()).rect().topLeft();
    ASSERT_TRUE(spinUntil([&] { return page.pos() == inPlace; })) << "the page does not come in place";
    PaintedNote painted(page);
    for (const auto& each : boxes) {
        SCOPED_TRACE(each.name);
        focusEmpty(gui, *each.box);
        // The screen as the user sees it before a key: the focus repainted the page.
        ASSERT_TRUE(painted.shows(QStringLiteral("%1: 0 of %2 characters").arg(each.name).arg(each.limit)))
            << "the screen shows " << painted.painted().toStdString();
        typeText("kick");
        const QString four = QStringLiteral("%1: 4 of %2 characters").arg(each.name).arg(each.limit);
        EXPECT_EQ(noteOf(page), four);
        EXPECT_TRUE(painted.shows(four)) << "the screen shows " << painted.painted().toStdString();
        typeText(std::string(static_cast<size_t>(each.limit), 'x'));
        EXPECT_EQ(each.box->text().length(), each.limit);
        const QString full = QStringLiteral("%1: %2 of %2 characters").arg(each.name).arg(each.limit);
        EXPECT_EQ(noteOf(page), full);
        EXPECT_TRUE(painted.shows(full)) << "the screen shows " << painted.painted().toStdString();
    }
}

TEST(TextEntrySaysItsLimits, TheLibraryTitlePageCountsTheFocusedBoxUpToItsLimit)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        ASSERT_TRUE(openMainScreen(gui, { "LIBRARY", "View_ServiceLibrary", {} }));
        auto* library = qobject_cast<View_ServiceLibrary*>(viewOf(gui, "View_ServiceLibrary"));
        ASSERT_NE(library, nullptr);
        auto* storeAs = library->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonUpdate"));
        ASSERT_NE(storeAs, nullptr);
        ASSERT_TRUE(spinUntil([&] { return storeAs->isVisible() && storeAs->isEnabled(); }));
        click(gui, storeAs);
        View_KeyboardLibrary* page = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            page = qobject_cast<View_KeyboardLibrary*>(viewOf(gui, "View_KeyboardLibrary"));
            return page != nullptr && page->isVisible() && page->titleEdit() != nullptr;
        }));
        typeIntoBoxes(gui, *page, *page->titleEdit(), *page->commentEdit());
    });
}

TEST(TextEntrySaysItsLimits, TheSceneTitlePageCountsTheFocusedBoxUpToItsLimit)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A01", 3));
        ASSERT_TRUE(openMainScreen(gui, { "SCENE", "View_ServiceScene", {} }));
        QWidget* scenes = viewOf(gui, "View_ServiceScene");
        ASSERT_NE(scenes, nullptr);
        auto* store = scenes->findChild<UIWidgets::PAButton*>(QStringLiteral("BaseButtonStore"));
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(spinUntil([&] { return store->isVisible() && store->isEnabled(); }));
        click(gui, store);
        View_KeyboardScene* page = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            page = qobject_cast<View_KeyboardScene*>(viewOf(gui, "View_KeyboardScene"));
            return page != nullptr && page->isVisible();
        }));
        auto* title = page->findChild<Widget_LineEdit*>(QStringLiteral("Title"));
        auto* comment = page->findChild<Widget_LineEdit*>(QStringLiteral("Comment"));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(comment, nullptr);
        typeIntoBoxes(gui, *page, *title, *comment);
    });
}

// A comment of words breaks between them; a word wider than the panel still shows whole, broken
// where it must.
TEST(TextEntrySaysItsLimits, TheInformationPanelBreaksACommentBetweenWords)
{
    const struct {
        const char* title;
        const char* comment;
        bool betweenWords;
    } comments[] = { { "Words", "boost at 125 Hz for the kick dru", true },
        { "One word", "boostat125Hzforthekickdrumsound", false } };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        for (const auto& each : comments)
            ASSERT_EQ(createLibraryItem(LibraryItemCacheList::kBankA, 0, 0, each.title, each.comment, ""), 0);
        ASSERT_TRUE(openMainScreen(gui, { "LIBRARY", "View_ServiceLibrary", {} }));
        auto* library = qobject_cast<View_ServiceLibrary*>(viewOf(gui, "View_ServiceLibrary"));
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(spinUntil([&] { return library->isVisible() && library->list().rowCount() == 2; }));
        auto* table = library->findChild<UIWidgets::PATable*>();
        auto* panel = library->findChild<UIWidgets::PALabel*>(QStringLiteral("Infomation"));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(panel, nullptr);
        for (int row = 0; row < 2; ++row) {
            QWidget* cell = table->cell(row);
            ASSERT_NE(cell, nullptr);
            click(gui, cell, QPoint(200, cell->height() / 2));
            ASSERT_TRUE(spinUntil([&] { return table->selectedIndex() == row; }));
            ASSERT_TRUE(spinUntil([&] { return !panel->text().isEmpty(); }));
            const std::string shown = panel->text().toStdString();
            const bool betweenWords = (panel->alignment() & Qt::TextWrapAnywhere) == 0;
            for (const auto& each : comments) {
                if (shown == each.comment)
                    EXPECT_EQ(betweenWords, each.betweenWords) << shown;
            }
            const QRect laidOut = UIWidgets::textBounds(
                panel->rect(), panel->text(), static_cast<uint32_t>(panel->fontKey()), panel->alignment());
            EXPECT_LE(laidOut.width(), panel->width()) << shown << " runs out of the panel";
        }
    });
}

TEST(TextEntrySaysItsLimits, TheChNamePageOpensAndTakesANamePastItsLimitWithoutADebugBreak)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        ASSERT_TRUE(openMainScreen(gui, { "CHVIEW", "View_ChView", {} }));
        auto* chView = qobject_cast<UIWidgets::PAWidget*>(viewOf(gui, "View_ChView"));
        ASSERT_NE(chView, nullptr);
        UIWidgets::PAWidget* pencil = chView->findChildByTag(ChViewLayout::TagPencil, -1);
        ASSERT_NE(pencil, nullptr);
        ASSERT_TRUE(spinUntil([&] { return pencil->isVisible(); }));

        DBGC::ConsoleCapture console;
        click(gui, pencil);
        View_KeyboardChAttribute* page = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            page = qobject_cast<View_KeyboardChAttribute*>(viewOf(gui, "View_KeyboardChAttribute"));
            return page != nullptr && page->isVisible();
        }));
        auto* name = page->findChild<Widget_LineEdit*>(QStringLiteral("attribute_name"));
        ASSERT_NE(name, nullptr);
        focusEmpty(gui, *name);
        typeText("overhead1");
        EXPECT_TRUE(spinUntil([&] {
            const KVariant stored = gui.getParameterValue(kChannelOneName);
            return stored.getString() != nullptr && std::string(stored.getString()) == "overhead";
        })) << "the ninth character is not refused";
        EXPECT_EQ(console.text().find("K_DBGBRK"), std::string::npos) << console.text();
    });
}

} // namespace
