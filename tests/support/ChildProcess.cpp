/*
 * Runs test code in forked child processes on non-Windows builds. RunInChild sends the string its
 * body returns back through a pipe and yields it only when the child exits with status 0.
 * StartChild launches a body without waiting, and KillChild ends and reaps such a child. Children
 * leave through _exit, so the parent's cleanup never runs in them.
 */
#include "ChildProcess.h"

#ifndef _WIN32
#include <csignal>
#include <exception>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const uid_t NobodyId = 65534;

// In the child: limits and user as asked; false when they cannot be set.
bool applyChildOptions(const ChildOptions &options)
{
    // Groups, then group id, then user id: once the user id is no longer 0, the other two can no
    // longer be changed. Without root the request is skipped and still counts as success.
    if (options.unprivileged && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
            return false;
    }
    if (options.fileSizeLimit >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        limit.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> RunInChild(const std::function<std::string()> &body, const ChildOptions &options)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        // Exit code 2 marks options that could not be set and 3 a failed pipe write; the parent
        // turns any non-zero code into nullopt.
        if (!applyChildOptions(options))
            ::_exit(2);
        std::string result;
        try {
            result = body();
        } catch (const std::exception &error) {
            // An exception derived from std::exception becomes the result text and the child still
            // exits 0.
            result = std::string("exception: ") + error.what();
        }
        const char *data = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], data, left);
            if (written <= 0)
                ::_exit(3);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::close(channel[1]);
        ::_exit(0); // no destructors, no atexit handlers of the test program
    }
    ::close(channel[1]);
    // The write end is closed first, so read returns 0 once the child has exited. Reading before
    // waitpid keeps a result larger than the pipe buffer from blocking the child.
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

int StartChild(const std::function<void()> &body)
{
    // When fork fails, -1 comes back, the body does not run, and KillChild ignores the value.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    return child;
}

void KillChild(int processId)
{
    if (processId <= 0)
        return;
    ::kill(processId, SIGKILL);
    int status = 0;
    ::waitpid(processId, &status, 0);
}

bool CanRunUnprivileged()
{
    // True when the child's effective user id is not 0, either because the child was never root or
    // because the switch to NobodyId worked; a failed switch exits 2 and yields false.
    const std::optional<std::string> id =
        RunInChild([] { return std::to_string(::geteuid()); }, ChildOptions{-1, true});
    return id && *id != "0";
}
#endif
