// The small widgets of the channel-names tables offscreen: the icon column's painting and
// drop-down list, and the stereo-link icon.
#include "ChNamesTestSupport.h"

#include "ZephraGUI/Common/util_ChannelLabelTables.h"
#include "editor/ChNames/ChNamesIconTable.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/ZephraEditorChNamesComboBox.h"
#include "editor/ChNames/ZephraEditorChNamesIconMenuDelegate.h"
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesListView.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

using ConsoleGUITest::TestConsoleGUI;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraEditorChNamesComboBox;
using ZEPHRA::ZephraEditorChNamesIconMenuDelegate;
using ZEPHRA::ZephraEditorChNamesInputModel;
using ZEPHRA::ZephraEditorChNamesStLinkIcon;

namespace ChNamesTest {
namespace {

    // Looks at alpha alone, so the caller has to fill the image with transparent before drawing;
    // one pixel with any opacity makes it non-blank.
    bool isBlank(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return false;
            }
        }
        return true;
    }

    // Puts the input model behind a real table view with the icon delegate on column 1, so a test
    // can either open the cell's editor through the view or call the delegate's painting directly.
    class ChNamesWidgetsTest : public ChNamesFixture {
    protected:
        void SetUp() override
        {
            ChNamesFixture::SetUp();
            m_model = std::make_unique<ZephraEditorChNamesInputModel>();
            m_view = std::make_unique<QTableView>();
            m_view->setModel(m_model.get());
            m_delegate = new ZephraEditorChNamesIconMenuDelegate(m_view.get());
            m_view->setItemDelegateForColumn(1, m_delegate);
            // Keeps focus and current-cell changes from opening an editor by themselves; the
            // explicit edit() call in openIconEditor still works.
            m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_view->resize(600, 400);
            m_view->show();
        }
        void TearDown() override
        {
            // The view goes before the model it shows, and both go while the facade is still
            // running.
            m_view.reset();
            m_model.reset();
            ChNamesFixture::TearDown();
        }
        // Opens the icon editor of input row `row` and waits for its list.
        ZephraEditorChNamesComboBox* openIconEditor(int row)
        {
            const QModelIndex cell = m_model->index(row, 1);
            m_view->setCurrentIndex(cell);
            m_view->edit(cell);
            auto* editor = qobject_cast<ZephraEditorChNamesComboBox*>(m_view->indexWidget(cell));
            // Delegate editors are children of the viewport, so search there when the view reports
            // no widget for the cell. The result may still be null, which callers must check.
            if (editor == nullptr)
                editor = m_view->viewport()->findChild<ZephraEditorChNamesComboBox*>();
            // The outcome of the wait is dropped, so a returned editor does not prove that its
            // list opened; a test that depends on this checks visibility itself.
            if (editor != nullptr)
                TestConsoleGUI::spinUntil([editor] { return editor->view()->isVisible(); });
            return editor;
        }
        QImage paintIconCell(int row)
        {
            QImage image(48, 32, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The default state has no selection or focus flags, so the image holds just what the
            // delegate draws for a plain cell.
            QStyleOptionViewItem option;
            option.rect = image.rect();
            m_delegate->paint(&painter, option, m_model->index(row, 1));
            // Painting has to end before the image is handed back, as the painter is still active
            // on it until then.
            painter.end();
            return image;
        }

        std::unique_ptr<ZephraEditorChNamesInputModel> m_model;
        std::unique_ptr<QTableView> m_view;
        ZephraEditorChNamesIconMenuDelegate* m_delegate = nullptr;
    };

    TEST_F(ChNamesWidgetsTest, TheIconCellPaintsTheStoredIconByExactValueOnly)
    {
        const struct {
            const char* stored;
            // "Kick" and "kick" differ only in case, so the pair shows that the lookup is
            // case-sensitive; a value that matches no icon must leave the cell transparent.
            bool drawn;
        } table[] = { { "Kick", true }, { "ArrowLeft", true }, { "kick", false }, { "Unknown", false } };
        for (const auto& row : table) {
            MixingElement("InputChannel/Label/Icon", 0).write(QString::fromLatin1(row.stored));
            EXPECT_EQ(!isBlank(paintIconCell(0)), row.drawn) << row.stored;
        }
    }

    TEST_F(ChNamesWidgetsTest, TheIconListOffersTheIconsInTableOrderAndOpensOnFocus)
    {
        // Channel 2 and list position 2 coincide here: the current index checked at the end comes
        // from the place of "InstMic" in the list, not from the row.
        MixingElement("InputChannel/Label/Icon", 2).write(QStringLiteral("InstMic"));
        ZephraEditorChNamesComboBox* editor = openIconEditor(2);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->view()->isVisible());
        EXPECT_TRUE(qobject_cast<ZEPHRA::ZephraEditorChNamesListView*>(editor->view()) != nullptr);
        // Stops the test on a wrong count, because the table below reads positions up to 55, the
        // last of 56.
        ASSERT_EQ(editor->count(), 56);
        EXPECT_EQ(editor->maxVisibleItems(), 10);
        const struct {
            int position;
            const char* label;
            const char* value;
        } table[] = { { 0, "Blank", "Blank" }, { 1, "Dynamic", "DynamicMic" }, { 2, "Inst", "InstMic" },
            { 32, "Podium", "SpeechMic" }, { 51, "Left", "ArrowLeft" }, { 55, "Star2", "Star2" } };
        for (const auto& row : table) {
            EXPECT_EQ(editor->itemText(row.position), QString::fromLatin1(row.label));
            // The item data carries the stored value, which can differ from the visible label:
            // position 32 shows "Podium" but holds "SpeechMic".
            EXPECT_EQ(editor->itemData(row.position).toString(), QString::fromLatin1(row.value));
            EXPECT_FALSE(editor->itemIcon(row.position).isNull()) << row.value;
        }
        EXPECT_EQ(editor->currentIndex(), 2);
    }

    // One caption per icon: the window's list reads what the console's name popup shows under it.
    TEST_F(ChNamesWidgetsTest, EveryIconHasTheCaptionOfTheConsolesNamePopup)
    {
        const ZEPHRA::TableView<ZEPHRA::ChannelIconRow> popup = ZEPHRA::channelIconTable();
        // The loop indexes the popup's rows with positions of the other table, so unequal lengths
        // must end the test here.
        ASSERT_EQ(static_cast<int>(popup.count), ZEPHRA::ChNamesIconTable::count());
        for (int position = 0; position < ZEPHRA::ChNamesIconTable::count(); ++position) {
            const ZEPHRA::ChNamesIconTable::Icon& icon = ZEPHRA::ChNamesIconTable::at(position);
            const ZEPHRA::ChannelIconRow& row = popup.rows[position];
            // Both tables must have the same icon at this position before captions can be
            // compared; one shifted row would otherwise make the following captions fail too.
            ASSERT_STREQ(icon.value, row.name);
            EXPECT_STREQ(icon.label, ZEPHRA::channelIconCaption(row)) << icon.value;
        }
    }

    TEST_F(ChNamesWidgetsTest, APickCommitsTheIconAndClosingWithoutOneCommitsNothing)
    {
        MixingElement icon("InputChannel/Label/Icon", 3);
        // Starts from a different icon, so reading "Kick" later proves that the pick was written.
        icon.write(QStringLiteral("Blank"));
        // QPointer turns null when the editor is deleted, which is how the test sees it close.
        QPointer<ZephraEditorChNamesComboBox> editor = openIconEditor(3);
        ASSERT_FALSE(editor.isNull());
        // Selects position 8, the place of "Kick", without a mouse click; hiding the popup then
        // commits the selected row.
        editor->view()->selectionModel()->select(editor->model()->index(8, 0), QItemSelectionModel::ClearAndSelect);
        editor->hidePopup();
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&icon] { return icon.text() == QStringLiteral("Kick"); }));
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&editor] { return editor.isNull(); })) << "the pick closes the editor";

        editor = openIconEditor(3);
        ASSERT_FALSE(editor.isNull());
        QSignalSpy finished(editor.data(), &ZephraEditorChNamesComboBox::finishEditMode);
        // With nothing selected, hiding the popup counts as closing without a pick.
        editor->view()->selectionModel()->clearSelection();
        editor->hidePopup();
        // A missing signal cannot be polled for, so let events run for a fixed time before
        // counting.
        TestConsoleGUI::spin(50);
        EXPECT_EQ(finished.count(), 0) << "a list closed without a pick asks for no commit";
    }

    TEST_F(ChNamesWidgetsTest, TheStereoLinkIconTakesOnlyAChannelAndItsSuccessor)
    {
        // The icon is a local child of the viewport: it is destroyed at the end of the test body,
        // before TearDown deletes the view, so the view does not delete it again.
        ZephraEditorChNamesStLinkIcon icon(m_view->viewport());
        EXPECT_EQ(icon.size(), QSize(9, 31));
        EXPECT_EQ(icon.focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(icon.linkState(), 2);
        EXPECT_EQ(icon.row(), 0);
        const struct {
            ZephraChInfo first;
            ZephraChInfo second;
            // Order matters, as mix 0 then 1 is accepted but 1 then 0 is not. Succession also
            // crosses types: input 15 is followed by stereo input 0.
            int32_t result;
        } table[] = {
            { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kMix, 1), 0 },
            { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kMix, 2), kFailed },
            { ZephraChInfo(ZephraChInfo::kMix, 1), ZephraChInfo(ZephraChInfo::kMix, 0), kFailed },
            { ZephraChInfo(ZephraChInfo::kInput, 15), ZephraChInfo(ZephraChInfo::kStereoInput, 0), 0 },
            { ZephraChInfo(), ZephraChInfo(ZephraChInfo::kMix, 0), kFailed },
        };
        for (const auto& row : table) {
            icon.setChannels(ZephraChInfo(), ZephraChInfo());
            EXPECT_EQ(icon.setChannels(row.first, row.second), row.result);
        }
        // The pair accepted in the fourth row must outlast both the call with empty channels and
        // the refused fifth row, so a failed setChannels leaves the stored pair alone.
        EXPECT_EQ(icon.firstChannel(), ZephraChInfo(ZephraChInfo::kInput, 15));
        EXPECT_EQ(icon.setRow(-1), kFailed);
        EXPECT_EQ(icon.setRow(16), 0);
        EXPECT_EQ(icon.row(), 16);
    }

    TEST_F(ChNamesWidgetsTest, TheStereoLinkIconDrawsLinkedStatesAndHearsRelationChanges)
    {
        // Held by pointer so the icon can be destroyed midway, while the facade keeps running.
        auto icon = std::make_unique<ZephraEditorChNamesStLinkIcon>();
        for (int32_t state : { 0, 1, 2, 3 }) {
            ASSERT_EQ(icon->setLinkState(state), 0);
            QImage image(icon->size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            // Leaving out DrawWindowBackground keeps the widget's background out of the image, so
            // a state that draws nothing stays blank.
            icon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // States 0 and 1 must draw something; 2 and 3 are accepted as well but must leave the
            // image transparent.
            EXPECT_EQ(!isBlank(image), state <= 1) << state;
        }
        EXPECT_EQ(icon->setLinkState(4), kFailed);
        // The refused 4 leaves the 3 set by the last pass of the loop.
        EXPECT_EQ(icon->linkState(), 3);

        QSignalSpy changed(icon.get(), &ZephraEditorChNamesStLinkIcon::linkStatusChanged);
        // Sends a change notice by hand without altering the stored value. The element stays alive
        // through the call because its id and index arrays are passed as pointers.
        const auto notify = [](const char* path, int32_t channel) {
            const MixingElement element(path, channel);
            return ZEPHRA::PeelParameterFacade::getInstance().notifyParameterChanged(
                0, "Mixing", element.ids(), element.indexes(), element.depth());
        };
        EXPECT_EQ(notify("Mix/Signal/Relation", 3), 0);
        EXPECT_EQ(notify("Matrix/Signal/Relation", 1), 0);
        EXPECT_EQ(notify("Mix/Label/Name", 1), 0);
        // Two of the three notices count: the mix and matrix relations do, the name change does
        // not. No channels were set on this icon, so the signal does not depend on a matching
        // pair.
        EXPECT_EQ(changed.count(), 2);
        // Destroying the icon must also end its listening, or the next notice would reach a
        // deleted object.
        icon.reset();
        EXPECT_EQ(notify("Mix/Signal/Relation", 3), 0) << "the destroyed icon is no longer called";
    }

} // namespace
} // namespace ChNamesTest
