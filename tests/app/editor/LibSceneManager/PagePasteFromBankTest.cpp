// Console items cut on the manager clipboard and pasted into a PC folder by the pages' common
// base, over the real library and scene banks in a scratch folder.
#include "BankTestSupport.h"
#include "PageTestSupport.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using namespace BankTest;
using PageTest::TestPage;
using ZEPHRA::FileManagerClipboard;

class PagePasteFromBankTest : public BankTestBase {
protected:
    void SetUp() override
    {
        BankTestBase::SetUp();
        m_window.resize(900, 500);
        m_page = std::make_unique<TestPage>(&m_window);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
        QApplication::setActiveWindow(&m_window);
        ASSERT_EQ(m_page->openFolder(m_pc.path()), 0);
        ASSERT_EQ(m_page->setActive(true), 0);
        QAbstractItemView& view = *m_page->m_widgets.pcView;
        view.setFocus();
        ASSERT_TRUE(PageTest::spinUntil([&view] { return view.hasFocus(); }));
    }
    void TearDown() override
    {
        m_page.reset();
        FileManagerClipboard::instance().assign({}, false, FileManagerClipboard::kPCFiles, 0);
        BankTestBase::TearDown();
    }

    // Library bank A lists an item stored in the file.
    static bool bankHolds(const QString& fileName)
    {
        const std::string name = fileName.toStdString();
        for (uint32_t position = 0; position < library(0).getSlotCount(); ++position) {
            const ListItemHandle handle = library(0).getHandle(static_cast<int32_t>(position));
            if (handle.isValid() && library(0).getFileName(handle) == name)
                return true;
        }
        return false;
    }

    QWidget m_window;
    std::unique_ptr<TestPage> m_page;
};

TEST_F(PagePasteFromBankTest, CutItemsLeaveTheirBanksThroughTheListsAndLockedOnesStay)
{
    const ListItemHandle vocal = createPreset("CH", "Vocal", "Vocal");
    const ListItemHandle locked = createPreset("CH", "Drums", "Drums");
    writeInfo(locked, "Info/Protect", KVariant(int32_t(1)));
    const QString vocalPath = presetPath(vocal);
    const QString lockedPath = presetPath(locked);
    const QByteArray vocalBytes = contents(vocalPath);

    FileManagerClipboard::instance().assign(
        { { vocalPath, "Vocal.tz8p" }, { lockedPath, "Drums.tz8p" } }, true, FileManagerClipboard::kLibraryItems, 0);
    m_page->onMenuPaste();
    // The moved preset is a PC file now and no item of the bank; the locked one stays in the
    // bank, leaves no copy and waits on the clipboard.
    EXPECT_EQ(contents(m_pc.filePath("Vocal.tz8p")), vocalBytes);
    EXPECT_FALSE(QFile::exists(vocalPath));
    EXPECT_FALSE(bankHolds(QFileInfo(vocalPath).fileName()));
    EXPECT_TRUE(bankHolds(QFileInfo(lockedPath).fileName()));
    EXPECT_TRUE(QFile::exists(lockedPath));
    EXPECT_FALSE(QFile::exists(m_pc.filePath("Drums.tz8p")));
    EXPECT_EQ(FileManagerClipboard::instance().entries(), (FileManagerClipboard::Entries { { lockedPath, "Drums.tz8p" } }));

    // A scene slot's scene moves out of the bank; the empty slot beside it adds nothing.
    storeScene("A01", "Intro");
    const QString intro = scenePath("A01");
    FileManagerClipboard::instance().assign({ { intro, "Intro.tz8s" }, { QString(), QString() } }, true,
        FileManagerClipboard::kSceneItems, 0);
    m_page->onMenuPaste();
    EXPECT_TRUE(QFile::exists(m_pc.filePath("Intro.tz8s")));
    EXPECT_TRUE(scenePath("A01").isEmpty());
    EXPECT_FALSE(QFile::exists(intro));
    EXPECT_TRUE(FileManagerClipboard::instance().entries().isEmpty());
}

} // namespace
