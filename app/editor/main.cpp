// tz8-editor: the editor's whole life on the GUI thread. Every object that lives for the run is
// built here in a fixed order and goes in the reverse order once the event loop has returned;
// the program answers 0 on every path.
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"
#include "ZephraUDKey/Classes/ZephraUDKeyClasses.h"
#include "core/ZephraApplication.h"
#include "editor/EditorIdentity.h"
#include "editor/VanishedWindowErrorFilter.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraEditorSelectMixerTypeDlg.h"
#include "editor/ZephraOrderlyEnd.h"
#include "editor/ZephraRootThreadStart.h"
#include "klib/HeapTable.h"
#include "vcom/vsock.h"

#include <QApplication>
#include <QDialog>

using namespace ZEPHRA;

namespace {

constexpr int kStartDragTimeMs = 200;

// The thread layer, from the passed start check to the end.
class ThreadLayerScope {
public:
    ThreadLayerScope()
    {
        if (tmsInitialize() != 0)
            qWarning("tz8-editor: the thread layer did not start");
    }
    ~ThreadLayerScope()
    {
        if (tmsFinalize() != 0)
            qWarning("tz8-editor: the thread layer did not stop cleanly");
    }
};

// The socket task; it ends before the thread layer does.
class SocketLayerScope {
public:
    SocketLayerScope()
    {
        if (vsockStart() != 0)
            qWarning("tz8-editor: the socket task did not start");
    }
    ~SocketLayerScope()
    {
        if (vsockStop() != 0)
            qWarning("tz8-editor: the socket task did not stop cleanly");
    }
};

// What the model, its storage and its links need before "DeviceControl" builds the model, and
// the user-defined key classes the GUI system's key manager builds from.
void installConsoleServices()
{
    MMSFUNC::bindConsoleStorage();
    installParameterLinks();
    installInitialValues();
    ZEPHRA::installUDKeyClasses();
}

// From the GUI controller to its end (teardown T1 and T2 on the way out).
void runWithModel()
{
    installConsoleServices();
    ZephraClientGUI gui;
    ZephraClientSystemThread root;
    startRootThread(gui, root);
    // The loop ends when the last window has closed; without a main window nothing would end it.
    if (gui.mainWindow())
        QApplication::exec();
}

// From the thread layer to its end (teardown T3 to T5 on the way out).
void runEditor()
{
    ThreadLayerScope threadLayer;
    SocketLayerScope socketLayer;
    ZephraProductInfo& product = ZephraProductInfo::getInstance();
    if (product.initialize() != 0)
        qWarning("tz8-editor: the product settings did not initialise");
    ZephraArtwork::registerArtwork();
    // Every window of the editor, its dialogs and boxes too, shows the editor's icon.
    QApplication::setWindowIcon(editorIcon());
    ZephraWidgetFactory::installChNamePlateCreator(&Widget_ChNamePlate::create);
    ZephraEditorSelectMixerTypeDlg dialog;
    if (dialog.exec() == QDialog::Accepted)
        runWithModel();
    product.finalize();
}

} // namespace

int main(int argc, char** argv)
{
    KLIB::setHeapFlags(0, 0);
    ZephraApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvan"));
    QCoreApplication::setApplicationName(QStringLiteral("TZ8 Editor"));
    QApplication::setStartDragTime(kStartDragTimeMs);
    VanishedWindowErrorFilter vanishedWindowErrors;
    application.installNativeEventFilter(&vanishedWindowErrors);
    ZephraOrderlyEnd orderlyEnd;
    if (application.checkStartup())
        runEditor();
    return 0;
}
