/*
 * Creates one factory object for each client command and lists them in a table that ends with a
 * null pointer. A lookup takes the command word of a line and hands back the matching factory
 * through the common interface, so callers need not know the concrete command classes. The
 * factories have static storage and are shared by all lookups. A new command needs an alias, an
 * object and a table entry; without the entry the code still builds, but the lookup cannot find
 * the command.
 */
#include "scp/ScpClientCommandTable.h"

#include "scp/ScpClientDeviceCommands.h"
#include "scp/ScpClientMeterCommands.h"
#include "scp/ScpClientParameterCommands.h"
#include "scp/ScpClientSceneCommands.h"
#include "scp/ScpCommandWords.h"

namespace SCP {

using ScpClientCommandFactoryMTR = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandMTR>;
using ScpClientCommandFactorySET = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSET>;
using ScpClientCommandFactoryGET = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandGET>;
using ScpClientCommandFactoryEVENT = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandEVENT>;
using ScpClientCommandFactoryMTRSTART = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandMTRSTART>;
using ScpClientCommandFactoryMTRSTOP = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandMTRSTOP>;
using ScpClientCommandFactorySCPMODE = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSCPMODE>;
using ScpClientCommandFactoryDEVINFO = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandDEVINFO>;
using ScpClientCommandFactoryDEVMODE = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandDEVMODE>;
using ScpClientCommandFactoryDEVSTATUS = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandDEVSTATUS>;
using ScpClientCommandFactorySETN = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSETN>;
using ScpClientCommandFactorySETR = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSETR>;
using ScpClientCommandFactorySETT = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSETT>;
using ScpClientCommandFactoryGETN = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandGETN>;
using ScpClientCommandFactoryGETT = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandGETT>;
using ScpClientCommandFactoryPRMINFO = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandPRMINFO>;
using ScpClientCommandFactoryPRMNUM = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandPRMNUM>;
using ScpClientCommandFactoryMTRINFO = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandMTRINFO>;
using ScpClientCommandFactoryMTRNUM = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandMTRNUM>;
using ScpClientCommandFactorySSCURRENT_EX = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSCURRENT_EX>;
using ScpClientCommandFactorySSINFO_EX = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSINFO_EX>;
using ScpClientCommandFactorySSNUM_EX = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSNUM_EX>;
using ScpClientCommandFactorySSRECALL_EX = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSRECALL_EX>;
using ScpClientCommandFactorySSUPDATE_EX = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSUPDATE_EX>;
using ScpClientCommandFactoryLISTITEMNUM = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandLISTITEMNUM>;
using ScpClientCommandFactoryLISTITEM = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandLISTITEM>;
using ScpClientCommandFactorySSCURRENT = ScpCommandFactory<IScpClientCommandFactory, ScpClientCommandSSCURRENT>;

namespace {

// Each object joins three things that must agree: the command class in its alias, the word it is
// found by and the class name as text. The compiler does not compare them, since every alias comes
// from the same template and takes the same kind of arguments. A swapped word would create the
// wrong command for a line.
ScpClientCommandFactoryMTR g_factoryMTR(kScpWordMtr, "ScpClientCommandMTR");
ScpClientCommandFactorySET g_factorySET(kScpWordSet, "ScpClientCommandSET");
ScpClientCommandFactoryGET g_factoryGET(kScpWordGet, "ScpClientCommandGET");
ScpClientCommandFactoryEVENT g_factoryEVENT(kScpWordEvent, "ScpClientCommandEVENT");
ScpClientCommandFactoryMTRSTART g_factoryMTRSTART(kScpWordMtrstart, "ScpClientCommandMTRSTART");
ScpClientCommandFactoryMTRSTOP g_factoryMTRSTOP(kScpWordMtrstop, "ScpClientCommandMTRSTOP");
ScpClientCommandFactorySCPMODE g_factorySCPMODE(kScpWordScpmode, "ScpClientCommandSCPMODE");
// The word is the same constant that the constructor of ScpClientCommandDEVINFO passes on as its
// command word. Sharing it keeps the word that finds the factory equal to the word the command
// puts into its "command" element.
ScpClientCommandFactoryDEVINFO g_factoryDEVINFO(kScpWordDevinfo, "ScpClientCommandDEVINFO");
ScpClientCommandFactoryDEVMODE g_factoryDEVMODE(kScpWordDevmode, "ScpClientCommandDEVMODE");
ScpClientCommandFactoryDEVSTATUS g_factoryDEVSTATUS(kScpWordDevstatus, "ScpClientCommandDEVSTATUS");
ScpClientCommandFactorySETN g_factorySETN(kScpWordSetn, "ScpClientCommandSETN");
ScpClientCommandFactorySETR g_factorySETR(kScpWordSetr, "ScpClientCommandSETR");
ScpClientCommandFactorySETT g_factorySETT(kScpWordSett, "ScpClientCommandSETT");
ScpClientCommandFactoryGETN g_factoryGETN(kScpWordGetn, "ScpClientCommandGETN");
ScpClientCommandFactoryGETT g_factoryGETT(kScpWordGett, "ScpClientCommandGETT");
ScpClientCommandFactoryPRMINFO g_factoryPRMINFO(kScpWordPrminfo, "ScpClientCommandPRMINFO");
ScpClientCommandFactoryPRMNUM g_factoryPRMNUM(kScpWordPrmnum, "ScpClientCommandPRMNUM");
ScpClientCommandFactoryMTRINFO g_factoryMTRINFO(kScpWordMtrinfo, "ScpClientCommandMTRINFO");
ScpClientCommandFactoryMTRNUM g_factoryMTRNUM(kScpWordMtrnum, "ScpClientCommandMTRNUM");
// This word and the one for SSCURRENT belong to separate factories. The lookup compares whole
// words, so neither can stand in for the other, whatever their order in the table.
ScpClientCommandFactorySSCURRENT_EX g_factorySSCURRENT_EX(kScpWordSscurrentEx, "ScpClientCommandSSCURRENT_EX");
ScpClientCommandFactorySSINFO_EX g_factorySSINFO_EX(kScpWordSsinfoEx, "ScpClientCommandSSINFO_EX");
ScpClientCommandFactorySSNUM_EX g_factorySSNUM_EX(kScpWordSsnumEx, "ScpClientCommandSSNUM_EX");
ScpClientCommandFactorySSRECALL_EX g_factorySSRECALL_EX(kScpWordSsrecallEx, "ScpClientCommandSSRECALL_EX");
ScpClientCommandFactorySSUPDATE_EX g_factorySSUPDATE_EX(kScpWordSsupdateEx, "ScpClientCommandSSUPDATE_EX");
// The list commands use the constants with "Client" in their names, here and in their
// constructors; a change to one place has to be made in the other.
ScpClientCommandFactoryLISTITEMNUM g_factoryLISTITEMNUM(kScpWordClientListitemnum, "ScpClientCommandLISTITEMNUM");
ScpClientCommandFactoryLISTITEM g_factoryLISTITEM(kScpWordClientListitem, "ScpClientCommandLISTITEM");
ScpClientCommandFactorySSCURRENT g_factorySSCURRENT(kScpWordSscurrent, "ScpClientCommandSSCURRENT");

} // namespace

// Holds 27 factories and the closing null, 28 pointers in all. The header declares the array
// without a size, so other files cannot count its entries and depend on the null to stop; a new
// entry goes before it. The declaration in the header also gives the array external linkage, which
// a const object at namespace scope would otherwise lack. The order follows the protocol and
// matches the order of the objects above.
IScpClientCommandFactory* const kScpClientCommandTable[] = {
    &g_factoryMTR,         &g_factorySET,       &g_factoryGET,         &g_factoryEVENT,
    &g_factoryMTRSTART,    &g_factoryMTRSTOP,   &g_factorySCPMODE,     &g_factoryDEVINFO,
    &g_factoryDEVMODE,     &g_factoryDEVSTATUS, &g_factorySETN,        &g_factorySETR,
    &g_factorySETT,        &g_factoryGETN,      &g_factoryGETT,        &g_factoryPRMINFO,
    &g_factoryPRMNUM,      &g_factoryMTRINFO,   &g_factoryMTRNUM,      &g_factorySSCURRENT_EX,
    &g_factorySSINFO_EX,   &g_factorySSNUM_EX,  &g_factorySSRECALL_EX, &g_factorySSUPDATE_EX,
    &g_factoryLISTITEMNUM, &g_factoryLISTITEM,  &g_factorySSCURRENT,   nullptr,
};

// The result points to one of the objects above, so it stays valid until the program ends and the
// caller must not delete it. Null means that no entry has this word and has to be checked before
// use.
IScpClientCommandFactory* findClientCommandFactory(const char* word)
{
    return findCommandFactory(kScpClientCommandTable, word);
}

} // namespace SCP
