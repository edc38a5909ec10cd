#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Replaces a file without ever leaving it half written: the data goes to a temporary file in the same folder,
// which reaches the disk and only then takes the file's place in one step (renamed over it). Without Commit()
// the temporary file goes again, so a failure leaves the old file exactly as it was.
// - The replacement takes over the old file's mode and, where allowed, its owner; a new file gets the mode new
//   files get (0666 less the umask).
// - A symbolic link is written through: the file it points to is replaced, the link stays.
// - A read-only file (no write permission for anyone, or the read-only attribute) and a folder in the file's
//   place are refused, also for the administrator, as renaming would ignore the protection.
// - On Linux the temporary file gets its name only when it is complete (where the file system allows), so a
//   process killed while writing leaves nothing behind. Elsewhere its name is NAME.XXXXXX.marvento-tmp beside
//   the file, and the next replacement of the same file removes what a killed one left.
// Paths are UTF-8. Error() is the German message, with the system's reason.
class TSafeReplaceFile
{
public:
    TSafeReplaceFile() = default;
    ~TSafeReplaceFile();
    TSafeReplaceFile(const TSafeReplaceFile &) = delete;
    TSafeReplaceFile &operator=(const TSafeReplaceFile &) = delete;

    // False when the file is refused or no temporary file can be made.
    bool Open(const std::string &target);
    bool Write(std::string_view data);
    // Makes the written data the file's content.
    bool Commit();
    // Drops what was written; the file stays as it was.
    void Discard();

    const std::string &Error() const { return m_error; }

private:
    enum class TFailure
    {
        None,
        Refused,
        Create,
        Write,
        Replace
    };
    bool fail(TFailure failure, std::string message);

    std::string m_target; // links resolved
    std::string m_folder;
    std::string m_temporary; // empty while the temporary file has no name
    std::intptr_t m_handle = -1;
    TFailure m_failure = TFailure::None;
    std::string m_error;

    friend bool ReplaceFileContents(const std::string &target, std::string_view data, std::string *error);
};

// Replaces the file by `data` as TSafeReplaceFile does. Where the folder takes no new file, or refuses to let one
// replace the file (a shared folder with the sticky bit), an existing writable file is written in place instead:
// grown to its new length first, so that a full disk stops the write before an old byte is overwritten, and put
// back as it was when a later step fails. False with `error` set when the file cannot be replaced.
bool ReplaceFileContents(const std::string &target, std::string_view data, std::string *error = nullptr);

// The whole file, or nothing when it cannot be read (missing, a folder, no permission).
std::optional<std::string> ReadFileContents(const std::string &path);

// The system's reason for a failed file operation (an errno value) in German, as the rest of the program speaks;
// a reason without a German text here is given in the system's words.
std::string SystemErrorText(int code);

// Paths are UTF-8 text throughout the program; these turn them into the file system's paths and back.
std::filesystem::path PathFromUtf8(const std::string &text);
std::string Utf8FromPath(const std::filesystem::path &path);
