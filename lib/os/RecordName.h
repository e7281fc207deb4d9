#pragma once

#include <cstddef>

// The name kept with an event flag, semaphore or task: at most 16
// characters, longer names are cut.
class RecordName {
public:
    static constexpr size_t kMaxLength = 16;

    void assign(const char* text)
    {
        size_t length = 0;
        if (text) {
            for (; length < kMaxLength && text[length] != '\0'; ++length)
                text_[length] = text[length];
        }
        text_[length] = '\0';
    }
    void clear() { text_[0] = '\0'; }
    const char* c_str() const { return text_; }

private:
    char text_[kMaxLength + 1] = {};
};
