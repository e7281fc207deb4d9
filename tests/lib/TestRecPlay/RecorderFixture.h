#pragma once

#include "lib/MMSExplorer/ExplorerTestSupport.h"
#include "TestRecPlay/ContentsTableModel.h"
#include "TestRecPlay/MMSEventTableModel.h"
#include "TestRecPlay/TestRecPlayModel.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace RecPlayTest {

// The recorder's three models linked as the window links them, with two table views standing
// for the window's lists, over the explorer tests' "Mixing" root drained every 30 ms. The
// working folder (where "TestRecPlay.ini" lies) is a fresh temporary folder; the settings file is
// written before the models are made, so each test chooses its settings.
class RecorderFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes the models with these settings lines ("[Record]\nOutputFolder=..." by default).
    void makeModels(const std::string& settings);
    void makeModels() { makeModels("[Record]\nOutputFolder=" + recordingsFolder().toStdString() + "\n"); }
    void destroyModels();

    QString recordingsFolder() const { return m_work.filePath(QStringLiteral("rec")); }
    QString workPath(const char* name) const { return m_work.filePath(QString::fromUtf8(name)); }
    // The files in the recordings folder with the suffix.
    QStringList recordings(const char* suffix) const;
    // Writes a contents file and its event file into the recordings folder; the contents path.
    QString writeRecording(const char* baseName, const QByteArray& eventLines) const;
    void selectEventRow(int row);
    int32_t writeDelay(int32_t value);

    QTemporaryDir m_work;
    QString m_previousFolder;
    std::unique_ptr<ExplorerTest::TestRoot> m_mixing;
    std::unique_ptr<QTimer> m_drain;
    std::unique_ptr<UI::TestRecPlayModel> m_model;
    std::unique_ptr<UI::ContentsTableModel> m_contents;
    std::unique_ptr<UI::MMSEventTableModel> m_events;
    std::unique_ptr<QTableView> m_contentsView;
    std::unique_ptr<QTableView> m_eventsView;
    QStringList m_fileErrors;
};

} // namespace RecPlayTest
