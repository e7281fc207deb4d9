/*
 * Binds each protocol word to a factory for its command class and lists the factories in one
 * null-ended table. The dispatcher turns to it when the client's cache has no command for a word;
 * the cache then asks the factory found for an object and keeps it. The factories are shared by
 * all clients, while the objects they make belong to one client's cache. Adding a word takes an
 * alias, a factory object and a table entry; without the entry the word is refused as unknown.
 */
#include "scp/ScpServerCommandTable.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpDeviceCommands.h"
#include "scp/ScpFileCommands.h"
#include "scp/ScpInfoCommands.h"
#include "scp/ScpParameterCommands.h"
#include "scp/ScpSceneCommands.h"


namespace SCP {

using ScpServerCommandFactorySET = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSET>;
using ScpServerCommandFactorySETN = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETN>;
using ScpServerCommandFactorySETR = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETR>;
using ScpServerCommandFactorySETT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETT>;
using ScpServerCommandFactoryGET = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGET>;
using ScpServerCommandFactoryGETN = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGETN>;
using ScpServerCommandFactoryGETT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGETT>;
using ScpServerCommandFactoryPRMINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandPRMINFO>;
using ScpServerCommandFactoryPRMNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandPRMNUM>;
using ScpServerCommandFactoryMTRSTART = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRSTART>;
using ScpServerCommandFactoryMTRSTOP = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRSTOP>;
using ScpServerCommandFactoryMTRINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRINFO>;
using ScpServerCommandFactoryMTRNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRNUM>;
using ScpServerCommandFactorySSCURRENT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSCURRENT>;
using ScpServerCommandFactorySSRECALL = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSRECALL>;
using ScpServerCommandFactorySSUPDATE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSUPDATE>;
using ScpServerCommandFactorySSINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSINFO>;
using ScpServerCommandFactorySSNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSNUM>;
using ScpServerCommandFactorySSCURRENT_EX = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSCURRENT_EX>;
using ScpServerCommandFactorySSRECALL_EX = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSRECALL_EX>;
using ScpServerCommandFactorySSUPDATE_EX = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSUPDATE_EX>;
using ScpServerCommandFactorySSINFO_EX = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSINFO_EX>;
using ScpServerCommandFactorySSNUM_EX = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSSNUM_EX>;
using ScpServerCommandFactoryEVENT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandEVENT>;
using ScpServerCommandFactoryDEVSTATUS = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandDEVSTATUS>;
using ScpServerCommandFactoryDEVINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandDEVINFO>;
using ScpServerCommandFactoryDEVMODE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandDEVMODE>;
using ScpServerCommandFactorySCPMODE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSCPMODE>;
using ScpServerCommandFactoryLISTITEMNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandLISTITEMNUM>;
using ScpServerCommandFactoryLISTITEM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandLISTITEM>;
using ScpServerCommandFactoryAPPLYUPDATE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandAPPLYUPDATE>;
using ScpServerCommandFactoryIDENTIFY = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandIDENTIFY>;
using ScpServerCommandFactoryINITIALIZE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandINITIALIZE>;
using ScpServerCommandFactoryREBOOT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandREBOOT>;
using ScpServerCommandFactoryTIMESYNC = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandTIMESYNC>;
using ScpServerCommandFactoryFOPENR = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFOPENR>;
using ScpServerCommandFactoryFOPENW = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFOPENW>;
using ScpServerCommandFactoryFCLOSE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFCLOSE>;
using ScpServerCommandFactoryFABORT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFABORT>;
using ScpServerCommandFactoryFREAD = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFREAD>;
using ScpServerCommandFactoryFWRITE = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandFWRITE>;

namespace {

// The factories have static storage because a cache keeps their addresses and hands its commands
// back to them in its destructor, so a factory must outlive each cache that used it.
ScpServerCommandFactorySET g_factorySET(kScpWordSet, "ScpServerCommandSET");
ScpServerCommandFactorySETN g_factorySETN(kScpWordSetn, "ScpServerCommandSETN");
ScpServerCommandFactorySETR g_factorySETR(kScpWordSetr, "ScpServerCommandSETR");
ScpServerCommandFactorySETT g_factorySETT(kScpWordSett, "ScpServerCommandSETT");
// A client may send this word in any mix of upper and lower case. The cache and the table lookup
// both ignore ASCII letter case, so two spellings still share one command object.
ScpServerCommandFactoryGET g_factoryGET(kScpWordGet, "ScpServerCommandGET");
// Lookup compares whole words, so a word that merely begins like another one needs its own factory
// and entry, and the order of the two in the table does not matter.
ScpServerCommandFactoryGETN g_factoryGETN(kScpWordGetn, "ScpServerCommandGETN");
ScpServerCommandFactoryGETT g_factoryGETT(kScpWordGett, "ScpServerCommandGETT");
ScpServerCommandFactoryPRMINFO g_factoryPRMINFO(kScpWordPrminfo, "ScpServerCommandPRMINFO");
ScpServerCommandFactoryPRMNUM g_factoryPRMNUM(kScpWordPrmnum, "ScpServerCommandPRMNUM");
ScpServerCommandFactoryMTRSTART g_factoryMTRSTART(kScpWordMtrstart, "ScpServerCommandMTRSTART");
ScpServerCommandFactoryMTRSTOP g_factoryMTRSTOP(kScpWordMtrstop, "ScpServerCommandMTRSTOP");
ScpServerCommandFactoryMTRINFO g_factoryMTRINFO(kScpWordMtrinfo, "ScpServerCommandMTRINFO");
ScpServerCommandFactoryMTRNUM g_factoryMTRNUM(kScpWordMtrnum, "ScpServerCommandMTRNUM");
// Each plain scene word shares its execute with its _EX twin through a common base class. The
// constructors make the difference: they tell the base whether the request names a category, and
// without one category() stays empty, which selects the default scene list.
ScpServerCommandFactorySSCURRENT g_factorySSCURRENT(kScpWordSscurrent, "ScpServerCommandSSCURRENT");
ScpServerCommandFactorySSRECALL g_factorySSRECALL(kScpWordSsrecall, "ScpServerCommandSSRECALL");
// The request carries no index, so the target is whatever scene the service reports as current
// when the line is executed; a negative report ends as 0x80000005 instead of a store.
ScpServerCommandFactorySSUPDATE g_factorySSUPDATE(kScpWordSsupdate, "ScpServerCommandSSUPDATE");
ScpServerCommandFactorySSINFO g_factorySSINFO(kScpWordSsinfo, "ScpServerCommandSSINFO");
ScpServerCommandFactorySSNUM g_factorySSNUM(kScpWordSsnum, "ScpServerCommandSSNUM");
ScpServerCommandFactorySSCURRENT_EX g_factorySSCURRENT_EX(kScpWordSscurrentEx, "ScpServerCommandSSCURRENT_EX");
ScpServerCommandFactorySSRECALL_EX g_factorySSRECALL_EX(kScpWordSsrecallEx, "ScpServerCommandSSRECALL_EX");
// This class overrides both decode and isComplete because the dispatcher checks the two in turn.
// If only decode were lenient, a request without "index" would pass decoding and then be refused
// as incomplete.
ScpServerCommandFactorySSUPDATE_EX g_factorySSUPDATE_EX(kScpWordSsupdateEx, "ScpServerCommandSSUPDATE_EX");
ScpServerCommandFactorySSINFO_EX g_factorySSINFO_EX(kScpWordSsinfoEx, "ScpServerCommandSSINFO_EX");
ScpServerCommandFactorySSNUM_EX g_factorySSNUM_EX(kScpWordSsnumEx, "ScpServerCommandSSNUM_EX");
ScpServerCommandFactoryEVENT g_factoryEVENT(kScpWordEvent, "ScpServerCommandEVENT");
ScpServerCommandFactoryDEVSTATUS g_factoryDEVSTATUS(kScpWordDevstatus, "ScpServerCommandDEVSTATUS");
ScpServerCommandFactoryDEVINFO g_factoryDEVINFO(kScpWordDevinfo, "ScpServerCommandDEVINFO");
ScpServerCommandFactoryDEVMODE g_factoryDEVMODE(kScpWordDevmode, "ScpServerCommandDEVMODE");
// This command may change the client's format or encoding and replace the session's decoder. That
// is why the dispatcher reads both settings after execute and fetches the decoder again before
// resetting it.
ScpServerCommandFactorySCPMODE g_factorySCPMODE(kScpWordScpmode, "ScpServerCommandSCPMODE");
ScpServerCommandFactoryLISTITEMNUM g_factoryLISTITEMNUM(kScpWordListitemnum, "ScpServerCommandLISTITEMNUM");
ScpServerCommandFactoryLISTITEM g_factoryLISTITEM(kScpWordListitem, "ScpServerCommandLISTITEM");
ScpServerCommandFactoryAPPLYUPDATE g_factoryAPPLYUPDATE(kScpWordApplyupdate, "ScpServerCommandAPPLYUPDATE");
ScpServerCommandFactoryIDENTIFY g_factoryIDENTIFY(kScpWordIdentify, "ScpServerCommandIDENTIFY");
ScpServerCommandFactoryINITIALIZE g_factoryINITIALIZE(kScpWordInitialize, "ScpServerCommandINITIALIZE");
ScpServerCommandFactoryREBOOT g_factoryREBOOT(kScpWordReboot, "ScpServerCommandREBOOT");
ScpServerCommandFactoryTIMESYNC g_factoryTIMESYNC(kScpWordTimesync, "ScpServerCommandTIMESYNC");
// Words are listed whether or not a service stands behind them. With m_pFile null in the context,
// a command that needs it is still found and decoded and then refuses in execute, so the client
// does not get the unknown-command answer.
ScpServerCommandFactoryFOPENR g_factoryFOPENR(kScpWordFopenr, "ScpServerCommandFOPENR");
ScpServerCommandFactoryFOPENW g_factoryFOPENW(kScpWordFopenw, "ScpServerCommandFOPENW");
ScpServerCommandFactoryFCLOSE g_factoryFCLOSE(kScpWordFclose, "ScpServerCommandFCLOSE");
ScpServerCommandFactoryFABORT g_factoryFABORT(kScpWordFabort, "ScpServerCommandFABORT");
ScpServerCommandFactoryFREAD g_factoryFREAD(kScpWordFread, "ScpServerCommandFREAD");
ScpServerCommandFactoryFWRITE g_factoryFWRITE(kScpWordFwrite, "ScpServerCommandFWRITE");

} // namespace

// The header's extern declaration gives this const array external linkage but leaves its length
// open, so code elsewhere cannot take its size and needs the closing null to know where to stop.
// New entries go before that null. The 41 factories stay below the 64 entries of
// ScpServerCommandCache, so a client that uses every word still fits; beyond 64, commandOf would
// return null and the dispatcher would answer kFailed.
IScpServerCommandFactory* const kScpServerCommandTable[] = {
    &g_factorySET,
    &g_factorySETN,
    &g_factorySETR,
    &g_factorySETT,
    &g_factoryGET,
    &g_factoryGETN,
    &g_factoryGETT,
    &g_factoryPRMINFO,
    &g_factoryPRMNUM,
    &g_factoryMTRSTART,
    &g_factoryMTRSTOP,
    &g_factoryMTRINFO,
    &g_factoryMTRNUM,
    &g_factorySSCURRENT,
    &g_factorySSRECALL,
    &g_factorySSUPDATE,
    &g_factorySSINFO,
    &g_factorySSNUM,
    &g_factorySSCURRENT_EX,
    &g_factorySSRECALL_EX,
    &g_factorySSUPDATE_EX,
    &g_factorySSINFO_EX,
    &g_factorySSNUM_EX,
    &g_factoryEVENT,
    &g_factoryDEVSTATUS,
    &g_factoryDEVINFO,
    &g_factoryDEVMODE,
    &g_factorySCPMODE,
    &g_factoryLISTITEMNUM,
    &g_factoryLISTITEM,
    &g_factoryAPPLYUPDATE,
    &g_factoryIDENTIFY,
    &g_factoryINITIALIZE,
    &g_factoryREBOOT,
    &g_factoryTIMESYNC,
    &g_factoryFOPENR,
    &g_factoryFOPENW,
    &g_factoryFCLOSE,
    &g_factoryFABORT,
    &g_factoryFREAD,
    &g_factoryFWRITE,
    nullptr,
};

// The dispatcher comes here after its cache missed, so a known word costs this search once per
// client, provided its command could be made. A null result becomes the kUnknownCommand refusal.
IScpServerCommandFactory* findServerCommandFactory(const char* word)
{
    return findCommandFactory(kScpServerCommandTable, word);
}

} // namespace SCP
