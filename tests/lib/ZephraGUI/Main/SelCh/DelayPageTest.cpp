/*
 * Opens the delay page for a selected channel and checks its columns, labels, link button, delay
 * entry and menu against the model. Each test selects its channel first and then calls open(),
 * which registers the page holder and activates the page's window. The tests then change the model
 * or click, and call deliver() or spin the event loop where the page or another view has to react.
 * Paths built from channelPath() tie what the page shows to the model fields that are read and
 * written directly.
 */
#include "LinkedPageFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Main/SelCh/view_SelChDelay.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QApplication>
#include <QTest>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SelChDelay;
    using ZEPHRA::Widget_FocusableLabel;
    using ZEPHRA::ZephraChInfo;

    // These are the tails of the label object names, which label() joins to a column number.
    const char* const kUnits[] = { "DelaySample", "DelayFrame", "DelayMeter", "DelayFeet", "DelayMS" };

    class DelayPageTest : public LinkedPageFixture {
    protected:
        // The EXPECTs record a failure without stopping, so callers must check the returned page
        // for null. The window is made active because Qt gives keyboard focus only to widgets of
        // the active window, and the feet label test waits for that focus.
        View_SelChDelay* open()
        {
            EXPECT_EQ(m_gui.registerViewHolder(&m_holder), 0);
            EXPECT_EQ(m_gui.open("View_SelChDelay"), 0);
            View_SelChDelay* page = m_holder.page();
            if (page != nullptr)
                QApplication::setActiveWindow(page->window());
            return page;
        }
        // Column 1 with "DelayFeet" looks up FLabel1DelayFeet. The result is null when the page
        // has no such child of this type.
        static Widget_FocusableLabel* label(View_SelChDelay& page, int32_t column, const char* unit)
        {
            return page.findChild<Widget_FocusableLabel*>(QStringLiteral("FLabel%1%2").arg(column).arg(unit));
        }
        // Every label of the column is bound to the channel's delay time and carries the channel.
        static void expectBound(View_SelChDelay& page, int32_t column, const ZephraChInfo& channel)
        {
            // The five labels and the slider share this one path. A label differs by the
            // expression set on it, not by the field it reads.
            const std::string path = channelPath(channel.getKind(), channel.getNumber()) + "/Delay:0/Time:0";
            for (const char* unit : kUnits) {
                SCOPED_TRACE(unit);
                Widget_FocusableLabel* field = label(page, column, unit);
                // A failed ASSERT leaves only this helper, so the calling test goes on with its
                // next line.
                ASSERT_NE(field, nullptr);
                ASSERT_NE(field->modelData(0), nullptr);
                int32_t error = 0;
                EXPECT_EQ(std::string(field->modelData(0)->getPath(&error)), path);
                EXPECT_NE(field->expression(0), nullptr);
                EXPECT_EQ(uint32_t(field->tag()), channel.toId());
            }
            // The slider's name carries no column number, so the search starts at the column
            // widget and not at the page.
            auto* slider = page.column(column)->findChild<UIWidgets::PAWidget*>(QStringLiteral("SliderDelay"));
            ASSERT_NE(slider, nullptr);
            ASSERT_NE(slider->modelData(0), nullptr);
            int32_t error = 0;
            EXPECT_EQ(std::string(slider->modelData(0)->getPath(&error)), path);
        }
        // With left 0 and paired true, number 0 gets 128 in its Relation field and number 1 gets
        // 1; with paired false both get 0. The left number must be passed, because the partner is
        // taken as left + 1. One deliver() follows the two writes.
        void pair(const char* collection, int32_t left, bool paired)
        {
            const std::string base = std::string("/Mixing/") + collection + ":";
            write(base + std::to_string(left) + "/Signal:0/Relation:0", KVariant(uint32_t(paired ? 128 : 0)));
            write(base + std::to_string(left + 1) + "/Signal:0/Relation:0", KVariant(uint32_t(paired ? 1 : 0)));
            deliver();
        }

        // The name must match the one open() passes to the GUI.
        PageHolder<View_SelChDelay> m_holder { "View_SelChDelay" };
    };

    TEST_F(DelayPageTest, AStereoInputShowsBothSidesAndItsLinkSwitchesTheDelayLink)
    {
        // Number 1 is the right side of the pair, so the checks below also show that the columns
        // keep left and right order whichever side is selected.
        select(ZephraChInfo::kStereoInput, 1);
        View_SelChDelay* page = open();
        ASSERT_NE(page, nullptr);
        QString title;
        ASSERT_EQ(page->title(title), 0);
        EXPECT_EQ(title, QStringLiteral("DELAY"));
        // Each column is 240 wide with a gap of 74 between them: 74 + 240 + 74 = 388.
        EXPECT_EQ(page->column(0)->geometry(), QRect(74, 93, 240, 300));
        EXPECT_EQ(page->column(1)->geometry(), QRect(388, 93, 240, 300));
        EXPECT_TRUE(page->column(1)->isVisibleTo(page));
        expectBound(*page, 0, ZephraChInfo(ZephraChInfo::kStereoInput, 0));
        expectBound(*page, 1, ZephraChInfo(ZephraChInfo::kStereoInput, 1));
        // The placeholders made way for the labels.
        EXPECT_EQ(page->column(0)->findChild<QWidget*>(QStringLiteral("BaseDelayFeet")), nullptr);

        UIWidgets::PAButton* link = page->stereoLinkButton();
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(link->isVisibleTo(page));
        EXPECT_EQ(link->state(), 0);
        // This control reads the link switch apart from the button, so the click is judged by the
        // switch and not only by how the button looks. The fields object is declared first and so
        // outlives the control that was given its address.
        MMSFUNC::FieldCollectionForPZ fields;
        ZEPHRA::ZephraMMSLinkControl control;
        ASSERT_EQ(control.initialize(&fields), 0);
        const ZephraChInfo selected(ZephraChInfo::kStereoInput, 1);
        ASSERT_FALSE(control.isLinkSwitchOn(selected, View_SelChDelay::kModule));
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_TRUE(control.isLinkSwitchOn(selected, View_SelChDelay::kModule));
        // The switch is checked right after the click, but the button's own state is checked after
        // this delivery.
        deliver();
        EXPECT_EQ(link->state(), 1);

        // Linked: a time written on one side reaches the other.
        const std::string left = channelPath(ZephraChInfo::kStereoInput, 0) + "/Delay:0/Time:0";
        const std::string right = channelPath(ZephraChInfo::kStereoInput, 1) + "/Delay:0/Time:0";
        write(right, KVariant(uint32_t(12000)));
        EXPECT_EQ(read(left), 12000);

        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_FALSE(control.isLinkSwitchOn(selected, View_SelChDelay::kModule));
        deliver();
        EXPECT_EQ(link->state(), 0);
    }

    TEST_F(DelayPageTest, AMatrixShowsOneCentredColumnUntilItIsPaired)
    {
        select(ZephraChInfo::kMatrix, 1);
        View_SelChDelay* page = open();
        ASSERT_NE(page, nullptr);
        // An unpaired matrix uses column 0 alone, moved from x 74 to x 228, and that column shows
        // the selected channel itself.
        EXPECT_EQ(page->column(0)->geometry(), QRect(228, 93, 240, 300));
        EXPECT_FALSE(page->column(1)->isVisibleTo(page));
        EXPECT_FALSE(page->stereoLinkButton()->isVisibleTo(page));
        expectBound(*page, 0, ZephraChInfo(ZephraChInfo::kMatrix, 1));

        pair("Matrix", 0, true);
        EXPECT_EQ(page->column(0)->geometry(), QRect(74, 93, 240, 300));
        EXPECT_TRUE(page->column(1)->isVisibleTo(page));
        EXPECT_TRUE(page->stereoLinkButton()->isVisibleTo(page));
        // The selected channel is the right side.
        expectBound(*page, 0, ZephraChInfo(ZephraChInfo::kMatrix, 0));
        expectBound(*page, 1, ZephraChInfo(ZephraChInfo::kMatrix, 1));

        // Unpairing must bind column 0 back to the selected matrix 1, although it showed matrix 0
        // while the pair lasted.
        pair("Matrix", 0, false);
        EXPECT_FALSE(page->column(1)->isVisibleTo(page));
        EXPECT_FALSE(page->stereoLinkButton()->isVisibleTo(page));
        expectBound(*page, 0, ZephraChInfo(ZephraChInfo::kMatrix, 1));
    }

    TEST_F(DelayPageTest, TheFocusedFeetLabelOfTheRightColumnOpensTheEntryForItsChannel)
    {
        // The left channel is selected while the right column's label is pressed, so the two
        // channels in the entry's properties can be told apart.
        select(ZephraChInfo::kStereoInput, 0);
        View_SelChDelay* page = open();
        ASSERT_NE(page, nullptr);
        Widget_FocusableLabel* feet = label(*page, 1, "DelayFeet");
        ASSERT_NE(feet, nullptr);
        // The first press focuses, the second release opens.
        QTest::mouseClick(feet, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return feet->hasFocus(); }));
        // An empty name means that no view is shown on the layer, so the focusing press has not
        // opened the entry.
        EXPECT_EQ(m_gui.shown("LayerIncoming"), QString());
        QTest::mouseClick(feet, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_delayEntry.view() != nullptr; }));
        // This is a reference into the entry view, so it may be used only while that view exists.
        const QVariantMap& properties = m_delayEntry.view()->openProperties;
        EXPECT_EQ(properties.value("_Title").toString(), QStringLiteral("DelayTime"));
        EXPECT_EQ(properties.value("_Unit").toString(), QStringLiteral("feet"));
        EXPECT_EQ(properties.value("_MMSAddress").toString().toStdString(),
            channelPath(ZephraChInfo::kStereoInput, 1) + "/Delay:0/Time:0");
        // The address names channel 1, the column that was pressed, while _ChInfo still holds the
        // selected channel 0.
        EXPECT_EQ(properties.value("_ChInfo").value<ZephraChInfo>(), ZephraChInfo(ZephraChInfo::kStereoInput, 0));
    }

    TEST_F(DelayPageTest, CopyPasteAndDefaultPostTheirOutcomes)
    {
        select(ZephraChInfo::kInput, 0);
        View_SelChDelay* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->hasContextMenu());
        ZEPHRA::ZephraContextMenu& menu = page->contextMenu();
        ASSERT_NE(menu.item(View_SelChDelay::MenuCopy), nullptr);
        EXPECT_EQ(menu.item(View_SelChDelay::MenuCopy)->text, QStringLiteral("Copy"));
        EXPECT_EQ(menu.item(2), nullptr);
        EXPECT_EQ(menu.item(View_SelChDelay::MenuDefault)->text, QStringLiteral("Default"));

        write(channelPath(ZephraChInfo::kInput, 0) + "/Delay:0/Time:0", KVariant(uint32_t(5000)));
        emit menu.item(View_SelChDelay::MenuCopy)->invoke();
        // The copy enables paste on the open page, without the page being opened again.
        EXPECT_EQ(menu.item(View_SelChDelay::MenuPaste)->enabled, 1);
        select(ZephraChInfo::kInput, 5);
        // Paste arrives as a menu command notification, while copy and default are invoked on
        // their items, so both routes into the page are exercised. The target is input 5, because
        // the open page follows the selection made after the copy.
        page->eventNotify({ { "_NotificationType", "_MenuCommand" }, { "_CommandType", "_Paste" } });
        EXPECT_EQ(read(channelPath(ZephraChInfo::kInput, 5) + "/Delay:0/Time:0"), 5000);
        emit menu.item(View_SelChDelay::MenuDefault)->invoke();
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_confirmDefault.view() != nullptr; }));
        const QVariantMap& properties = m_confirmDefault.view()->openProperties;
        EXPECT_EQ(properties.value("_ViewName").toString(), QStringLiteral("View_SelChDelay"));
        EXPECT_EQ(properties.value("_CopyType").toInt(), 17);
        EXPECT_EQ(properties.value("_ChInfoData").toUInt(), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
        // The wait accepts two or more warnings, and the exact comparison below then fails on an
        // extra one or on a changed order. Default adds no warning here, as it has only asked for
        // confirmation.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= 2; }));
        EXPECT_EQ(m_warnings.keys(), (std::vector<std::string> { "WMID_MENU_COPY", "WMID_MENU_PASTE" }));
    }

} // namespace
} // namespace ConsoleGUITest
