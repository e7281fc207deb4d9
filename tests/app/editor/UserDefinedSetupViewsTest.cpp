/*
 * Opens the user-defined and word clock setup views through the GUI's own view calls and checks
 * them from outside. One test goes through a table of views, comparing each holder's layer and the
 * built widget, then rendering it and looking for pictures that could not be found. The other test
 * works the key page as a user would, picking a function and pressing OK, and reads the outcome
 * back from the model by parameter path. Both reach a view through open, which yields null on
 * failure, so its result is asserted before use.
 */
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedKey.h"
#include "ZephraGUI/Setting/view_SettingWordClock.h"
#include "ZephraGUI/ZephraView.h"
#include "klib/KVariant.h"

namespace {

class UserDefinedSetupViewsTest : public EditorTest::ModelRunningFixture {
protected:
    // A parameter that is not a string comes back as an empty text, so a comparison with a name
    // fails instead of reading a wrong type.
    QString readText(const char* path)
    {
        const KVariant value = m_gui.getParameterValue(QString::fromLatin1(path));
        return value.getType() == KVariant::TypeString ? QString::fromLatin1(value.getString()) : QString();
    }
    QWidget* open(const char* viewName, const QVariantMap& properties = {})
    {
        if (m_gui.doOpenView(QString::fromLatin1(viewName), properties) != 0)
            return nullptr;
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        return holder != nullptr ? holder->instance() : nullptr;
    }
};

TEST_F(UserDefinedSetupViewsTest, TheScreensAreRealAndPaintTheirPictures)
{
    const struct {
        const char* view;
        const char* layer;
    } rows[] = {
        { "View_SettingUserDefined", "LayerService" },
        { "View_SettingWordClock", "LayerService" },
        { "View_SettingUserDefinedKey", "LayerIncoming" },
        { "View_SettingUserDefinedKnob", "LayerIncoming" },
        { "View_SettingUserDefinedFootSwitch", "LayerIncoming" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QLatin1String(row.layer));
        EXPECT_TRUE(holder->keepInstance());
        // The list of missing paths is shared by all views. Clearing it before the view is opened
        // ties what is found there to this row, and checking it after the render includes pictures
        // first fetched while painting.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        QWidget* view = open(row.view);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), QLatin1String(row.view));
        EXPECT_NE(qobject_cast<ZEPHRA::ZephraView*>(view), nullptr);
        EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(UserDefinedSetupViewsTest, OkOnTheKeyPageWritesTheAssignmentIntoTheModel)
{
    // The index given here picks the key written below: _Index 5 ends up under Key:5 of Bank:0.
    auto* page = qobject_cast<ZEPHRA::View_SettingUserDefinedKey*>(
        open("View_SettingUserDefinedKey", { { QStringLiteral("_Index"), 5 } }));
    ASSERT_NE(page, nullptr);
    auto* functions = page->findChild<ZEPHRA::Widget_Picker*>(QStringLiteral("PickerFunc"));
    ASSERT_NE(functions, nullptr);
    // "Meter", "Peak Hold ON".
    emit functions->selected(7);
    auto* ok = page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(ok, nullptr);
    ok->pressExternal();
    ok->releaseExternal();
    EXPECT_EQ(readText("/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:5/Function:0"), QStringLiteral("METER"));
    EXPECT_EQ(readText("/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:5/Parameter1:0"), QStringLiteral("PEAK HOLD ON"));
}

} // namespace
