#pragma once

#include <string>
#include <string_view>

// A file replaced atomically: the data goes to a temporary file in the target's folder, which is flushed to
// the disk and renamed over the target only by Commit(). Without Commit() the temporary file is removed, so
// an error never leaves a half-written file and an old file stays as it was.
class TAtomicOutputFile
{
public:
    TAtomicOutputFile() = default;
    ~TAtomicOutputFile();
    TAtomicOutputFile(const TAtomicOutputFile &) = delete;
    TAtomicOutputFile &operator=(const TAtomicOutputFile &) = delete;

    // False with Error() set when the temporary file cannot be created.
    bool Open(const std::string &target);
    bool Write(std::string_view data);
    bool Commit();
    void Discard();

    const std::string &Error() const { return m_error; }

private:
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
    std::string m_error;
};

// The system's reason for a failed file operation (an errno value) in German, as the rest of the tool speaks;
// a reason without a German text here is given in the system's words.
std::string SystemErrorText(int code);

// Writes everything to a descriptor (standard output), retrying after interruptions.
bool WriteAll(int descriptor, std::string_view data);

// True when both paths name one existing file (also through links).
bool IsSameFile(const std::string &a, const std::string &b);
