#pragma once

#include <QString>
#include <QVariantMap>

namespace ZEPHRA {
class ZephraClientGUI;
}

// The console screen's question about a project of its storage list ("View_ConfirmSaveLoad"), as
// its SAVE/LOAD screen opens it for the list's item, answered as a user does: OK clicked at its
// place once the panel has slid in.
namespace EditorTest {

// The question's properties for a load of the list's project of that file name; empty when the
// list does not hold it (yet).
QVariantMap consoleLoadQuestion(const QString& fileName);
// The question's properties for a save over the list's project of that file name.
QVariantMap consoleSaveQuestion(const QString& fileName);
// Opens the question and clicks OK; false when it did not open or its OK never became pressable.
bool answerConsoleFileQuestion(ZEPHRA::ZephraClientGUI& gui, const QVariantMap& question);

} // namespace EditorTest
