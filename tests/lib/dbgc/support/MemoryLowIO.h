#pragma once

#include "dbgc/dbgc_LowIO.h"

#include <cstdint>
#include <mutex>
#include <string>

// A console channel in memory: the test types into its input and reads its output. A write may
// be limited to a few bytes per call or made to fail.
namespace DbgcTest {

class MemoryLowIO : public DBGC::IDebugConsoleLowIO {
public:
    int32_t open(DBGC::IDebugConsoleLowIOCallback* user) override;
    int32_t close() override;
    int32_t read(char* buffer, uint32_t length, uint32_t* count) override;
    int32_t write(const char* data, uint32_t length, uint32_t* count) override;
    int32_t lastError() override { return m_status; }
    int32_t process() override;

    // Appends the bytes and lets the user edit until they are all taken.
    void type(const std::string& bytes);
    std::string output() const;
    void clearOutput();
    // Types the line with its end and answers what came back between the echo and the prompt
    // (a prompt ends the output, after the last line end).
    std::string answer(const std::string& line);

    DBGC::IDebugConsoleLowIOCallback* user() const { return m_user; }
    int32_t openResult = 0;
    uint32_t bytesPerWrite = 0xFFFFFFFF;
    int32_t writeResult = 0;
    int32_t m_status = 0;
    int writeCalls = 0;

private:
    mutable std::mutex m_mutex;
    DBGC::IDebugConsoleLowIOCallback* m_user = nullptr;
    std::string m_input;
    std::string m_output;
};

} // namespace DbgcTest
