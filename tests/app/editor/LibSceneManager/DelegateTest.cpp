// The manager's item delegates driven with synthesized events: check box, rating, combo choices,
// colours, string write-back and the file-name selection.
#include "ConsoleGUITestSupport.h"
#include "UI/GUISystem/GuiTestSupport.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "editor/LibSceneManager/ZephraEditorComboBox.h"
#include "editor/LibSceneManager/ZephraEditorItemDelegate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace ZEPHRA;

// The category delegate picks its choices by the value stored under this role.
constexpr int kChTypeRole = Qt::UserRole + 3;

// One rating cell: the rating as display, the protect flag as edit role; writes of the edit
// role set the rating.
class RatingModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex&, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rating) : role == Qt::EditRole ? QVariant(protect) : QVariant();
    }
    // Writes in other roles are refused. No dataChanged is emitted, so tests read the members
    // directly instead of watching the model.
    bool setData(const QModelIndex&, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        rating = value.toUInt();
        return true;
    }

    uint rating = 0;
    uint protect = 0;
};

// Delegates are called directly in most of these tests, without a view, so each outcome comes from
// the delegate and the model alone. The helpers supply a mouse event at a fixed point and a
// picture of the painted cell.
class DelegateTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Widgets and pixmaps need the application object, so it comes before the artwork.
        ensureApplication();
        ZephraArtwork::registerArtwork();
    }
    static QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        return QMouseEvent(type, QPointF(5, 5), button, button, Qt::NoModifier);
    }
    // The cell painted by the delegate into a 60 x 30 picture.
    static QImage painted(QStyledItemDelegate& delegate, const QModelIndex& index)
    {
        QImage image(60, 30, QImage::Format_ARGB32);
        // The transparent fill gives untouched pixels a known value, so two pictures can be
        // compared as a whole.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        delegate.paint(&painter, option, index);
        return image;
    }
};

TEST_F(DelegateTest, CheckBoxTogglesOnReleaseAndSpaceOnly)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, false, Qt::CheckStateRole);
    ZephraEditorCheckBoxDelegate delegate;
    const QStyleOptionViewItem option;
    // Taking an rvalue reference lets temporary events be passed in, while the delegate still gets
    // the pointer it needs.
    const auto send = [&](QEvent&& event) { return delegate.editorEvent(&event, &model, option, cell); };

    // A left press or double click is consumed without a change. The toggle waits for the release,
    // so one click changes the box once.
    EXPECT_TRUE(send(mouse(QEvent::MouseButtonPress)));
    EXPECT_FALSE(cell.data(Qt::CheckStateRole).toBool());
    EXPECT_TRUE(send(mouse(QEvent::MouseButtonDblClick)));
    EXPECT_FALSE(cell.data(Qt::CheckStateRole).toBool());
    // Right-button events are not consumed and leave the box alone.
    EXPECT_FALSE(send(mouse(QEvent::MouseButtonRelease, Qt::RightButton)));
    EXPECT_FALSE(send(mouse(QEvent::MouseButtonDblClick, Qt::RightButton)));
    EXPECT_TRUE(send(mouse(QEvent::MouseButtonRelease)));
    EXPECT_TRUE(cell.data(Qt::CheckStateRole).toBool());
    // Space acts on the key press and turns the box, checked by the release above, off again.
    EXPECT_TRUE(send(QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier)));
    EXPECT_FALSE(cell.data(Qt::CheckStateRole).toBool());
    EXPECT_FALSE(send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier)));
    EXPECT_FALSE(cell.data(Qt::CheckStateRole).toBool());
}

TEST_F(DelegateTest, RatingAdvancesUnlessProtected)
{
    RatingModel model;
    const QModelIndex cell = model.index(0, 0);
    // The delegate gets a parent here because the step depends on one; the end of the test shows
    // the case without.
    QObject owner;
    ZephraEditorRatingDelegate delegate(&owner);
    const QStyleOptionViewItem option;
    const auto press = [&] {
        // A right-button press is used, which shows that the step is not tied to the left button.
        QMouseEvent event = mouse(QEvent::MouseButtonPress, Qt::RightButton);
        delegate.editorEvent(&event, &model, option, cell);
    };
    model.rating = 2;
    // Starting from 2, the presses give 3, wrap to 0 and go on to 1 and 2, a cycle of four values.
    const uint seen[] = { 3, 0, 1, 2 };
    for (uint expected : seen) {
        press();
        EXPECT_EQ(model.rating, expected);
    }
    // The delegate finds the flag in the edit role and leaves the rating at 2, although a write to
    // that same role would have changed it.
    model.protect = 1;
    press();
    EXPECT_EQ(model.rating, 2u);
    model.protect = 0;
    // A rating outside 0 to 3 is left as it is and not pulled into the cycle.
    model.rating = 5;
    press();
    EXPECT_EQ(model.rating, 5u);

    // Without a parent the press changes nothing, so 1 stays 1.
    ZephraEditorRatingDelegate withoutParent;
    model.rating = 1;
    QMouseEvent event = mouse(QEvent::MouseButtonPress);
    withoutParent.editorEvent(&event, &model, option, cell);
    EXPECT_EQ(model.rating, 1u);
}

TEST_F(DelegateTest, CategoryChoicesFollowTheChannelType)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    ZephraEditorCategoryComboBoxDelegate delegate;
    QWidget parent;
    // An empty list means that the channel type gets no editor at all. Type 8 has a single choice
    // and lacks the "----" entry of the other lists.
    const struct {
        uint chType;
        QStringList shown;
    } cases[] = {
        { 0, { "----", "Vocal", "Drums", "Guitars", "Keys", "Horns", "Strings", "Spoken", "Others" } },
        { 11, { "----", "Output", "Others" } },
        { 8, { "FX RTN" } },
        { 12, { "----", "FX", "Output", "Others" } },
        { 13, {} },
        { 15, {} },
    };
    for (const auto& c : cases) {
        model.setData(cell, c.chType, kChTypeRole);
        // The editor is owned here and deleted in each round, before the parent, which then no
        // longer lists it as a child.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), cell));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        // The combo must be missing exactly when no choices are expected. The check after it skips
        // the rest, which would use a null pointer.
        EXPECT_EQ(combo != nullptr, !c.shown.isEmpty()) << c.chType;
        if (combo == nullptr)
            continue;
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.append(combo->itemText(i));
        EXPECT_EQ(shown, c.shown) << c.chType;
        // The last choice is taken because its index differs from the first in the longer lists:
        // with nine entries it must select index 8.
        model.setData(cell, c.shown.last(), Qt::DisplayRole);
        delegate.setEditorData(combo, cell);
        EXPECT_EQ(combo->currentIndex(), c.shown.size() - 1) << c.chType;
    }
}

TEST_F(DelegateTest, IconAndColourChoicesAndPictures)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    QWidget parent;
    ZephraEditorIconComboBoxDelegate icons;
    std::unique_ptr<QWidget> iconEditor(icons.createEditor(&parent, QStyleOptionViewItem(), cell));
    auto* iconCombo = qobject_cast<QComboBox*>(iconEditor.get());
    ASSERT_NE(iconCombo, nullptr);
    EXPECT_EQ(iconCombo->count(), 56);
    EXPECT_EQ(iconCombo->maxVisibleItems(), 10);
    // An entry's data is the stored value and its text is the label, and the two can differ.
    EXPECT_EQ(iconCombo->itemData(2).toString(), "InstMic");
    EXPECT_EQ(iconCombo->itemText(55), "Star2");
    // An icon whose picture failed to load offers no sizes, so this tests the artwork itself and
    // not just that an icon was set.
    for (int i = 0; i < iconCombo->count(); ++i)
        EXPECT_FALSE(iconCombo->itemIcon(i).availableSizes().isEmpty()) << iconCombo->itemText(i).toStdString();
    // The value "SubWoofer" selects the entry labelled "Sub", so the match is made on the data and
    // not on the label.
    model.setData(cell, "SubWoofer");
    icons.setEditorData(iconCombo, cell);
    EXPECT_EQ(iconCombo->currentText(), "Sub");
    model.setData(cell, "subwoofer"); // other capitalisation: no entry, no picture
    icons.setEditorData(iconCombo, cell);
    EXPECT_EQ(iconCombo->currentIndex(), -1);

    // The channel types' default names "Subwoofer" and "Effector" are no values of the table.
    model.setData(cell, "");
    // The picture for an empty value is the baseline, and a value without artwork must give the
    // same pixels.
    const QImage nothing = painted(icons, cell);
    for (const char* value : { "Subwoofer", "Effector", "speaker" }) {
        model.setData(cell, value);
        EXPECT_EQ(painted(icons, cell), nothing) << value;
    }
    // A known value has to differ from the baseline; otherwise the equal pictures above would
    // prove nothing.
    model.setData(cell, "Speaker");
    EXPECT_NE(painted(icons, cell), nothing);

    ZephraEditorColorComboBoxDelegate colours;
    std::unique_ptr<QWidget> colourEditor(colours.createEditor(&parent, QStyleOptionViewItem(), cell));
    auto* colourCombo = qobject_cast<QComboBox*>(colourEditor.get());
    ASSERT_NE(colourCombo, nullptr);
    EXPECT_EQ(colourCombo->count(), 9);
    // The last entry stands for no colour: its value is empty and it has no swatch.
    EXPECT_EQ(colourCombo->itemData(8).toString(), "");
    EXPECT_TRUE(colourCombo->itemIcon(8).isNull());
    EXPECT_FALSE(colourCombo->itemIcon(0).isNull());

    // An unknown name falls back to grey, while an empty one paints no colour. The invalid QColor
    // marks the empty case and selects the other check below.
    const struct {
        const char* value;
        QColor centre;
    } cells[] = { { "Red", QColor("#e70000") }, { "Nope", QColor("#4f4f4f") }, { "", QColor() } };
    for (const auto& c : cells) {
        model.setData(cell, c.value);
        // The point (30, 15) is the middle of the 60 x 30 picture.
        const QColor centre = painted(colours, cell).pixelColor(30, 15);
        if (c.centre.isValid())
            EXPECT_EQ(centre, c.centre) << c.value;
        else
            EXPECT_NE(centre, QColor("#4f4f4f")) << "empty colour paints nothing";
    }
    // Names are matched with their capitals, so "skyblue" gets the grey fallback.
    EXPECT_EQ(colorFromName("SkyBlue"), QColor("#009aff"));
    EXPECT_EQ(colorFromName("skyblue"), QColor("#4f4f4f"));
}

TEST_F(DelegateTest, APickInTheComboPopupCommitsAndCloses)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "Blue");
    QTableView view;
    ZephraEditorColorComboBoxDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.show();
    // The view has to be on screen before editing starts; the wait allows up to 30 seconds for a
    // slow display.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    view.edit(model.index(0, 0));
    // While a cell is being edited, indexWidget returns its open editor.
    auto* combo = qobject_cast<ZephraEditorComboBox*>(view.indexWidget(model.index(0, 0)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentData().toString(), "Blue");
    // The signal stands in for a pick of row 2 in the popup, so no popup has to be opened. Row 2
    // is "Red", as the last check shows.
    emit combo->finishEditMode(2);
    // The view lets go of the editor while events are processed, so the test keeps them running
    // until it is gone.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil(
        [&] { return view.indexWidget(model.index(0, 0)) == nullptr; }));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Red");
}

TEST_F(DelegateTest, StringsRefuseAnEmptyTitleAndWriteOnlyChanges)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, "Lead");
    // The spy starts after "Lead" is stored and so counts just the writes made by the delegates.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The number limits the length and the flag tells whether an empty text may be written: the
    // title refuses one and the comment accepts it.
    ZephraEditorStringDelegate title(16, false);
    ZephraEditorStringDelegate comment(32, true);
    QWidget parent;
    std::unique_ptr<QWidget> editor(title.createEditor(&parent, QStyleOptionViewItem(), cell));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 16);

    // Two write-backs that must not reach the model, the unchanged text and the empty title; the
    // count of 0 covers both.
    edit->setText("Lead");
    title.setModelData(edit, &model, cell);
    edit->setText("");
    title.setModelData(edit, &model, cell);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cell.data().toString(), "Lead");
    // The editor is still empty, and the same text the title refused is now written.
    comment.setModelData(edit, &model, cell);
    EXPECT_EQ(cell.data().toString(), "");
    edit->setText("Solo");
    title.setModelData(edit, &model, cell);
    EXPECT_EQ(cell.data().toString(), "Solo");
}

TEST_F(DelegateTest, FileNameEditorSelectsTheNameWithoutItsSuffix)
{
    // For a file the cut is at the last dot, so "a.b.tz8p" selects the 3 characters "a.b". A
    // folder name counts whole, dots included, and so does a file name without a dot.
    const struct {
        const char* text;
        bool isFile;
        int selected;
    } cases[] = { { "a.b.tz8p", true, 3 }, { "Vocal.tz8p", true, 5 }, { "Live.Set", false, 8 }, { "noext", true, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(ZephraEditorFileNameLineEdit::baseNameLength(c.text, c.isFile), c.selected) << c.text;

    // Through the delegate: a folder row's name is selected whole.
    QTemporaryDir folder;
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, "Live.Set");
    // The path leads to a real directory, which makes this a folder row.
    model.setData(cell, folder.path(), Qt::UserRole + 1);
    ZephraEditorFileNameDelegate delegate;
    QWidget window;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&window, QStyleOptionViewItem(), cell));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    // No view is there to fill the editor, so the test sets the text itself.
    edit->setText("Live.Set");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    edit->setFocus();
    // The selection is made when the editor gains focus, and focus can arrive late. Reading the
    // selection at once could find it empty.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([edit] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), "Live.Set");
}

} // namespace
