/*
 * Two helpers for command-line output: WriteAll loops until a descriptor has taken every byte,
 * retrying on EINTR, and IsSameFile asks the filesystem, answering false on any error such as a
 * missing path.
 */
#include "cli/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

bool WriteAll(int descriptor, std::string_view data)
{
    while (!data.empty()) {
#ifdef _WIN32
        // _write takes an unsigned count, so each call carries at most 2^30 bytes and the loop
        // writes the rest.
        const int written =
            ::_write(descriptor, data.data(), static_cast<unsigned>(std::min<std::size_t>(data.size(), 1 << 30)));
#else
        const ssize_t written = ::write(descriptor, data.data(), data.size());
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsSameFile(const std::string &a, const std::string &b)
{
    std::error_code error;
    return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), error) && !error;
}
