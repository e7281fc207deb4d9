#include "EditorTestSupport.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "core/ZephraApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace EditorTest {

namespace {

    QTemporaryDir* g_root = nullptr;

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

    g_root = new QTemporaryDir();
    ASSERT_TRUE(g_root->isValid());
    const QString userData = folderBelowRoot("Benutzerdaten-Ääkkö");
    const QString storage = folderBelowRoot("Ablage-Ωμέγα");
    QFile settings(QStringLiteral("SystemSetting.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(QStringLiteral("[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nUserDataPath = %1\nStoragePath = %2\n")
                       .arg(userData, storage)
                       .toUtf8());
    settings.close();
    ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
    ASSERT_EQ(product.load(), 0);
    QFile::remove(QStringLiteral("SystemSetting.ini"));
    ASSERT_EQ(product.setMixerType(5), 0);
    ASSERT_EQ(QString::fromStdString(product.getUserDataPath()), userData);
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
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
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
    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
}

} // namespace EditorTest
