// Reads untrusted bytes as the editor's settings file "TZ8Editor.ini", writes the fields back and
// reads them again: what was read must survive the round trip unchanged.
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/ZephraEditorSetting.h"
#include "support/ScratchFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& settingsPath()
{
    static const QString path = [] {
        static int argc = 1;
        static char name[] = "fuzz_editor_settings";
        static char* argv[] = { name, nullptr };
        new QCoreApplication(argc, argv);
        if (tmsInitialize() != 0)
            std::abort();
        ZEPHRA::ZephraProductInfo::getInstance().initialize();
        return QString::fromStdString(FuzzSupport::scratchFolder("editor-settings")) + QStringLiteral("/TZ8Editor.ini");
    }();
    return path;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& path = settingsPath();
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
    }
    ZEPHRA::ZephraEditorSetting first(path);
    check(first.mixerType == 0 || first.mixerType == 5 || first.mixerType == 6);
    check(!first.directAddressMode);
    // The model written is the one in force, so the read one must be what it stands for.
    check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(first.mixerType) == 0);
    first.write();

    const ZEPHRA::ZephraEditorSetting second(path);
    check(second.mixerType == first.mixerType);
    check(second.maximize == first.maximize);
    check(second.scale == first.scale || first.scale < 0);
    check(second.size == first.size);
    check(second.position == first.position);
    check(second.projectFolder == first.projectFolder && second.logFolder == first.logFolder);
    check(second.libraryManagerFolder == first.libraryManagerFolder);
    check(second.sceneManagerFolder == first.sceneManagerFolder);
    check(second.chNamesGeometry == first.chNamesGeometry);
    check(second.chNamesScreenCount == first.chNamesScreenCount);
    check(second.chNamesScreenNum == first.chNamesScreenNum);
    check(second.lastDirectIPAddress == first.lastDirectIPAddress);
    return 0;
}
