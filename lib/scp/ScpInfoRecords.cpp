/*
 * Gives the texts of both records their rooms at construction; the other fields keep the header's
 * defaults.
 */
#include "scp/ScpInfoRecords.h"

#include "scp/ScpElementText.h"

namespace SCP {

ScpParameterInfo::ScpParameterInfo() : address(kAddressRoom, ScpTextElement::kTextTag)
{
}

ScpSceneInfo::ScpSceneInfo()
    : numberText(kNumberTextRoom, ScpTextElement::kTextTag),
      title(kTitleRoom, ScpTextElement::kTextTag),
      comment(kCommentRoom, ScpTextElement::kTextTag)
{
}

} // namespace SCP
