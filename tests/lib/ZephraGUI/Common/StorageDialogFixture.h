#pragma once

#include "ConsoleScreen.h"
#include "DialogTestHelpers.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "UI/GUIWidget/gui_PAButton.h"

#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

namespace DialogsTest {

// Opens storage dialogs of one class on the confirmation layer of a console screen, over the
// scene and library banks in a scratch folder, and records the warnings they post.
template <typename View> class StorageDialogTest : public ListCachesTest::ScratchBanksTest {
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
    }
    void TearDown() override
    {
        m_view.reset();
        ScratchBanksTest::TearDown();
    }

    // The framework's opening of a new dialog: 0, or 0x80000002 when the dialog refused.
    int32_t open(const QVariantMap& properties)
    {
        m_view = std::make_unique<View>(&m_info, &m_screen.screen());
        return m_view->open(QRect(0, 0, 800, 480), properties);
    }
    static QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> entries)
    {
        return DialogsTest::parameters(entries);
    }
    UIWidgets::PAButton* button(const char* name) const
    {
        return m_view->template findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    void press(const char* name)
    {
        auto* button = m_view->template findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Files of that pattern anywhere in the scratch folder.
    int files(const char* pattern) const { return filesBelow(m_root.path(), pattern); }

    WmsgTest::WarningRecorder m_warnings;
    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    UIWidgets::ViewInfo m_info { "LayerConfirmation", "View_Test" };
    std::unique_ptr<View> m_view;
};

constexpr int32_t kRefused = static_cast<int32_t>(0x80000002);

} // namespace DialogsTest
