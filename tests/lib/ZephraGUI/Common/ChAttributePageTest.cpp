/*
 * Drives the channel attribute page against a fake data model: the name box with its keyboard, the
 * colour buttons, the category popup, the icon list and the channel stepping. A test puts values
 * into the fake parameters, opens the page on a selected channel, acts on its widgets and reads
 * back what was stored. A write by the page and the model's notification are separate steps here,
 * so a test that needs the page to see its own write calls notify() itself. Values coming from the
 * console are played by change(), which sets a value and notifies in one go. Closings are read
 * from the fake GUI system, since the page asks it to close the layer.
 */
#include "EntryPageSupport.h"
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <memory>

using ZEPHRA::View_KeyboardChAttribute;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";

// The length is passed without the terminating zero, so an empty literal makes a text of length 0.
KVariant text(const char* value)
{
    return KVariant(value, static_cast<uint32_t>(std::strlen(value)));
}

std::string textOf(const KVariant& value)
{
    bool isText = false;
    const char* stored = value.getString(&isText);
    // The marker keeps a value that is not text apart from an empty text, which is a valid colour
    // here.
    return isText && stored != nullptr ? std::string(stored) : std::string("(no text)");
}

// The label of one channel in the fake model.
struct Label {
    // Pointers into the fake model, which owns the parameters.
    FakeModelData* category;
    FakeModelData* name;
    FakeModelData* color;
    FakeModelData* icon;
};

class ChAttributePageTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        // The name plate creator and the parameters are set up before the page is constructed, so
        // they are in place whenever it asks for them.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        m_selected = &m_model.addParameter(kSelected);
        m_selected->maximum = KVariant(static_cast<int32_t>(0x7FFFFFFF));
        m_bank = &m_model.addParameter(kBank);
        m_input = addLabel(kFirstInput);
        m_page = std::make_unique<View_KeyboardChAttribute>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The page goes first, while the screen it was built on and the creator still exist. The
        // creator is a static hook, so it is withdrawn to keep it from reaching other tests.
        m_page.reset();
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
        TextEntryFixture::TearDown();
    }
    Label addLabel(const ZephraChInfo& channel)
    {
        // The label's address is derived from the channel, so a test can add labels for further
        // channels; it does so before selecting them. The starting values are shared by all
        // labels, and tests overwrite those they care about.
        const std::string root = channel.getName(ZephraChInfo::kNameAddress) + "/Label:0/";
        Label label { &m_model.addParameter(root + "Category:0"), &m_model.addParameter(root + "Name:0"),
            &m_model.addParameter(root + "Color:0"), &m_model.addParameter(root + "Icon:0") };
        label.category->value = text("Vocal");
        label.name->value = text("Lead");
        label.color->value = text("Blue");
        label.icon->value = text("DynamicMic");
        return label;
    }
    // Opens the page on the selected channel.
    void openOn(const ZephraChInfo& channel)
    {
        // Set without a notification: the page is expected to read the selection while it opens.
        // Values a test assigns before this call are picked up the same way.
        m_selected->value = KVariant(static_cast<int32_t>(channel.toId()));
        ASSERT_EQ(EntryPageTest::openPage(*m_page, QVariantMap()), 0);
        ASSERT_EQ(m_page->pageChannel(), channel);
    }
    static void change(FakeModelData& parameter, const KVariant& value)
    {
        // The value is set before the notification, so a listener that reads the parameter gets
        // the new one. Assigning it directly is not a store by the page and is not meant to count
        // among the writes.
        parameter.value = value;
        parameter.notify(1);
    }
    template <typename Widget = UIWidgets::PAButton> Widget* child(const QString& name) const
    {
        // Null if the page has no child of that type and name; the type defaults to a button.
        return m_page->findChild<Widget*>(name);
    }
    UIWidgets::PAButton* sampleButton(int32_t n) const
    {
        // The names count from 1 to 5, not from 0.
        return child(QStringLiteral("attribute_button_samplename_%1").arg(n));
    }
    // Closings of the page's layer, whatever they name.
    size_t pageClosings() const
    {
        // Counts by layer name alone, so it also catches a closing that does not name this view,
        // as the stepping test needs.
        return static_cast<size_t>(std::count_if(m_guiSystem.closings.begin(), m_guiSystem.closings.end(),
            [](const auto& closing) { return closing.layerName == QLatin1String("LayerIncoming"); }));
    }
    int32_t listOffset() const { return m_page->iconTable()->offsetValue(); }
    // Through the window, so that the moves reach the widget that took the press, as real ones do.
    void dragUp(QWidget& widget, const QPoint& from)
    {
        QWidget& top = m_screen.window();
        QWindow* window = top.windowHandle();
        // The handle is null until the window has a native counterpart. This check leaves the
        // helper, not the calling test.
        ASSERT_NE(window, nullptr);
        // Mapped once, before anything moves: scrolling shifts the widget, and the later points
        // must stay relative to the place of the press.
        const QPoint start = widget.mapTo(&top, from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // Moves closer together than the widgets take them are dropped.
        constexpr int kMoveGapMs = 35;
        // Two moves, to 40 and then 80 above the press, each after its own gap. The release is at
        // the last point, so it adds no distance.
        for (int dy : { 40, 80 })
            QTest::mouseMove(window, start - QPoint(0, dy), kMoveGapMs);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 80));
    }

    const ZephraChInfo kFirstInput { ZephraChInfo::kInput, 0 };
    // The closing checks look for these two names.
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_KeyboardChAttribute" };
    FakeModelData* m_selected = nullptr;
    FakeModelData* m_bank = nullptr;
    Label m_input {};
    // Held by pointer so that TearDown() can destroy it before the base fixture is taken down.
    std::unique_ptr<View_KeyboardChAttribute> m_page;
};

TEST_F(ChAttributePageTest, TypingStoresTheNameAtEveryKeystrokeUpToEightCharacters)
{
    openOn(kFirstInput);
    EXPECT_EQ(m_page->panelMode(), View_KeyboardChAttribute::kIconPanel);
    EXPECT_EQ(m_page->nameBox()->text(), QStringLiteral("Lead"));
    EXPECT_EQ(m_page->nameBox()->geometry(), QRect(30, 85, 200, 48));
    // The box shows the keyboard under the top panel, without a usable Enter.
    m_page->nameBox()->lineEdit()->setEditFocus();
    // The panel changes some time after the focus is set, so it is awaited before the keyboard is
    // looked at.
    ASSERT_TRUE(spinUntil([this] { return m_page->panelMode() == View_KeyboardChAttribute::kKeyboardPanel; }));
    EXPECT_TRUE(m_page->keyboard()->isVisible());
    EXPECT_EQ(m_page->keyboard()->pos(), QPoint(0, 178));
    EXPECT_FALSE(m_page->keyboard()->key(Qt::Key_Enter)->isEnabled());

    m_page->nameBox()->setText(QString());
    // Cleared after emptying the box, so that a write caused by the emptying is not counted below.
    m_input.name->writes.clear();
    // Ten keys are sent. The first eight make "Drumsets" and cause one write each; the last two
    // exceed the limit and cause none, hence eight writes.
    QTest::keyClicks(&m_page->nameBox()->lineEdit()->edit(), QStringLiteral("Drumsetss1"));
    EXPECT_EQ(m_page->nameBox()->text(), QStringLiteral("Drumsets"));
    EXPECT_EQ(m_input.name->writes.size(), 8u);
    EXPECT_EQ(textOf(m_input.name->value), "Drumsets");

    // A name arriving from the console replaces the box's text.
    change(*m_input.name, text("Bass"));
    EXPECT_EQ(m_page->nameBox()->text(), QStringLiteral("Bass"));
}

TEST_F(ChAttributePageTest, ColourButtonsStoreTheirColourNames)
{
    openOn(kFirstInput);
    click(child(QStringLiteral("attribute_button_sel_color")));
    ASSERT_EQ(m_page->panelMode(), View_KeyboardChAttribute::kColorPanel);
    // The caption is not always the stored name: "Magenta" stores "Pink" and "Cyan" stores
    // "SkyBlue". Button 9 has no caption and stores an empty text.
    const struct {
        const char* button;
        const char* caption;
        const char* stored;
    } cases[] = {
        { "attribute_button_color_2", "Magenta", "Pink" },
        { "attribute_button_color_7", "Cyan", "SkyBlue" },
        { "attribute_button_color_9", "", "" },
        { "attribute_button_color_5", "Yellow", "Yellow" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.button);
        UIWidgets::PAButton* button = child(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
        click(button);
        EXPECT_EQ(textOf(m_input.color->value), row.stored);
        // The click has stored the colour; notifying plays the model's answer, after which the
        // button must show as on.
        m_input.color->notify(1);
        EXPECT_TRUE(button->isOn());
    }
    // The chosen colour again: nothing written.
    m_input.color->writes.clear();
    // The last row left "Yellow" stored and notified, so this button is already the current
    // colour.
    click(child(QStringLiteral("attribute_button_color_5")));
    EXPECT_TRUE(m_input.color->writes.empty());
}

TEST_F(ChAttributePageTest, TheCategoryListFollowsTheChannelClass)
{
    change(*m_input.category, text("Output"));
    openOn(kFirstInput);
    UIWidgets::PAButton* category = child(QStringLiteral("attribute_button_category"));
    // Not an input category: the first row is shown.
    EXPECT_EQ(category->text(), QStringLiteral("----"));
    EXPECT_TRUE(category->isEnabled());
    click(category);
    ZEPHRA::Widget_PopupMenu* popup = m_page->categoryPopup();
    ASSERT_NE(popup, nullptr);
    // Stands for choosing row 2 in the popup; the signal is emitted directly, without a click on
    // the row.
    emit popup->selected(2);
    EXPECT_EQ(textOf(m_input.category->value), "Drums");
    m_input.category->notify(1);
    EXPECT_EQ(category->text(), QStringLiteral("Drums"));
    // A category also scrolls the icon list to the group with its number: "Drums" is row 2 and
    // group 2, and "Spoken" below leads to group 7.
    EXPECT_EQ(listOffset(), m_page->groupRows().value(2));
    change(*m_input.category, text("Spoken"));
    EXPECT_EQ(listOffset(), m_page->groupRows().value(7));

    const ZephraChInfo fxReturn(ZephraChInfo::kFxReturn, 0);
    // The label must exist before the selection moves to the channel, so that the page finds the
    // new category.
    const Label returned = addLabel(fxReturn);
    returned.category->value = text("FX RTN");
    change(*m_selected, KVariant(static_cast<int32_t>(fxReturn.toId())));
    EXPECT_EQ(m_page->pageChannel(), fxReturn);
    EXPECT_EQ(category->text(), QStringLiteral("FX RTN"));
    // An FX return shows its category but offers no choice.
    EXPECT_FALSE(category->isEnabled());
}

TEST_F(ChAttributePageTest, SteppingSkipsMonitorsAndUnEditableSelectionsClose)
{
    // The neighbours of the monitor block are found by stepping out of it in both directions, so
    // the test does not depend on how many monitors there are.
    ZephraChInfo afterMonitors(ZephraChInfo::kMonitor, 0);
    ASSERT_TRUE(afterMonitors.isAvailable());
    while (afterMonitors.getKind() == ZephraChInfo::kMonitor)
        afterMonitors.increment();
    ZephraChInfo beforeMonitors(ZephraChInfo::kMonitor, 0);
    while (beforeMonitors.getKind() == ZephraChInfo::kMonitor)
        beforeMonitors.decrement();
    addLabel(afterMonitors);
    openOn(afterMonitors);

    // One step down from the first channel after the monitors must land on the last one before
    // them.
    click(child(QStringLiteral("attribute_ch_dec")));
    EXPECT_EQ(static_cast<uint32_t>(m_selected->value.getInteger()), beforeMonitors.toId());
    // The page's last write was not notified, so the page is still on afterMonitors. Stepping up
    // is therefore expected one above that channel, not above the one just written.
    ZephraChInfo next = afterMonitors;
    next.increment();
    click(child(QStringLiteral("attribute_ch_inc")));
    EXPECT_EQ(static_cast<uint32_t>(m_selected->value.getInteger()), next.toId());
    EXPECT_EQ(pageClosings(), 0u);

    // Other banks keep the page; bank 6 closes it, as do a monitor and an invalid selection.
    change(*m_bank, KVariant(static_cast<int32_t>(5)));
    EXPECT_EQ(pageClosings(), 0u);
    // This closing is counted by layer. It does not appear in the count by view name further down,
    // which is 1 after the monitor and 2 after the invalid selection.
    change(*m_bank, KVariant(static_cast<int32_t>(6)));
    EXPECT_EQ(pageClosings(), 1u);
    change(*m_selected, KVariant(static_cast<int32_t>(ZephraChInfo(ZephraChInfo::kMonitor, 0).toId())));
    EXPECT_EQ(m_guiSystem.closed("LayerIncoming", "View_KeyboardChAttribute"), 1u);
    // A selection that closes the page does not become its channel.
    EXPECT_EQ(m_page->pageChannel(), afterMonitors);
    change(*m_selected, KVariant(ZephraChInfo::kInvalidId));
    EXPECT_EQ(m_guiSystem.closed("LayerIncoming", "View_KeyboardChAttribute"), 2u);
}

TEST_F(ChAttributePageTest, IconsAreListedByGroupEachGroupStartingARow)
{
    // No sample names before an icon of the list gives them: a blank one would erase the name.
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_TRUE(sampleButton(n)->isHidden()) << n;
    const QList<UIWidgets::PAButton*> buttons = m_page->iconContent()->findChildren<UIWidgets::PAButton*>();
    ASSERT_EQ(buttons.size(), 56u);
    for (UIWidgets::PAButton* button : buttons)
        EXPECT_GE(button->tag(), View_KeyboardChAttribute::kFirstIconTag);
    // Maps a group's number to the vertical offset of its first row, the value the list scrolls
    // to. There are eleven groups, 0 to 10.
    const QMap<int32_t, int32_t>& rows = m_page->groupRows();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.value(0), 0);
    // A row is 105 high and holds six icons, and a group always starts a new one. Nine icons
    // therefore take two rows, 210, with three places left empty in the second.
    EXPECT_EQ(rows.value(2) - rows.value(1), 105); // six icons: one row
    EXPECT_EQ(rows.value(3) - rows.value(2), 210); // nine icons: two rows
    EXPECT_EQ(m_page->iconContent()->size(), QSize(640, rows.value(10) + 3 * 105)); // fifteen: three rows
    UIWidgets::PAButton* kick = m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Kick"));
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->tag(), 1008);
    // The second icon of group 2, in the second column of its row.
    EXPECT_EQ(kick->parentWidget()->pos(), QPoint(12 + 108, rows.value(2) + 15));
    EXPECT_EQ(m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Choir"))->text(),
        QStringLiteral("Choir"));
    // The object name is the icon's own name, while the caption may differ from it, so the tests
    // look icons up by object name.
    EXPECT_EQ(m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Money"))->text(),
        QStringLiteral("Dollar"));
    // Every caption names its icon alone: the instrument mic is not a second "Dynamic".
    EXPECT_EQ(m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("InstMic"))->text(),
        QStringLiteral("Inst"));
    QMap<QString, QString> iconOfCaption;
    for (UIWidgets::PAButton* button : buttons) {
        // The failure message reads known.value(). That is valid because the message is built when
        // the check fails, and then known points to an entry.
        const auto known = iconOfCaption.constFind(button->text());
        EXPECT_TRUE(known == iconOfCaption.constEnd())
            << button->text().toStdString() << ": " << button->objectName().toStdString() << " and "
            << known.value().toStdString();
        iconOfCaption.insert(button->text(), button->objectName());
    }
}

TEST_F(ChAttributePageTest, TheIconShowsItsSampleNamesAndTheListScrollsToIt)
{
    // Assigned before opening, so this checks that the page scrolls to the icon's group as it
    // opens, not just on a later change.
    m_input.icon->value = text("Organ");
    openOn(kFirstInput);
    EXPECT_EQ(listOffset(), m_page->groupRows().value(4));

    // The rows go from five names to two to none, so buttons filled by an earlier icon must be
    // hidden again. With "InstMic", buttons 1 and 2 stay and 3 to 5 go.
    const struct {
        const char* icon;
        std::vector<const char*> names;
    } cases[] = {
        { "PC", { "Laptop", "Tessan", "Morvel", "Sequence", "DAW" } },
        { "InstMic", { "Dynamic", "Inst" } },
        { "Blank", {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.icon);
        change(*m_input.icon, text(row.icon));
        EXPECT_EQ(child<QWidget>(QStringLiteral("attribute_label_samplename"))->isVisible(), !row.names.empty());
        for (int32_t n = 1; n <= 5; ++n) {
            UIWidgets::PAButton* button = sampleButton(n);
            const bool shown = static_cast<size_t>(n) <= row.names.size();
            EXPECT_EQ(button->isVisible(), shown) << n;
            // The list is read just for shown buttons, as n - 1 would lie past its end for the
            // others.
            if (shown) {
                EXPECT_EQ(button->text(), QString::fromLatin1(row.names[static_cast<size_t>(n - 1)]));
            }
        }
    }
    // An icon not in the list leaves the names as they are.
    change(*m_input.icon, text("Kick"));
    change(*m_input.icon, text("Teapot"));
    EXPECT_EQ(sampleButton(1)->text(), QStringLiteral("Kick"));

    change(*m_input.icon, text("Kick"));
    // Pressing a sample name stores it as the channel's name.
    click(sampleButton(1));
    EXPECT_EQ(textOf(m_input.name->value), "Kick");
}

TEST_F(ChAttributePageTest, PressingAnIconStoresItUnlessItIsTheCurrentOne)
{
    m_input.icon->value = text("Kick");
    openOn(kFirstInput);
    QWidget* kick = m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Kick"));
    QWidget* snare = m_page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Snare"));
    // "Kick" is already the stored icon, so no write may follow.
    click(kick);
    EXPECT_TRUE(m_input.icon->writes.empty());
    click(snare);
    ASSERT_EQ(m_input.icon->writes.size(), 1u);
    EXPECT_EQ(textOf(m_input.icon->value), "Snare");

    // A drag that starts on an icon scrolls the list and chooses nothing.
    m_input.icon->notify(1);
    m_input.icon->writes.clear();
    const int32_t offset = listOffset();
    // The notification above made "Snare" the current icon, so a press taken on "Kick" would now
    // write. The empty list of writes therefore shows that the drag was not taken as a press.
    dragUp(*kick, QPoint(45, 80));
    EXPECT_TRUE(m_input.icon->writes.empty());
    EXPECT_GT(listOffset(), offset);
}

TEST_F(ChAttributePageTest, TheIconListHoldsTheFocusSoTheWheelScrollsIt)
{
    openOn(kFirstInput);
    // The wheel steps the focused widget (an encoder turn), whichever widget the pointer is over.
    QWidget* focused = m_screen.window().focusWidget();
    // Fatal, because the event below is sent to this widget and the check would mean nothing with
    // another one.
    ASSERT_EQ(focused, m_page->iconTable());
    const int32_t offset = listOffset();
    UIWidgets::HUIEncoderEvent down(UIWidgets::PanelId(0x80000), 1, 1, 0);
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and the offset can be read right away.
    QCoreApplication::sendEvent(focused, &down);
    EXPECT_GT(listOffset(), offset);
}

TEST_F(ChAttributePageTest, ADragAnywhereOnThePageScrollsTheIconList)
{
    openOn(kFirstInput);
    // This drag starts on the page itself, outside the list, so the page has to pass the movement
    // on to the list for the offset to grow.
    const int32_t offset = listOffset();
    // Below the category button, beside the list.
    dragUp(*m_page, QPoint(60, 330));
    EXPECT_GT(listOffset(), offset);
}

} // namespace
