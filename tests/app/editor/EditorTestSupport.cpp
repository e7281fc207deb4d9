#include "EditorTestSupport.h"

#include "DialogScript.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "core/ZephraApplication.h"
#include "klib/KVariant.h"
#include "lib/ZephraGUI/Artwork/ArtworkTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace EditorTest {

namespace {

    // Removed when the program ends, so test runs leave nothing behind in the temporary folder.
    std::unique_ptr<QTemporaryDir> g_root;

    QString folderBelowRoot(const char* utf8Name)
    {
        const QString folder = QDir(g_root->path()).filePath(QString::fromUtf8(utf8Name));
        QDir().mkpath(folder);
        return folder;
    }

} // namespace

void setUpEditorEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    // The editor's own application object first, so the shared set-up finds one.
    static int argc = 1;
    static char name[] = "test_editor";
    static char* argv[] = { name, nullptr };
    if (QCoreApplication::instance() == nullptr)
        new ZEPHRA::ZephraApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvan"));
    QCoreApplication::setApplicationName(QStringLiteral("TZ8 Editor"));
    ConsoleGUITest::ConsoleGUIFixture::SetUpTestSuite();
    ZephraArtwork::registerArtwork();

    g_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(g_root->isValid());
    const QString userData = folderBelowRoot("Benutzerdaten-Ääkkö");
    const QString storage = folderBelowRoot("Ablage-Ωμέγα");
    // Loaded again after every case that reads settings of its own.
    ConsoleGUITest::setProgramSettings(
        QStringLiteral("[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nUserDataPath = %1\nStoragePath = %2\n")
            .arg(userData, storage)
            .toStdString(),
        5);
    ASSERT_EQ(QString::fromStdString(ZEPHRA::ZephraProductInfo::getInstance().getUserDataPath()), userData);
}

QString userDataFolder()
{
    return QString::fromStdString(ZEPHRA::ZephraProductInfo::getInstance().getUserDataPath());
}

QString scratchFolder()
{
    return folderBelowRoot("Arbeitsmappe-äöü");
}

void spin(int ms)
{
    QTest::qWait(ms);
    // One more round: a long first paint can use up the wait before a due timer had its turn.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

void EditorFixture::SetUpTestSuite()
{
    setUpEditorEnvironment();
}

void EditorFixture::SetUp()
{
    ConsoleGUITest::ConsoleGUIFixture::SetUp();
    ConsoleGUITest::restoreShippedFields();
    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
    // No test waits for a user.
    DialogScript::install();
}

void ModelRunningFixture::SetUp()
{
    static const SystemInfoDeclaration modelState[] = {
        { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    };
    EditorFixture::SetUp();
    ASSERT_EQ(
        m_system.initialize("EditorModel", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(modelState, 1), 0);
    ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_system.getLogger()), 0);
    TMS::SystemInfoLocalData changes;
    changes.set("MMSState", 0, KVariant(int32_t(1)));
    ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
    m_gui.onChangeSystemInfo();
    ASSERT_NE(m_gui.modelCore(15), nullptr);
}

// A missing picture is a box filled with a sentinel colour; the type icons' smoothed edges may
// hit one of those colours in single pixels, never in a 3 x 3 block.
bool hasSentinelBlock(const QImage& rendering)
{
    const QImage image = rendering.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + 2 < image.height(); ++y) {
        for (int x = 0; x + 2 < image.width(); ++x) {
            if (!hasSentinelColour(image.copy(x, y, 1, 1), true))
                continue;
            bool block = true;
            for (int dy = 0; dy < 3 && block; ++dy) {
                for (int dx = 0; dx < 3 && block; ++dx)
                    block = image.pixel(x + dx, y + dy) == image.pixel(x, y);
            }
            if (block)
                return true;
        }
    }
    return false;
}

} // namespace EditorTest
