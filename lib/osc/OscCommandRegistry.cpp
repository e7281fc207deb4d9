/*
 * Holds the single instance of each command and the table through which a host reaches them. The
 * instances are private to this unit and live as long as the program, so the pointers in the table
 * need no owner. They are const and shared by all clients; whatever differs between requests
 * reaches execute() through its parameters.
 */
#include "osc/OscCommandRegistry.h"

#include "osc/OscDeviceCommands.h"
#include "osc/OscMeterCommands.h"
#include "osc/OscParameterCommands.h"
#include "osc/OscSceneCommands.h"
#include "osc/OscSessionCommands.h"

namespace KOSC {
namespace {

// A new command needs an object here and an entry in the table below.
const OscServerCommandGET g_get;
const OscServerCommandGETN g_getn;
const OscServerCommandGETT g_gett;
const OscServerCommandSET g_set;
const OscServerCommandSETN g_setn;
const OscServerCommandSETR g_setr;
const OscServerCommandSETT g_sett;
const OscServerCommandPRMINFO g_prminfo;
const OscServerCommandPRMNUM g_prmnum;
const OscServerCommandMTRINFO g_mtrinfo;
const OscServerCommandMTRNUM g_mtrnum;
const OscServerCommandMTRSTART g_mtrstart;
const OscServerCommandMTRSTOP g_mtrstop;
const OscServerCommandSSCURRENT_EX g_sscurrentEx;
const OscServerCommandSSCURRENTT_EX g_sscurrenttEx;
const OscServerCommandSSINFO_EX g_ssinfoEx;
const OscServerCommandSSINFOT_EX g_ssinfotEx;
const OscServerCommandSSNUM_EX g_ssnumEx;
const OscServerCommandSSRECALL_EX g_ssrecallEx;
const OscServerCommandSSRECALLT_EX g_ssrecalltEx;
const OscServerCommandSSUPDATE_EX g_ssupdateEx;
const OscServerCommandSSUPDATET_EX g_ssupdatetEx;
const OscServerCommandDEVINFO g_devinfo;
const OscServerCommandDEVMODE g_devmode;
const OscServerCommandDEVSTATUS g_devstatus;
const OscServerCommandEVENT g_event;
const OscServerCommandSCPMODE g_scpmode;
const OscServerCommandLISTITEM g_listitem;
const OscServerCommandLISTITEMNUM g_listitemnum;
const OscServerCommandIDENTIFY g_identify;
const OscServerCommandKEEPALIVE g_keepalive;

} // namespace

// The size is written here and in the header, and both must change together. Too many entries do
// not compile, while too few leave extra null pointers at the end. The closing null must stay
// last, because a search that stops at null would miss anything behind it.
const OscServerCommand* const oscCommandRegistry[32] = {
    &g_get,        &g_getn,        &g_gett,       &g_set,        &g_setn,        &g_setr,       &g_sett,
    &g_prminfo,    &g_prmnum,      &g_mtrinfo,    &g_mtrnum,     &g_mtrstart,    &g_mtrstop,    &g_sscurrentEx,
    &g_sscurrenttEx, &g_ssinfoEx,  &g_ssinfotEx,  &g_ssnumEx,    &g_ssrecallEx,  &g_ssrecalltEx, &g_ssupdateEx,
    &g_ssupdatetEx, &g_devinfo,    &g_devmode,    &g_devstatus,  &g_event,       &g_scpmode,    &g_listitem,
    &g_listitemnum, &g_identify,   &g_keepalive,  nullptr,
};

} // namespace KOSC
