#pragma once

#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "UI/GUISystem/gui_ViewInfo.h"

#include <QDirIterator>
#include <QTest>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace ServiceTest {

// A console screen (recording the views opened and the layers closed) over the scene and
// library banks in a scratch folder, the view's parameters in a fake model, warnings recorded.
class ServiceViewFixture : public ListCachesTest::ScratchBanksTest {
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
    static QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> entries)
    {
        QVariantMap map;
        for (const auto& entry : entries)
            map.insert(QString::fromLatin1(entry.first), entry.second);
        return map;
    }
    // The openings of that view, in order.
    std::vector<ClosingRecorder::Opening> openingsOf(const char* view) const
    {
        std::vector<ClosingRecorder::Opening> found;
        for (const auto& opening : m_guiSystem.openings) {
            if (opening.viewName == QLatin1String(view))
                found.push_back(opening);
        }
        return found;
    }

    // Files of that pattern anywhere in the scratch folder.
    int files(const char* pattern) const
    {
        int count = 0;
        QDirIterator found(
            m_root.path(), QStringList { QString::fromLatin1(pattern) }, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            found.next();
            ++count;
        }
        return count;
    }

    WmsgTest::WarningRecorder m_warnings;
    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
};

} // namespace ServiceTest
