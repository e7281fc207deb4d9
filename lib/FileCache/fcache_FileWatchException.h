/*
 * Gives the directory watcher its own exception family, so callers can catch an unwatchable
 * directory alone or every watcher failure through the base.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace FW {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

class FileNotFoundException : public Exception {
public:
    explicit FileNotFoundException(const std::string& directory)
        : Exception("File not found (" + directory + ")")
    {
    }
};

} // namespace FW
