#pragma once

#include <cstdint>
#include <string>

namespace RecPlay {

// One file or directory of the recorder.
struct FileEntry {
    enum Kind : uint8_t { None = 0, Directory = 2, Wav = 4, Mp3 = 5 };

    uint8_t kind = None;
    std::string longName;  // UTF-8
    std::string shortName;  // the 8.3 name
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bits = 0;
    uint32_t playTime = 0;
    uint32_t mp3Variant = 0;
    uint32_t bitRate = 0;
    std::string artist;
    std::string title;
    uint32_t userFlag = 0;

    // Kinds counted against a directory's entry limit.
    static bool isCounted(uint8_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5; }
};

// One row of the recording-format table.
struct RecFormat {
    const char* name;
    const char* extension;
    uint32_t sampleRate;
    uint8_t code;  // MP3 bit-rate code, or bits per sample
    uint8_t kind;  // FileEntry kind
};

} // namespace RecPlay
