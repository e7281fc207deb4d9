#include "scp/ScpServerCommandTable.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpInfoCommands.h"
#include "scp/ScpParameterCommands.h"

#include <strings.h>

namespace SCP {

using ScpServerCommandFactoryGET = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGET>;
using ScpServerCommandFactoryGETN = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGETN>;
using ScpServerCommandFactoryGETT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandGETT>;
using ScpServerCommandFactorySET = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSET>;
using ScpServerCommandFactorySETN = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETN>;
using ScpServerCommandFactorySETR = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETR>;
using ScpServerCommandFactorySETT = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandSETT>;
using ScpServerCommandFactoryPRMINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandPRMINFO>;
using ScpServerCommandFactoryPRMNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandPRMNUM>;
using ScpServerCommandFactoryMTRSTART = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRSTART>;
using ScpServerCommandFactoryMTRSTOP = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRSTOP>;
using ScpServerCommandFactoryMTRINFO = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRINFO>;
using ScpServerCommandFactoryMTRNUM = ScpCommandFactory<IScpServerCommandFactory, ScpServerCommandMTRNUM>;

namespace {

ScpServerCommandFactorySET g_factorySET(kScpWordSet, "ScpServerCommandSET");
ScpServerCommandFactorySETN g_factorySETN(kScpWordSetn, "ScpServerCommandSETN");
ScpServerCommandFactorySETR g_factorySETR(kScpWordSetr, "ScpServerCommandSETR");
ScpServerCommandFactorySETT g_factorySETT(kScpWordSett, "ScpServerCommandSETT");
ScpServerCommandFactoryGET g_factoryGET(kScpWordGet, "ScpServerCommandGET");
ScpServerCommandFactoryGETN g_factoryGETN(kScpWordGetn, "ScpServerCommandGETN");
ScpServerCommandFactoryGETT g_factoryGETT(kScpWordGett, "ScpServerCommandGETT");
ScpServerCommandFactoryPRMINFO g_factoryPRMINFO(kScpWordPrminfo, "ScpServerCommandPRMINFO");
ScpServerCommandFactoryPRMNUM g_factoryPRMNUM(kScpWordPrmnum, "ScpServerCommandPRMNUM");
ScpServerCommandFactoryMTRSTART g_factoryMTRSTART(kScpWordMtrstart, "ScpServerCommandMTRSTART");
ScpServerCommandFactoryMTRSTOP g_factoryMTRSTOP(kScpWordMtrstop, "ScpServerCommandMTRSTOP");
ScpServerCommandFactoryMTRINFO g_factoryMTRINFO(kScpWordMtrinfo, "ScpServerCommandMTRINFO");
ScpServerCommandFactoryMTRNUM g_factoryMTRNUM(kScpWordMtrnum, "ScpServerCommandMTRNUM");

} // namespace

IScpServerCommandFactory* const kScpServerCommandTable[] = {
    &g_factorySET,     &g_factorySETN,    &g_factorySETR,    &g_factorySETT,     &g_factoryGET,
    &g_factoryGETN,    &g_factoryGETT,    &g_factoryPRMINFO, &g_factoryPRMNUM,   &g_factoryMTRSTART,
    &g_factoryMTRSTOP, &g_factoryMTRINFO, &g_factoryMTRNUM,  nullptr,
};

IScpServerCommandFactory* findServerCommandFactory(const char* word)
{
    for (IScpServerCommandFactory* const* entry = kScpServerCommandTable; *entry != nullptr; ++entry) {
        if (strcasecmp((*entry)->name(), word) == 0)
            return *entry;
    }
    return nullptr;
}

} // namespace SCP
