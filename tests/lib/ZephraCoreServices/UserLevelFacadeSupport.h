#pragma once

#include "klib/DebugConsole.h"

#include <string>

// The debug console's printer as the account dump sees it, keeping what was printed.
struct RecordingPrinter : DBGC::IConsoleOutput {
    int32_t write(const char* text, uint32_t length) override
    {
        this->text.append(text, length);
        return 0;
    }
    std::string text;
};
