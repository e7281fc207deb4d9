/*
 * Feeds address changes to the EQ observers and records which other addresses they announce as
 * changed. An observer gets a context pointer with two callbacks: it looks up the index of a
 * related address, then notifies that index with x and y. A small recorder plays both callbacks
 * over a list of known addresses, so each test decides what can be found and then compares the
 * lines heard, in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scp/adaptor/ZephraChangeObservers.h"

namespace {

// The value does not fit a positive int32_t; the cast makes it the negative code that the
// observers return.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000000);

// Parameters known by address (the index is the position); every announcement is kept.
struct Announcements
{
    std::vector<std::string> known;
    std::vector<std::string> heard;

    // Static because the observers take plain function pointers; the context carries the object.
    // An unknown address returns -1 and leaves the parameter unwritten.
    static int32_t lookup(void* context, const char* address, int32_t* parameter)
    {
        const auto& self = *static_cast<Announcements*>(context);
        for (size_t i = 0; i < self.known.size(); ++i) {
            if (self.known[i] == address) {
                *parameter = static_cast<int32_t>(i);
                return 0;
            }
        }
        return -1;
    }
    // Uses the index without a range check, so it must be one that lookup gave out. Each call
    // becomes a line such as "address 5 0".
    static int32_t notify(void* context, int32_t parameter, uint32_t x, uint32_t y)
    {
        auto& self = *static_cast<Announcements*>(context);
        self.heard.push_back(self.known[static_cast<size_t>(parameter)] + " " + std::to_string(x) + " " +
                             std::to_string(y));
        return 0;
    }
};

TEST(ChangeObserverTest, BankSwitchAnnouncesTheFoundEqAddresses)
{
    Announcements mix{{"MIXER:Current/Mix/PEQ/On", "MIXER:Current/Mix/PEQ/Band/Gain"}, {}};
    const auto& bank = ZEPHRA::ScpObservers::peqBank;
    EXPECT_EQ(bank.onParameterChanged(&mix, "MIXER:Current/Mix/PEQ/BankSelect", 5, 0, &Announcements::lookup,
                                      &Announcements::notify),
              0);
    // The switch's x is carried over as 5. On is announced once with y 0, then Gain once for each
    // y from 0 to 7; related addresses the recorder does not know produce no line.
    std::vector<std::string> expected = {"MIXER:Current/Mix/PEQ/On 5 0"};
    for (uint32_t band = 0; band < 8; ++band)
        expected.push_back("MIXER:Current/Mix/PEQ/Band/Gain 5 " + std::to_string(band));
    EXPECT_EQ(mix.heard, expected);

    // past the kind's channels nothing is announced; other addresses are refused
    mix.heard.clear();
    // x 6 still returns 0, so only the empty list tells it apart from a switch that was announced.
    EXPECT_EQ(bank.onParameterChanged(&mix, "MIXER:Current/Mix/PEQ/BankSelect", 6, 0, &Announcements::lookup,
                                      &Announcements::notify),
              0);
    EXPECT_TRUE(mix.heard.empty());
    // An empty address, one with an extra character and one of another channel kind: the match
    // must be exact.
    for (const char* address : {"", "MIXER:Current/Mix/PEQ/BankSelectX", "MIXER:Current/St/PEQ/BankSelect"})
        EXPECT_EQ(bank.onParameterChanged(&mix, address, 0, 0, &Announcements::lookup, &Announcements::notify),
                  kRefused)
            << address;
}

TEST(ChangeObserverTest, ShelvingSwitchAnnouncesTheBandItShapes)
{
    Announcements input{{"MIXER:Current/InCh/PEQ/Band/Q"}, {}};
    const auto& shelving = ZEPHRA::ScpObservers::peqShelvingOn;
    EXPECT_EQ(shelving.onParameterChanged(&input, "MIXER:Current/InCh/PEQ/LowShelving/On", 3, 0,
                                          &Announcements::lookup, &Announcements::notify),
              0);
    EXPECT_EQ(shelving.onParameterChanged(&input, "MIXER:Current/InCh/PEQ/HighShelving/On", 15, 0,
                                          &Announcements::lookup, &Announcements::notify),
              0);
    // The low shelf announces band 0 and the high shelf band 3, both with the channel of the
    // switch.
    EXPECT_EQ(input.heard,
              (std::vector<std::string>{"MIXER:Current/InCh/PEQ/Band/Q 3 0", "MIXER:Current/InCh/PEQ/Band/Q 15 3"}));
    // Channel 15 was accepted above, so 16 is the first one past the end. This observer refuses
    // it, where the bank observer returns 0.
    EXPECT_EQ(shelving.onParameterChanged(&input, "MIXER:Current/InCh/PEQ/HighShelving/On", 16, 0,
                                          &Announcements::lookup, &Announcements::notify),
              kRefused);
    EXPECT_EQ(shelving.onParameterChanged(&input, "MIXER:Current/Mix/PEQ/LowShelving/On", 0, 0,
                                          &Announcements::lookup, &Announcements::notify),
              kRefused);  // the mix's Q is not known here
}

} // namespace
