#pragma once

#ifndef _WIN32
#include <functional>
#include <optional>
#include <string>

// Child processes for writes that really fail: a small file size limit with SIGXFSZ ignored makes every write
// beyond it fail with EFBIG, as on a full disk, and without root. Qt-free, for every test program.
struct ChildOptions
{
    long long fileSizeLimit = -1; // bytes; -1 keeps the current limit
    bool unprivileged = false;    // an administrator's child runs as the user "nobody", for whom permissions count
};

// Runs `body` in a forked child process and returns the text it returned, or std::nullopt when the child ended
// any other way. The child shares nothing with the test after the fork: `body` reports through its result only.
std::optional<std::string> RunInChild(const std::function<std::string()> &body, const ChildOptions &options = {});

// Starts `body` in a forked child process that runs until it is killed; returns its process id.
int StartChild(const std::function<void()> &body);

// Ends a child of StartChild() at once (SIGKILL) and waits for it.
void KillChild(int processId);

// True when a child with `unprivileged` set is subject to permissions (false where privileges cannot be dropped).
bool CanRunUnprivileged();
#endif
