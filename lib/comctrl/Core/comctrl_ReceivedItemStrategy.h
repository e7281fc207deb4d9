#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ComControl {

// Remembers the files just received from the peer, so that their arrival is not sent back.
class IReceivedItemStrategy {
public:
    static constexpr int32_t kAlreadyPresent = 0x4001;

    virtual int32_t addItem(const char* fileName) = 0;
    virtual bool containsItem(const char* fileName) = 0;
    virtual bool clearsEveryTick() const = 0;
    virtual void clear() = 0;
    virtual ~IReceivedItemStrategy() = default;
};

// The names received since the last tick.
class ReceivedListStrategy : public IReceivedItemStrategy {
public:
    int32_t addItem(const char* fileName) override;
    bool containsItem(const char* fileName) override;
    bool clearsEveryTick() const override { return true; }
    void clear() override { m_names.clear(); }

private:
    std::vector<std::string> m_names;
};

// The last-write time of each received file as it arrived: a later local change is sent, an
// earlier or equal stamp is the received file itself.
class ReceivedMapStrategy : public IReceivedItemStrategy {
public:
    explicit ReceivedMapStrategy(std::string directoryPath);

    int32_t addItem(const char* fileName) override;
    bool containsItem(const char* fileName) override;
    bool clearsEveryTick() const override { return false; }
    void clear() override { m_stamps.clear(); }

    // Year, month, day, hour, minute, second; all 0 when the time cannot be read.
    struct Stamp {
        uint16_t year = 0;
        uint8_t month = 0;
        uint8_t day = 0;
        uint8_t hour = 0;
        uint8_t minute = 0;
        uint8_t second = 0;
    };

private:
    Stamp currentStamp(const std::string& fileName) const;

    std::string m_directoryPath;
    std::map<std::string, Stamp> m_stamps;
};

} // namespace ComControl
