// The view registry: which views it builds for this console, which names open, which instances
// it keeps, and the views that open only in a given mode or for a given channel.
#include "RegistryFixture.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraPlaceholderViewHolder.h"
#include "klib/KVariant.h"

#include <QPointer>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraClientGUI;
using ZEPHRA::ZephraPlaceholderViewHolder;

namespace EditorTest {
namespace {

TEST_F(RegistryTest, NoViewOfThisConsoleIsAPlaceholder)
{
    // Only the other family's input page is left to a placeholder; this console's types build the
    // real one.
    for (int32_t mixerType : { 5, 6, 0 }) {
        SCOPED_TRACE(mixerType);
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(mixerType), 0);
        ZephraClientGUI gui;
        UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_SelChInput"));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
    }
    // Every view found its GUI system through its window.
    EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
}

TEST_F(RegistryTest, OnlyTheRegisteredSpellingOpens)
{
    ZephraClientGUI gui;
    EXPECT_EQ(gui.holder(QStringLiteral("View_ConfirmStartupHelp")), nullptr);
    EXPECT_EQ(gui.doOpenView(QStringLiteral("View_ConfirmStartupHelp"), QVariantMap()), kFailed);
    EXPECT_EQ(gui.doOpenView(QStringLiteral("View_ConfrimStartupHelp"), QVariantMap()), 0);
    EXPECT_EQ(gui.layer(QStringLiteral("LayerConfirmation")).currentView(), QStringLiteral("View_ConfrimStartupHelp"));
}

TEST_F(RegistryTest, KeptViewsComeBackAndOthersAreBuiltAnew)
{
    ZephraClientGUI gui;
    const struct {
        const char* view;
        const char* layer;
        bool same;
    } cases[] = { { "View_ConfirmWordClock", "LayerConfirmation", false }, { "View_OpeningSplash", "LayerLogin", false },
        { "View_ConfirmWarning", "LayerConfirmation", true }, { "View_EditorMenu", "LayerEditorMenu", true },
        { "View_ServiceScene", "LayerService", true } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        QPointer<UIWidgets::View> first = gui.holder(name(row.view))->instance();
        ASSERT_FALSE(first.isNull());
        ASSERT_EQ(gui.doCloseLayer(name(row.layer), name(row.view)), 0);
        // A confirmation slides away before it goes.
        ConsoleGUITest::TestConsoleGUI::spinUntil(
            [&] {
                spin(5);
                return first.isNull();
            },
            row.same ? 5 : 2000);
        EXPECT_EQ(first.isNull(), !row.same);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        UIWidgets::View* second = gui.holder(name(row.view))->instance();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first.data(), row.same);
        EXPECT_TRUE(second->isVisible());
    }
}

TEST_F(ModelHolderTest, TheHomeViewsFollowTheHomeKeyModeUnlessBookmarked)
{
    const struct {
        uint32_t mode;
        bool overview;
        bool selectedChannel;
    } rows[] = { { 0, true, false }, { 1, true, false }, { 2, true, false }, { 3, false, true }, { 4, true, true },
        { 7, true, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        write(kHomeKeyMode, KVariant(row.mode));
        EXPECT_EQ(open("View_Overview", false), row.overview ? 0 : kFailed);
        EXPECT_EQ(open("View_SelChView", false), row.selectedChannel ? 0 : kFailed);
        EXPECT_EQ(open("View_Overview", true), 0);
        EXPECT_EQ(open("View_SelChView", true), 0);
    }
}

TEST_F(ModelHolderTest, TheLibraryOpensOnlyForChannelsWithALibrary)
{
    const char* const selected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const struct {
        ZephraChInfo channel;
        bool opens;
    } rows[] = { { ZephraChInfo(3, 0), true }, { ZephraChInfo(5, 0), true }, { ZephraChInfo(9, 1), true },
        { ZephraChInfo(15, 0), true }, { ZephraChInfo(13, 0), true }, { ZephraChInfo(7, 0), false },
        { ZephraChInfo(11, 0), false } };
    for (const auto& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.channel.getKind()));
        write(selected, KVariant(row.channel.toId()));
        ASSERT_EQ(ZephraChInfo(static_cast<uint32_t>(m_gui.getParameterValue(name(selected)).getInteger())).getKind(),
            row.channel.getKind());
        EXPECT_EQ(open("View_ServiceLibrary", false), row.opens ? 0 : kFailed);
        if (row.opens) {
            EXPECT_EQ(m_gui.layer(QStringLiteral("LayerLibrary")).currentView(), QStringLiteral("View_ServiceLibrary"));
            UIWidgets::ViewHolder* holder = m_gui.holder(name("View_ServiceLibrary"));
            ASSERT_NE(holder, nullptr);
            EXPECT_TRUE(holder->keepInstance());
            EXPECT_NE(qobject_cast<ZEPHRA::View_ServiceLibrary*>(holder->instance()), nullptr);
        }
    }
}

} // namespace
} // namespace EditorTest
