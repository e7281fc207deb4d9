/*
 * Stores progress and failure reports in two vectors, in the order they arrive, for a test to
 * inspect afterwards. A function placed in onProgress runs inside the progress report, which lets
 * a test act while the operation is still under way.
 */
#pragma once

#include "FileCache/fcache_IMBDFObserver.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Keeps every report of an archive operation.
class RecordingObserver : public FILECACHE::IMBDFObserver {
public:
    struct Progress {
        int32_t direction;
        uint32_t position;
        uint32_t total;
        std::string path;
        std::string text;
        bool finished;
    };
    struct Failure {
        int32_t direction;
        std::string path;
        int32_t result;
    };

    void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char* path, const char* text,
        bool finished) override
    {
        // A null path is kept as "(null)" to tell it from an empty one; a null text simply becomes
        // empty.
        progress.push_back({ direction, position, total, path ? path : "(null)", text ? text : "", finished });
        // Calling an empty std::function would throw. The reference handed over points into the
        // vector and ends with the next push_back that reallocates.
        if (onProgress)
            onProgress(progress.back());
    }

    void onMBDFFailed(int32_t direction, const char* path, int32_t result) override
    {
        failures.push_back({ direction, path ? path : "(null)", result });
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Progress& p : progress)
            out.push_back(p.text);
        return out;
    }

    std::vector<Progress> progress;
    std::vector<Failure> failures;
    std::function<void(const Progress&)> onProgress;
};
