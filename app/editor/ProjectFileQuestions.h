#pragma once

#include "MMSFunc/mmsf_ILoadReport.h"

#include <QString>

#include <vector>

class QWidget;

namespace ZEPHRA {

// The questions and notices of project saves and loads that guard a show on disk: a file
// changed since this editor last loaded or saved it, a show of the other console model, items a
// load left out, a load kept from starting, a show a start put back and a folder gone before a
// save. Each is a message box the user answers; each is written to the run log. GUI thread only.
namespace ProjectFileQuestions {

    enum class ChangedOnDisk { SaveAs, Overwrite, Cancel };

    // "Save As" is the default, escape "Cancel".
    ChangedOnDisk askChangedOnDisk(QWidget* parent, const QString& title, const QString& fileName);
    // The product sub-names of the file's model and of the editor's ("TZ8S", "TZ8"). True to
    // load; "Cancel" is the default.
    bool askLoadOtherModel(QWidget* parent, const QString& title, const QString& fileName, const QString& fileModel,
        const QString& editorModel);
    // A save over a show of the other model: true to write it; "Cancel" is the default.
    bool askSaveOverOtherModel(QWidget* parent, const QString& title, const QString& fileName,
        const QString& fileModel, const QString& editorModel);
    void tellItemsNotLoaded(
        QWidget* parent, const QString& title, const QString& fileName, const std::vector<MMSFUNC::UnloadedItem>& items);
    void tellInterruptedLoadKept(QWidget* parent, const QString& title, const QString& fileName, const QString& folder);
    // The start put the show of before back: the operation ("A project load") that a crash
    // cut short, below the headline the console gives it.
    void tellShowPutBack(QWidget* parent, const QString& title, const QString& headline, const QString& operation);
    // Save found the folder of the window's file gone: said before the Save dialog asks where to.
    void tellFolderGone(QWidget* parent, const QString& title, const QString& fileName, const QString& folder);

    // "Scene A05 "Intro"", "Library bank B preset "Vox.tz8l"", ...
    QString itemText(const MMSFUNC::UnloadedItem& item);
    // "TZ8S" -> "TZ8 STANDARD"; other names as they are.
    QString modelText(const QString& productSubName);

} // namespace ProjectFileQuestions

} // namespace ZEPHRA
