#pragma once

#include "ConsoleScreen.h"
#include "DialogTestHelpers.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "ZephraGUI/ZephraGUISystem.h"

#include <QTest>

#include <initializer_list>
#include <utility>
#include <vector>

namespace TextEntryTest {

// The console GUI system (whose focus widget the on-screen keyboard types into), recording layer
// closings and view openings instead of running them.
class ConsoleRecorder : public ZEPHRA::ZephraGUISystem {
public:
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override
    {
        closings.push_back({ layerName, viewName, post });
        return 0;
    }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        openings.push_back({ viewName, properties, post });
        return 0;
    }
    size_t closed(const char* layerName, const char* viewName) const
    {
        size_t result = 0;
        for (const ClosingRecorder::Closing& closing : closings)
            result += closing.layerName == QLatin1String(layerName) && closing.viewName == QLatin1String(viewName);
        return result;
    }
    std::vector<ClosingRecorder::Closing> closings;
    std::vector<ClosingRecorder::Opening> openings;
};

// An active console screen over the scene and library banks in a scratch folder, in the editor,
// recording the warnings posted.
class TextEntryFixture : public ListCachesTest::ScratchBanksTest {
protected:
    static void SetUpTestSuite()
    {
        ScratchBanksTest::SetUpTestSuite();
        ensureApplication();
    }
    void SetUp() override
    {
        ScratchBanksTest::SetUp();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        m_screen.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_screen.window(), 30000));
    }
    static QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> entries)
    {
        return DialogsTest::parameters(entries);
    }
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Files of that pattern anywhere in the scratch folder.
    int files(const char* pattern) const { return DialogsTest::filesBelow(m_root.path(), pattern); }

    WmsgTest::WarningRecorder m_warnings;
    FakeCollection m_model;
    ConsoleRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
};

} // namespace TextEntryTest
