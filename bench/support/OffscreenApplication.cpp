/*
 * Creates the QApplication on the first call and returns that same object to later callers.
 */
#include "OffscreenApplication.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <QApplication>

QApplication& offscreenApplication()
{
    // QApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "benchmark";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *application;
}
