#include "CommonTestSupport.h"
#include "ConsoleScreen.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/SelChModule/view_SelChAssignLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChMemberLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChOutputLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QRect>

#include <memory>
#include <string>

using namespace ZEPHRA;

namespace {

// Every array of the full-page views, by the name a failure reports.
struct ViewArray {
    const char* name;
    const ZephraWidgetRecord* (*table)();
    // Direct children the array makes.
    int topLevel;
};

const ViewArray kViewArrays[] = {
    { "assignment", &SelChAssignLayout::table, 10 },
    { "DCA membership", &SelChMemberLayout::table, 3 },
    { "output", &SelChOutputLayout::table, 5 },
    { "SEND FROM frame", &SelChSendLayout::sendFromFrame, 4 },
    { "SEND TO frame", &SelChSendLayout::sendToFrame, 6 },
    { "SEND FROM cell", &SelChSendLayout::sendFromCell, 7 },
    { "SEND TO cell", &SelChSendLayout::sendToCell, 7 },
};

class ViewLayoutTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ZephraWidgetFactory::installChNamePlateCreator(&Widget_ChNamePlate::create);
    }
    void TearDown() override { ZephraWidgetFactory::installChNamePlateCreator(nullptr); }

    // Builds the table under a fresh scratch widget, which owns what was built.
    QWidget& build(const ZephraWidgetRecord* table)
    {
        m_scratch = std::make_unique<UIWidgets::PAWidget>();
        EXPECT_EQ(ZephraWidgetFactory().build(m_scratch.get(), table), 0);
        return *m_scratch;
    }
    // The widget of that name and tag; several records of the views share a name.
    template <typename T = UIWidgets::PAWidget> T* find(const char* name, int tag)
    {
        for (UIWidgets::PAWidget* widget : m_scratch->findChildren<UIWidgets::PAWidget*>(QString::fromLatin1(name)))
            if (widget->tag() == tag)
                return qobject_cast<T*>(widget);
        return nullptr;
    }

    std::unique_ptr<UIWidgets::PAWidget> m_scratch;
};

TEST_F(ViewLayoutTest, EveryViewArrayBuildsCleanly)
{
    ensureArtwork();
    for (const ViewArray& array : kViewArrays) {
        SCOPED_TRACE(array.name);
        m_console.clear();
        QWidget& scratch = build(array.table());
        EXPECT_EQ(scratch.findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
            array.topLevel);
        EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
        // Every picture the arrays name is compiled in.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        scratch.resize(800, 480);
        (void)scratch.grab();
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ViewLayoutTest, NamedObjectsCarryTheirRecords)
{
    const struct {
        const ZephraWidgetRecord* (*table)();
        const char* name;
        int tag;
        // Not compared when null.
        QRect geometry;
        const char* parameter;
        bool clickable;
        Qt::FocusPolicy focus;
    } cases[] = {
        { &SelChAssignLayout::table, "assign_recallsafe_button", 15, QRect(47, 76, 158, 42),
            "#SEL_RECALL_SAFE/SafeOn:0", true, Qt::NoFocus },
        { &SelChAssignLayout::table, "assign_mutesafe_button", 17, QRect(265, 76, 158, 42),
            "/Setup/MuteSafe:0/#SEL_MUTE_SAFE/On:0", true, Qt::NoFocus },
        { &SelChAssignLayout::table, "Pan", 0, QRect(532, 133, 78, 30), "#SEL_CH/ToStereo:0/Pan:0", true,
            Qt::ClickFocus },
        { &SelChMemberLayout::table, "assign_recallsafe_button", 0, QRect(4, 1, 158, 42), "#SEL_RECALL_SAFE/SafeOn:0",
            true, Qt::NoFocus },
        { &SelChOutputLayout::table, "BASE_ST_R", 0, QRect(294, 30, 278, 420), "", false, Qt::NoFocus },
        { &SelChOutputLayout::table, "assign_setting_recallsafe_button", 0, QRect(162, 0, 52, 51), "", true,
            Qt::NoFocus },
        { &SelChSendLayout::sendToFrame, "SCROLL_AREA", 101, QRect(0, 0, 700, 466), "", true, Qt::NoFocus },
        { &SelChSendLayout::sendToFrame, "R", 103, QRect(560, 0, 80, 42), "", true, Qt::NoFocus },
        { &SelChSendLayout::sendFromCell, "ChSlider", 0, QRect(17, 136, 44, 180),
            "#SENDFROM_CH/#SENDFROM_SELCH/Level:0", true, Qt::NoFocus },
        { &SelChSendLayout::sendToCell, "ChPrePos", 0, QRect(9, 325, 60, 30), "#SENDTO_CH/#SENDTO_SELCH/Pre:0", true,
            Qt::NoFocus },
        // The plate sizes itself and is only moved.
        { &SelChSendLayout::sendToCell, "ChName", 0, QRect(), nullptr, false, Qt::NoFocus },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        build(row.table());
        UIWidgets::PAWidget* widget = find(row.name, row.tag);
        ASSERT_NE(widget, nullptr);
        if (!row.geometry.isNull())
            EXPECT_EQ(widget->geometry(), row.geometry);
        if (row.parameter != nullptr)
            EXPECT_EQ(widget->parameterName(0), QString::fromLatin1(row.parameter));
        EXPECT_EQ(widget->isClickable(), row.clickable);
        EXPECT_EQ(widget->focusPolicy(), row.focus);
    }
}

TEST_F(ViewLayoutTest, TheOutputColumnsAreOneColumnBuiltTwice)
{
    const ZephraWidgetRecord* table = SelChOutputLayout::table();
    EXPECT_EQ(table[1].children, table[2].children);
    build(table);
    for (const char* base : { "BASE_MONO", "BASE_ST_R" }) {
        SCOPED_TRACE(base);
        auto* parent = m_scratch->findChild<UIWidgets::PAWidget*>(QString::fromLatin1(base));
        ASSERT_NE(parent, nullptr);
        const auto column = parent->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(column.size(), 5);
        EXPECT_EQ(column[1]->tag(), SelChOutputLayout::kPortTag);
        EXPECT_EQ(column[1]->geometry(), QRect(52, 191, 128, 124));
    }
}

TEST_F(ViewLayoutTest, SendCellControlsWaitBeforeActing)
{
    build(SelChSendLayout::sendFromCell());
    for (const char* name : { "ChOn", "ChPrePos" }) {
        SCOPED_TRACE(name);
        auto* button = find<UIWidgets::PAButton>(name, 0);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->holdTime(), 300);
        EXPECT_EQ(button->buttonMode(), SelChStyle::ModeToggle);
    }
    auto* plate = find<Widget_ChNamePlate>("ChName", 0);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->pos(), QPoint(0, 362));
    EXPECT_EQ(plate->holdTime(), 300);
    auto* fader = find<Widget_Slider>("ChSlider", 0);
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->kind(), 5);
    EXPECT_TRUE(fader->nominalMark());
    // The shades and the title are named empty, not unnamed.
    const ZephraWidgetRecord* frame = SelChSendLayout::sendFromFrame();
    for (int index = 1; index <= 3; ++index) {
        ASSERT_NE(frame[index].objectName, nullptr);
        EXPECT_STREQ(frame[index].objectName, "");
    }
    EXPECT_EQ(frame[1].tag, 102);
    EXPECT_EQ(SelChSendLayout::sendToFrame()[1].tag, 104);
    EXPECT_STREQ(SelChSendLayout::fixedBusType().getString(), "FIXED");
}

TEST_F(ViewLayoutTest, TheRecallSafeFaceFollowsSafeAndTarget)
{
    const struct {
        bool safeOn;
        bool targetOn;
        int face;
        const char* background;
    } cases[] = {
        { false, false, 0, ":/Common/Button/bt_off" },
        { false, true, 0, ":/Common/Button/bt_off" },
        { true, false, 1, ":/Common/Button/bt_lightgreen" },
        { true, true, 2, ":/Common/Button/bt_cyan" },
    };
    for (const auto& row : cases) {
        const int face = SelChAssignLayout::recallSafeFace(row.safeOn, row.targetOn);
        EXPECT_EQ(face, row.face);
        EXPECT_STREQ(SelChAssignLayout::kRecallSafeFaces[face].background, row.background);
        EXPECT_STREQ(SelChAssignLayout::kRecallSafeFaces[face].icon, ":/Common/Icon/icon_recallsafe");
    }
    // This console's assignment button leaves its target slot unbound.
    build(SelChAssignLayout::table());
    EXPECT_TRUE(find("assign_recallsafe_button", 15)->parameterName(1).isEmpty());
}

} // namespace
