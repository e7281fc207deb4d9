/*
 * Binds each key to a model path in initialize(), writes the bound value on press or release, and
 * sets the LED from what can be read back. The latch base runs press, release and LED, and its
 * subclasses mostly just choose the path. Where the value is not a plain switch, they replace
 * isSwitchOn() and writeSwitch(), which the base calls for its decisions. Keys that flip a value
 * without latching share toggleBoundValue(). The sub-mode and the Parameter2 text select the path,
 * so initialize() has to run before the first press: the handlers work on what it bound.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyParameters.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/IModelData.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "klib/KVariant.h"

#include <cstdio>
#include <cstring>

namespace ZEPHRA {

using namespace UDKeySupport;

namespace {

    // Channel numbers 0 to 7 pass the test in initialize(), and 8 is the first one refused.
    constexpr int32_t kAutomixerChannels = 8;
    // Holds the longest format used here with any int32_t filled in. snprintf would silently cut
    // off a longer path.
    constexpr size_t kPathSize = 96;

    // Zero becomes 1 and any other value becomes 0, so a stored 2 also toggles to 0. If the value
    // cannot be read, nothing is written.
    int32_t toggleBoundValue(ZephraUDKey& key)
    {
        int32_t value = 0;
        if (!key.readBoundInteger(value))
            return kFailed;
        return key.writeBoundValue(value == 0 ? 1 : 0);
    }

    // The format must take exactly one int. The result is a temporary string at most call sites,
    // so a c_str() taken from it is good only until the end of that statement.
    std::string formatPath(const char* format, int32_t number)
    {
        char path[kPathSize];
        std::snprintf(path, sizeof path, format, number);
        return path;
    }

    // One row of the source table: the name is matched exactly against Parameter2, case and spaces
    // included.
    struct MonitorSource {
        const char* name;
        const char* path;
    };
    // Names count from 1 but path indexes count from 0, so "MIX 3" leads to Mix:2.
    const MonitorSource kMonitorSources[] = {
        { "STEREO", "/Setup/Monitor:0/Source:0/Stereo:0/On:0" },
        { "PLAYBACK", "/Setup/Monitor:0/Source:0/Playback:0/On:0" },
        { "USB 17/18", "/Setup/Monitor:0/Source:0/UsbIn:0/On:0" },
        { "MIX 1", "/Setup/Monitor:0/Source:0/Mix:0/On:0" },
        { "MIX 2", "/Setup/Monitor:0/Source:0/Mix:1/On:0" },
        { "MIX 3", "/Setup/Monitor:0/Source:0/Mix:2/On:0" },
        { "MIX 4", "/Setup/Monitor:0/Source:0/Mix:3/On:0" },
        { "MIX 5", "/Setup/Monitor:0/Source:0/Mix:4/On:0" },
        { "MIX 6", "/Setup/Monitor:0/Source:0/Mix:5/On:0" },
        { "MATRIX 1", "/Setup/Monitor:0/Source:0/Matrix:0/On:0" },
        { "MATRIX 2", "/Setup/Monitor:0/Source:0/Matrix:1/On:0" },
    };

    // Pairs a channel kind with the path of its send, where %d takes the channel number unchanged.
    struct OscillatorSend {
        int32_t kind;
        const char* format;
    };
    // A kind without a row here has no send, and sendPath() then returns an empty string.
    const OscillatorSend kOscillatorSends[] = {
        { ZephraChInfo::kInput, "/Setup/Oscillator:0/SendAssign:0/InputChannel:%d" },
        { ZephraChInfo::kStereoInput, "/Setup/Oscillator:0/SendAssign:0/StInChannel:%d" },
        { ZephraChInfo::kFxReturn, "/Setup/Oscillator:0/SendAssign:0/FxRtnChannel:%d" },
        { ZephraChInfo::kMix, "/Setup/Oscillator:0/SendAssign:0/Mix:%d" },
        { ZephraChInfo::kStereoMix, "/Setup/Oscillator:0/SendAssign:0/StMix:%d" },
        { ZephraChInfo::kMono, "/Setup/Oscillator:0/SendAssign:0/Mono:%d" },
        { ZephraChInfo::kStereo, "/Setup/Oscillator:0/SendAssign:0/Stereo:%d" },
        { ZephraChInfo::kMatrix, "/Setup/Oscillator:0/SendAssign:0/Matrix:%d" },
        { ZephraChInfo::kFxBus, "/Setup/Oscillator:0/SendAssign:0/FxBus:%d" },
    };

    // The cue switches of the sends-on-fader buses by target-bus code.
    struct BusCue {
        // Both ends belong to the range. The code minus firstCode is the index of the bus within
        // its kind, so code 19 in the matrix row gives index 2.
        int32_t firstCode;
        int32_t lastCode;
        const char* path;
    };
    // The ranges must not overlap, since the constructor applies each row that matches. Codes 7 to
    // 14 are in no row, so keys with those sub-modes get no cue address.
    const BusCue kBusCues[] = {
        { 1, 6, "Cue/Mix/On" },
        { 15, 16, "Cue/FxBus/On" },
        { 17, 20, "Cue/Matrix/On" },
    };
    constexpr uint32_t kBusLevel = 1;

} // namespace

// ---- latch switch -------------------------------------------------------------------------------

void ZephraUDKeyLatch::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    // Without the null test, a notice without model data would match a key whose bound pointer is
    // null too.
    if (modelData != nullptr && modelData == boundModelData())
        refreshLED();
}

// A value that cannot be read counts as off, so the next press tries to switch it on.
bool ZephraUDKeyLatch::isSwitchOn()
{
    int32_t value = 0;
    return readBoundInteger(value) && value != 0;
}

// Reached from both the press and the release, so an override changes both directions of the
// latch.
int32_t ZephraUDKeyLatch::writeSwitch(bool on)
{
    return writeBoundValue(on ? 1 : 0);
}

// First half of the latch. With the value at 0, the press writes 1 and the release leaves it. With
// the value at 1, the press writes nothing and the release writes 0.
int32_t ZephraUDKeyLatch::onPress()
{
    if (isSwitchOn())
        return 0;
    // Set whatever the write returns, so the release that belongs to this press does not switch
    // off.
    m_setByThisPress = true;
    return writeSwitch(true);
}

int32_t ZephraUDKeyLatch::onRelease()
{
    const bool setByThisPress = m_setByThisPress;
    // Cleared on each release, so the next press starts without a leftover flag.
    m_setByThisPress = false;
    // The switch is read again here. If it was turned off elsewhere while the key was held, no
    // second write follows.
    if (!setByThisPress && isSwitchOn())
        return writeSwitch(false);
    return 0;
}

int32_t ZephraUDKeyLatch::refreshLED()
{
    return showOwnValueLED();
}

// ---- automixer ----------------------------------------------------------------------------------

void ZephraUDKeyAutomixer::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    if (modelData != nullptr && modelData == boundModelData())
        refreshLED();
}

int32_t ZephraUDKeyAutomixer::initialize()
{
    if (getSubMode() == 0) {
        // Only the exact text "Group a" selects master 0; any other text, an empty one included,
        // selects master 1.
        const bool groupA = parameter2Text(*this) == "Group a";
        bindModelData(groupA ? "/Setup/Automixer:0/Master:0/Bypass:0" : "/Setup/Automixer:0/Master:1/Bypass:0");
    } else {
        const ZephraChInfo channel = parameter2Channel(*this);
        // A channel that fails one of these tests leaves the key unbound, but the LED is still
        // refreshed below.
        if (channel.isValid() && channel.getKind() == ZephraChInfo::kInput && channel.getNumber() < kAutomixerChannels)
            bindModelData(formatPath("/Mixing/InputChannel:%d/AutoMixer:0/On:0", channel.getNumber()).c_str());
    }
    return refreshLED();
}

int32_t ZephraUDKeyAutomixer::onPress()
{
    return toggleBoundValue(*this);
}

int32_t ZephraUDKeyAutomixer::refreshLED()
{
    return showOwnValueLED();
}

// ---- brightness ---------------------------------------------------------------------------------

int32_t ZephraUDKeyBrightness::initialize()
{
    bindModelData("/StaticSetup/Brightness:0/Select:0");
    // The LED is set once here, and the toggle on release does not touch it.
    return setLED(0);
}

int32_t ZephraUDKeyBrightness::onRelease()
{
    return toggleBoundValue(*this);
}

// ---- channel on ---------------------------------------------------------------------------------

int32_t ZephraUDKeyChOn::initialize()
{
    const std::string address = channelAddress(parameter2Channel(*this));
    // Appending to an empty address would give "/Fader:0/On:0", a path that names no channel.
    if (!address.empty())
        bindModelData((address + "/Fader:0/On:0").c_str());
    return refreshLED();
}

bool ZephraUDKeyChOn::isAvailable()
{
    return parameter2Channel(*this).isAvailable();
}

// ---- channel select -----------------------------------------------------------------------------

bool ZephraUDKeyChSelect::isStepKey() const
{
    // Every other sub-mode selects the Parameter2 channel instead of stepping.
    return getSubMode() == 0 || getSubMode() == 1;
}

void ZephraUDKeyChSelect::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    if (modelData != nullptr && modelData == boundModelData())
        refreshLED();
}

// All sub-modes bind the same parameter, the selected channel: step keys read and rewrite it, and
// a select key compares it with its own channel.
int32_t ZephraUDKeyChSelect::initialize()
{
    bindModelData("/ConsoleSetup/Common:0/SelectedCH:0");
    return refreshLED();
}

bool ZephraUDKeyChSelect::isAvailable()
{
    // Step keys do not use Parameter2, so it cannot make them unavailable.
    return isStepKey() || parameter2Channel(*this).isAvailable();
}

// Reads the selected id, moves it by one channel through ZephraChInfo and writes the new id back.
int32_t ZephraUDKeyChSelect::step()
{
    int32_t id = 0;
    if (!readBoundInteger(id))
        return kFailed;
    ZephraChInfo channel(static_cast<uint32_t>(id));
    const int32_t result = getSubMode() == 0 ? channel.increment() : channel.decrement();
    // The move failed, so the selection stays as it was and the error goes to the caller.
    if (result < 0)
        return result;
    return writeBoundVariant(KVariant(channel.toId()));
}

int32_t ZephraUDKeyChSelect::onPress()
{
    if (!isStepKey())
        return writeBoundVariant(KVariant(parameter2Channel(*this).toId()));
    // Set before step(), because the write there can bring a change notice, and refreshLED() would
    // put the LED out while m_held is still false.
    m_held = true;
    // The result is dropped: a step that fails still lights the LED while the key is down.
    step();
    return setLED(1);
}

int32_t ZephraUDKeyChSelect::onRepeat()
{
    return isStepKey() ? step() : 0;
}

int32_t ZephraUDKeyChSelect::onRelease()
{
    if (!isStepKey())
        return 0;
    // Cleared first, so a later refresh agrees with the LED turned off here.
    m_held = false;
    return setLED(0);
}

int32_t ZephraUDKeyChSelect::refreshLED()
{
    // A step key shows whether it is held, not what is selected.
    if (isStepKey())
        return setLED(m_held ? 1 : 0);
    int32_t id = 0;
    // A selection that cannot be read counts as another channel, and the LED goes out.
    const bool selected = readBoundInteger(id) && ZephraChInfo(static_cast<uint32_t>(id)) == parameter2Channel(*this);
    return setLED(selected ? 1 : 0);
}

// ---- clear cue ----------------------------------------------------------------------------------

int32_t ZephraUDKeyClearCue::initialize()
{
    return bindModelData("/Volatile/Cue:0/ActiveCategory:0");
}

int32_t ZephraUDKeyClearCue::onPress()
{
    // Writes 0 without looking at the current category, so pressing again has the same effect.
    return writeBoundValue(0);
}

// ---- cue ----------------------------------------------------------------------------------------

ZephraUDKeyCue::ZephraUDKeyCue(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKeyLatch(panelId, subMode)
    , m_selectedChannel(fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Common/SelectedCH"))
    , m_autoSelect(fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Preference/AutoSelect/Cue"))
{
}

// Turns the mixing address of the channel into its cue address. An address
// "/Mixing/InputChannel:3" would be bound as "/Volatile/Cue:0/InputChannel:3/On:0".
int32_t ZephraUDKeyCue::initialize()
{
    std::string address = channelAddress(parameter2Channel(*this));
    if (!address.empty()) {
        const std::string mixing = "/Mixing";
        for (size_t at = address.find(mixing); at != std::string::npos; at = address.find(mixing, at)) {
            address.replace(at, mixing.size(), "/Volatile/Cue:0");
            // Moves behind the inserted text, so the search continues with the rest of the address
            // only.
            at += std::strlen("/Volatile/Cue:0");
        }
        bindModelData((address + "/On:0").c_str());
    }
    return refreshLED();
}

bool ZephraUDKeyCue::isAvailable()
{
    return parameter2Channel(*this).isAvailable();
}

int32_t ZephraUDKeyCue::writeSwitch(bool on)
{
    const int32_t result = writeBoundValue(on ? 1 : 0);
    // The channel is selected only when cue is turned on; turning it off leaves the selection
    // alone. The function returns the result of the cue write, not of this one.
    if (on && !isRetired() && integerAt(m_autoSelect) != 0 && m_selectedChannel.depth() != 0)
        m_selectedChannel.setValue(KVariant(parameter2Channel(*this).toId()), 0);
    return result;
}

// ---- effect -------------------------------------------------------------------------------------

std::string ZephraUDKeyEffect::bypassPath(const std::string& name)
{
    // Builds each known name and compares it. "INS FX 4" matches nothing here, then matches n = 4
    // in the second loop and gives "/FX/InsFX:3/Bypass:0".
    for (int32_t n = 1; n <= 2; ++n) {
        if (name == formatPath("FX %d", n))
            return formatPath("/FX/FX:%d/Bypass:0", n - 1);
    }
    for (int32_t n = 1; n <= 6; ++n) {
        if (name == formatPath("INS FX %d", n))
            return formatPath("/FX/InsFX:%d/Bypass:0", n - 1);
    }
    return std::string();
}

int32_t ZephraUDKeyEffect::initialize()
{
    const std::string path = bypassPath(parameter2Text(*this));
    // An unknown name is not reported as an error; the key returns before it binds anything or
    // touches the LED.
    if (path.empty())
        return 0;
    bindModelData(path.c_str());
    return refreshLED();
}

// ---- meter --------------------------------------------------------------------------------------

int32_t ZephraUDKeyMeter::initialize()
{
    bindModelData("/Setup/Meter:0/PeakHold:0/On:0");
    return refreshLED();
}

// ---- monitor ------------------------------------------------------------------------------------

const char* ZephraUDKeyMonitor::sourcePath(const std::string& name)
{
    // The returned pointer refers to a string literal in the table, so it stays valid and must not
    // be freed.
    for (const MonitorSource& source : kMonitorSources) {
        if (name == source.name)
            return source.path;
    }
    return nullptr;
}

int32_t ZephraUDKeyMonitor::initialize()
{
    bindModelData(getSubMode() == 0 ? "/Setup/Monitor:0/Out:0/On:0" : sourcePath(parameter2Text(*this)));
    return refreshLED();
}

bool ZephraUDKeyMonitor::isAvailable()
{
    // The output key needs no Parameter2, while a source key is available only with a name from
    // the table.
    return getSubMode() == 0 || sourcePath(parameter2Text(*this)) != nullptr;
}

int32_t ZephraUDKeyMonitor::onPress()
{
    return getSubMode() == 0 ? ZephraUDKeyLatch::onPress() : toggleBoundValue(*this);
}

int32_t ZephraUDKeyMonitor::onRelease()
{
    // A source key has to ignore the release. The base would find the value just switched on and
    // its own flag unset, and would turn the source off again.
    return getSubMode() == 0 ? ZephraUDKeyLatch::onRelease() : 0;
}

int32_t ZephraUDKeyMonitor::refreshLED()
{
    if (getSubMode() == 0)
        return showOwnValueLED();
    int32_t value = 0;
    // Only the value 1 lights a source key, although toggleBoundValue() treats every non-zero
    // value as on.
    return setLED(readBoundInteger(value) && value == 1 ? 1 : 0);
}

// ---- mute master --------------------------------------------------------------------------------

ZephraUDKeyMuteMaster::~ZephraUDKeyMuteMaster()
{
    // Gives back the masters that initialize() observed. A single-group key did not fill the
    // array, so its entries are still null here.
    for (ModelFramework::IModelData*& master : m_masters)
        releaseObserved(master);
}

int32_t ZephraUDKeyMuteMaster::initialize()
{
    // The all-mute key observes six masters and binds nothing. That is why the switch test, the
    // write and the LED are overridden below.
    if (getSubMode() == kAllMute) {
        for (int32_t group = 0; group < kGroupCount; ++group)
            m_masters[static_cast<size_t>(group)]
                = observeModelData(formatPath("/Setup/MuteMaster:%d/On:0", group).c_str());
    } else {
        // The sub-mode is used directly as the group index, so 2 binds MuteMaster:2.
        bindModelData(formatPath("/Setup/MuteMaster:%d/On:0", getSubMode()).c_str());
    }
    return refreshLED();
}

void ZephraUDKeyMuteMaster::onModelDataChanged(ModelFramework::IModelData*, int32_t)
{
    // The notice is not compared with the bound data, since it can come from any of the observed
    // masters.
    refreshLED();
}

bool ZephraUDKeyMuteMaster::isSwitchOn()
{
    if (getSubMode() != kAllMute)
        return ZephraUDKeyLatch::isSwitchOn();
    for (ModelFramework::IModelData* master : m_masters) {
        if (master == nullptr)
            continue;
        int32_t result = 0;
        // One master that is off or unreadable makes the whole key off. With five on and one off,
        // a press therefore switches all on. getValue() stands first so that result is filled
        // before it is tested.
        if (master->getValue(0, nullptr, &result).getInteger() == 0 || result < 0)
            return false;
    }
    return true;
}

int32_t ZephraUDKeyMuteMaster::writeSwitch(bool on)
{
    if (getSubMode() != kAllMute)
        return ZephraUDKeyLatch::writeSwitch(on);
    // The masters are written directly below, so a retired key has to be stopped here.
    if (isRetired())
        return kFailed;
    int32_t result = 0;
    for (ModelFramework::IModelData* master : m_masters) {
        // Every master is written even after one fails. OR keeps the sign bit, so a single
        // negative result makes the total negative, though its exact code may be lost.
        if (master != nullptr)
            result |= master->setValue(KVariant(on ? 1 : 0), 0);
    }
    return result;
}

int32_t ZephraUDKeyMuteMaster::refreshLED()
{
    // Uses isSwitchOn() because the all-mute key has no bound value to show.
    return setLED(isSwitchOn() ? 1 : 0);
}

// ---- oscillator ---------------------------------------------------------------------------------

std::string ZephraUDKeyOscillator::sendPath(const ZephraChInfo& channel)
{
    if (!channel.isValid())
        return std::string();
    // The first row with the channel's kind decides. A kMix channel with number 4 gives the path
    // ending in "Mix:4".
    for (const OscillatorSend& send : kOscillatorSends) {
        if (send.kind == channel.getKind())
            return formatPath(send.format, channel.getNumber());
    }
    return std::string();
}

int32_t ZephraUDKeyOscillator::initialize()
{
    if (getSubMode() == 0) {
        bindModelData("/Volatile/Oscillator:0/On:0");
    } else {
        const std::string path = sendPath(parameter2Channel(*this));
        // A channel without a send leaves the key unbound.
        if (!path.empty())
            bindModelData(path.c_str());
    }
    return refreshLED();
}

// ---- sends on fader -----------------------------------------------------------------------------

ZephraUDKeySendsOnFader::ZephraUDKeySendsOnFader(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKeyLatch(panelId, subMode)
{
    // Finds the cue address of this key's bus. Sub-mode 16 falls in the second row and gives
    // "Cue/FxBus/On" with index 1.
    for (const BusCue& cue : kBusCues) {
        if (subMode < cue.firstCode || subMode > cue.lastCode)
            continue;
        m_cue = fieldAddress(MMSFUNC::FieldCollectionForPZ::kVolatileRow, cue.path);
        // If the index is refused, the address is cleared. writeSwitch() then sees depth 0 and
        // leaves cue alone instead of writing to the wrong bus.
        if (m_cue.depth() != 0 && m_cue.setIndex(kBusLevel, subMode - cue.firstCode) != 0)
            m_cue.clear();
    }
}

int32_t ZephraUDKeySendsOnFader::initialize()
{
    bindModelData("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0");
    return refreshLED();
}

bool ZephraUDKeySendsOnFader::isSwitchOn()
{
    int32_t target = 0;
    // The bound value is a bus code shared by all keys of this class, so choosing another bus
    // turns this key off without a write of its own.
    return readBoundInteger(target) && target == getSubMode();
}

int32_t ZephraUDKeySendsOnFader::writeSwitch(bool on)
{
    // Off means target 0. The latch asks for it only after isSwitchOn() found this key's own bus
    // as target, so a release does not clear a target chosen by another key.
    const int32_t result = writeBoundVariant(KVariant(static_cast<uint32_t>(on ? getSubMode() : 0)));
    if (!isRetired() && m_cue.depth() != 0 && parameter2Text(*this) == "With Cue")
        m_cue.setValue(KVariant(on ? 1 : 0), 0);
    return result;
}

int32_t ZephraUDKeySendsOnFader::refreshLED()
{
    // The value is a code, not an on/off state, so the LED has to come from the comparison in
    // isSwitchOn().
    return setLED(isSwitchOn() ? 1 : 0);
}

} // namespace ZEPHRA
