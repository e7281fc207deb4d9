#pragma once

#include <QString>

// The console's library and scene banks below the run's scratch folder, as the editor has them:
// product settings of the editor on mixer type "TZ8", the thread layer with a "Sync" thread
// reporting no console link, every shipped field registered with the broker and the banks'
// lists running. Made once per process; aborts when any part fails.
namespace ManagerDropFuzz {

// Library bank A emptied, its folder with a trailing slash.
QString emptiedLibraryBankA();

// Scene bank A holding an unprotected scene at A01 and a protected one at A02 only; its folder
// with a trailing slash.
QString resetSceneBankA();

// The contents of a scene file the console reads.
QByteArray validSceneFile();

// The folder QDir::tempPath() answers for this run, where only the pastes' work folders appear.
QString temporaryFolder();

} // namespace ManagerDropFuzz
