/*
 * Puts the channel links into a known state through the engine's API and reads group numbers back
 * from the model.
 */
#include "ChLinkScreenFixture.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "ZephraCore/ZephraChInfo.h"

namespace ConsoleGUITest {

void ChLinkScreenFixture::groupOnly(std::initializer_list<Member> members)
{
    using ZEPHRA::ZephraChInfo;
    MMSFUNC::ChannelLinkAPI& api = MMSFUNC::ChannelLinkAPI::getInstance();
    // Everything is cleared first, so groups left by an earlier step cannot mix with the members
    // named.
    for (int32_t i = 0; i < ZephraChInfo::getInputChCount(); ++i)
        ASSERT_GE(api.setChannelGroup(0, i, 0), 0);
    // Pairs are addressed by their left channel, hence the step of 2.
    for (int32_t left = 0; left < ZephraChInfo::getStInChCount(false); left += 2)
        ASSERT_GE(api.setChannelGroup(1, left, 0), 0);
    for (int32_t left = 0; left < ZephraChInfo::getFxRtnChCount(false); left += 2)
        ASSERT_GE(api.setChannelGroup(2, left, 0), 0);
    for (const Member& member : members)
        ASSERT_GE(api.setChannelGroup(member.linkKind, member.channel, member.group), 0);
    deliver();
}

int32_t ChLinkScreenFixture::groupOf(int32_t kind, int32_t number)
{
    return read(channelPath(kind, number) + "/ChannelLink:0/GroupId:0");
}

} // namespace ConsoleGUITest
