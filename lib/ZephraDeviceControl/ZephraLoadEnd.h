#pragma once

#include <cstdint>

namespace ZEPHRA {

// The end of a project load as the file layer tells it, held until the memories have followed
// the files: only then is it known whether the show on screen is the file's, and the end is
// told once, with the step that failed.
class ZephraLoadEnd {
public:
    enum class Kind { Loaded, Aborted, Failed };

    struct Verdict {
        Kind kind = Kind::Loaded;
        uint32_t position = 1;
        uint32_t total = 1;
        // The failure told (Failed only).
        int32_t code = 0;
        // The file layer said nothing of this failure: the load never reached the file.
        bool unreported = false;
    };

    // A load starts: nothing heard yet.
    void begin();
    // The file layer's last progress report.
    void finished(uint32_t position, uint32_t total);
    // The file layer's failure; the first one is the cause.
    void failed(int32_t code);
    // From what was heard, the load's own result and the memories' restore that followed it: the
    // file layer's failure, else its abort, else the load's result, else the restore's.
    Verdict end(int32_t loaded, int32_t restored) const;

private:
    bool m_finished = false;
    uint32_t m_position = 0;
    uint32_t m_total = 0;
    int32_t m_failure = 0;
};

} // namespace ZEPHRA
