/*
 * Gives the stateless request handlers a single named instance each, so that tables can refer to
 * them by address instead of creating their own. The first group takes the model address and the
 * device facade with each request; the second group, the exceptions, answers from the index alone.
 * Where a class appears more than once, the choice of object selects the variant. Another file's
 * static initializer may take these addresses at any time, but must not call the objects, since
 * C++ leaves the construction order between source files open.
 */
#pragma once

#include "scp/adaptor/ZephraAdaptorExceptions.h"
#include "scp/adaptor/ZephraAttributeAdaptors.h"
#include "scp/adaptor/ZephraChannelAdaptors.h"
#include "scp/adaptor/ZephraLabelAdaptors.h"
#include "scp/adaptor/ZephraRoleAdaptors.h"

namespace ZEPHRA {

// The adaptor and exception objects the address map points to, built before main.
namespace ScpAdaptors {
extern const ZephraSCPParameterAdaptor_LabelName labelName;
extern const ZephraSCPParameterAdaptor_LabelCategory labelCategory;
// The same class serves both modes, so pointing an entry at the wrong one of these two still
// compiles.
extern const ZephraSCPParameterAdaptor_LabelCategoryOutput labelCategoryOutputFx;  // mode 1
extern const ZephraSCPParameterAdaptor_LabelCategoryOutput labelCategoryOutput;    // mode 0
extern const ZephraSCPParameterAdaptor_LabelColor labelColor;
extern const ZephraSCPParameterAdaptor_LabelIcon labelIcon;
extern const ZephraSCPParameterAdaptor_RoleRelation roleRelation;
extern const ZephraSCPParameterAdaptor_RoleMixChannel roleMixChannel;
extern const ZephraSCPParameterAdaptor_RoleStMixChannel roleStMixChannel;
extern const ZephraSCPParameterAdaptor_RoleMatrixChannel roleMatrixChannel;
extern const ZephraSCPParameterAdaptor_PanModeMixChannel panModeMixChannel;
extern const ZephraSCPParameterAdaptor_MixBusType mixBusType;
extern const ZephraSCPParameterAdaptor_MixChannelAttributeLabelColor mixLabelColor;
extern const ZephraSCPParameterAdaptor_MixChannelAttributeLabelIcon mixLabelIcon;
extern const ZephraSCPParameterAdaptor_ChannelPEQParam peqParamMix;
extern const ZephraSCPParameterAdaptor_ChannelPEQParam peqParamMatrix;
extern const ZephraSCPParameterAdaptor_ChannelPEQBandParam peqBandParamMix;
extern const ZephraSCPParameterAdaptor_ChannelPEQBandParam peqBandParamMatrix;
extern const ZephraSCPParameterAdaptor_ChannelPEQBandType peqBandTypeMix;
extern const ZephraSCPParameterAdaptor_ChannelPEQBandType peqBandTypeMatrix;
extern const ZephraSCPParameterAdaptor_ChLink chLink;
extern const ZephraSCPParameterAdaptor_HAGain haGain;
extern const ZephraSCPParameterAdaptor_48VMaster phantomMaster;
extern const ZephraSCPParameterAdaptor_SystemStatus systemStatus;
extern const ZephraSCPParameterAdaptor_SyncStatus syncStatus;
// Described as a read-only parameter with 6 x values and a range of 0 to 1.
extern const ZephraSCPParameterAdaptor_MuteMaster muteMaster;
// Shares the limit of 6 with muteMaster, but also accepts writes and checks the index itself on
// both paths.
extern const ZephraSCPParameterAdaptor_MuteMasterName muteMasterName;
extern const ZephraSCPParameterAdaptor_MixChannelAttribute mixAttribute;
extern const ZephraSCPParameterAdaptor_MixChannelAttributeLabelCategory mixLabelCategory;
extern const ZephraSCPParameterAdaptor_MixChannelAttributeLabelName mixLabelName;
// Here the mixes lie along y, so its info adjusts ynum; mixAttribute, mixLabelCategory and
// mixLabelName adjust xnum.
extern const ZephraSCPParameterAdaptor_ToMixAttribute toMixAttribute;
// The password row's: never read back.
extern const ZephraSCPParameterAdaptor_WriteOnly writeOnly;

extern const ZephraSCPParameterAdaptorException_BusTypeVari busTypeVari;
extern const ZephraSCPParameterAdaptorException_PanModeInputChannel panModeInputChannel;
// The number n is the count of single channels, not of pairs: n = 2 accepts x 0 and 1.
extern const ZephraSCPParameterAdaptorException_PanModeBalance panModeBalanceStInCh;    // n = 2
extern const ZephraSCPParameterAdaptorException_PanModeBalance panModeBalanceFxRtnCh;   // n = 4
extern const ZephraSCPParameterAdaptorException_PanModeBalance panModeBalanceSix;       // n = 6
extern const ZephraSCPParameterAdaptorException_PanModeBalance panModeBalanceStereo;    // n = 2
extern const ZephraSCPParameterAdaptorException_RoleStereoChannel roleStereoStInCh;     // n = 2
// Two left and right pairs: x 2 answers StereoL again and x 3 StereoR.
extern const ZephraSCPParameterAdaptorException_RoleStereoChannel roleStereoFxRtnCh;    // n = 4
extern const ZephraSCPParameterAdaptorException_RoleStereoChannel roleStereoStereo;     // n = 2
extern const ZephraSCPParameterAdaptorException_RoleMonoChannel roleMonoChannel;
extern const ZephraSCPParameterAdaptorException_CategoryFxRtnChannel categoryFxRtnChannel;
} // namespace ScpAdaptors

} // namespace ZEPHRA
