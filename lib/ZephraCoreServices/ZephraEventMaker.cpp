/*
 * Turns an event into two strings, its name and a text of parameters joined by blanks. A builder
 * that has parameters sets the name, wraps the caller's text in an Arguments collector, which
 * empties it, adds the parameters in a fixed order and returns the collector's result. The
 * builders without parameters empty the text themselves. The name is set before anything can fail,
 * so a filled name does not mean success; only the return value does.
 */
#include "ZephraCoreServices/ZephraEventMaker.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "comctrl/Core/comctrl_EventText.h"
#include "klib/KVariant.h"

#include <cstdio>

namespace ZEPHRA {

namespace {

    // As a signed number this is the lowest int32_t, so callers can test for failure with "< 0".
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // One parameter is composed in a buffer of this size; it must stay below 255 characters.
    constexpr uint32_t kParameterBuffer = 256;
    // A composed length of 254 is still accepted, 255 is refused.
    constexpr uint32_t kParameterLimit = kParameterBuffer - 1;

    // Collects the parameters of one event; the first failure sticks.
    class Arguments {
    public:
        // Only a reference is kept, so the caller's string must outlive the collector.
        explicit Arguments(std::string& text)
            : m_text(text)
        {
            // Besides dropping leftovers of an earlier event, this matters to add(), which takes
            // an empty text to mean that no blank is needed yet.
            m_text.clear();
        }

        void add(const char* key, const char* value)
        {
            // Once a parameter was refused, later ones are skipped even if they would fit, so the
            // text ends with the last parameter before the failure.
            if (m_result < 0)
                return;
            char buffer[kParameterBuffer];
            uint32_t length = 0;
            // A null value is composed as an empty one, so a required parameter keeps its key in
            // the event instead of vanishing.
            if (ComControl::eventPutArgument(buffer, kParameterBuffer, key, value ? value : "", &length) < 0
                || length >= kParameterLimit) {
                m_result = kFailed;
                return;
            }
            // The blank goes in front of each parameter but the first, which leaves none at either
            // end.
            if (!m_text.empty())
                m_text += ' ';
            m_text.append(buffer, length);
        }
        // Null and "" are treated alike here: the key is left out too, whereas add() would write
        // the key with an empty value.
        void addOptional(const char* key, const char* value)
        {
            if (value != nullptr && *value != 0)
                add(key, value);
        }
        void addNumber(const char* key, int32_t value)
        {
            // The longest int32_t text, "-2147483648", takes 11 characters plus the terminator, so
            // it cannot be cut off.
            char digits[16];
            std::snprintf(digits, sizeof(digits), "%d", value);
            add(key, digits);
        }
        int32_t result() const { return m_result; }

    private:
        std::string& m_text;
        int32_t m_result = 0;
    };

    // Returns 0 so that a builder without parameters can end with this call; the others ignore the
    // result and return that of their collector.
    int32_t named(std::string& name, const char* eventName)
    {
        name = eventName;
        return 0;
    }

} // namespace

int32_t ZephraEventMaker::makeNotifySyncStatus(
    std::string& name, std::string& arguments, const DirSyncCounters& counters)
{
    // The row number is the bank number and must follow the order of counters.banks; column 0
    // names the initSync value, column 1 the requested value. Bank 2, for example, gives LIB0INI
    // and LIB0REQ. If kBanks grew without new rows here, the added keys would be null pointers.
    static const char* const kKeys[DirSyncCounters::kBanks][2] = {
        { "SCN0INI", "SCN0REQ" },
        { "SCN1INI", "SCN1REQ" },
        { "LIB0INI", "LIB0REQ" },
        { "LIB1INI", "LIB1REQ" },
        { "LIB2INI", "LIB2REQ" },
    };
    named(name, "NotifySyncStatus");
    Arguments text(arguments);
    for (int32_t bank = 0; bank < DirSyncCounters::kBanks; ++bank) {
        text.addNumber(kKeys[bank][0], static_cast<int32_t>(counters.banks[bank].initSync));
        text.addNumber(kKeys[bank][1], static_cast<int32_t>(counters.banks[bank].requested));
    }
    return text.result();
}

int32_t ZephraEventMaker::makePlayListChangeDirectory(
    std::string& name, std::string& arguments, const char* folder, const char* number)
{
    // Three builders share the name "PlayList"; the OPERATE parameter is what tells
    // ChangeDirectory, Mark and Sort apart.
    named(name, "PlayList");
    Arguments text(arguments);
    text.add("OPERATE", "ChangeDirectory");
    text.addOptional("DIRNAME", folder);
    text.addOptional("NUMBER", number);
    return text.result();
}

int32_t ZephraEventMaker::makePlayListMark(
    std::string& name, std::string& arguments, const char* kind, const char* fileName, const char* number)
{
    named(name, "PlayList");
    Arguments text(arguments);
    text.add("OPERATE", "Mark");
    text.addOptional("KIND", kind);
    text.addOptional("FILENAME", fileName);
    text.addOptional("NUMBER", number);
    return text.result();
}

int32_t ZephraEventMaker::makePlayListSort(
    std::string& name, std::string& arguments, const char* mode, const char* direction)
{
    named(name, "PlayList");
    Arguments text(arguments);
    text.add("OPERATE", "Sort");
    text.addOptional("MODE", mode);
    text.addOptional("DIR", direction);
    return text.result();
}

int32_t ZephraEventMaker::makeRecallScene(std::string& name, std::string& arguments, const char* number)
{
    named(name, "RecallScene");
    Arguments text(arguments);
    // Required, so a null number still yields a NUMBER parameter, with an empty value.
    text.add("NUMBER", number);
    return text.result();
}

int32_t ZephraEventMaker::makeRequestMeter(std::string& name, std::string& arguments, const char* meterType,
    const char* operation, const char* target, const char* interval, const char* duration)
{
    named(name, "RequestMeter");
    Arguments text(arguments);
    // The keys of this event are in lower case, unlike those of the other builders.
    text.add("metertype", meterType);
    text.add("operation", operation);
    text.addOptional("target", target);
    text.addOptional("interval", interval);
    text.addOptional("duration", duration);
    return text.result();
}

int32_t ZephraEventMaker::makeRequestSelectedCH(std::string& name, std::string& arguments)
{
    // No collector is used here, so without this line the parameters of the caller's previous
    // event would go out under the new name.
    arguments.clear();
    return named(name, "RequestSelectedCH");
}

int32_t ZephraEventMaker::makeSetClientType(
    std::string& name, std::string& arguments, int32_t clientType, int32_t syncDirection)
{
    named(name, "SetClientType");
    Arguments text(arguments);
    switch (clientType) {
    case 0:
        text.add("TYPE", "Editor");
        break;
    case 1:
        text.add("TYPE", "Tavix");
        break;
    default:
        // Nothing was added yet, so a refused type leaves the name set and the text empty.
        return kFailed;
    }
    text.addNumber("SYNCDIR", syncDirection);
    return text.result();
}

int32_t ZephraEventMaker::makeTransport(
    std::string& name, std::string& arguments, const char* operation, const char* fileName, const char* number)
{
    named(name, "Transport");
    Arguments text(arguments);
    text.add("OPERATE", operation);
    text.addOptional("FILENAME", fileName);
    text.addOptional("NUMBER", number);
    return text.result();
}

int32_t ZephraEventMaker::makeUpdateSelectedScene(std::string& name, std::string& arguments)
{
    arguments.clear();
    return named(name, "UpdateSelectedScene");
}

int32_t ZephraEventMaker::makeChangeSelectedCH(
    std::string& name, std::string& arguments, const MMSFUNC::FieldCollection& fields)
{
    named(name, "ChangeSelectedCH");
    Arguments text(arguments);
    const MMSFUNC::MMSAddress selected(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
    KVariant value;
    // The value is read before anything is added, so a failed read leaves an empty text rather
    // than a made-up channel.
    if (selected.getValue(value) < 0)
        return kFailed;
    text.addNumber("CHINFO", value.getInteger());
    return text.result();
}

int32_t ZephraEventMaker::makeKeepAlive(std::string& name, std::string& arguments)
{
    arguments.clear();
    return named(name, "KeepAlive");
}

} // namespace ZEPHRA
