#include "settings/SafeReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Temporary files are named after the file they replace, with an ending no other file has, so that one left
// behind by a process killed in the middle of a replacement is recognised and removed by the next one.
constexpr std::string_view TemporarySuffix = ".marvento-tmp";
constexpr std::size_t RandomPartLength = 6;
constexpr std::intptr_t NoHandle = -1;

std::string randomPart()
{
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string part(RandomPartLength, ' ');
    for (char &c : part)
        c = letters[pick(generator)];
    return part;
}

// --- the system's file calls, one set for each system ---

#ifdef _WIN32

HANDLE nativeOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The reason of the last failed call, in the words of SystemErrorText where it has them.
std::string lastReason()
{
    const DWORD code = ::GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SystemErrorText(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return SystemErrorText(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SystemErrorText(ENOSPC);
    case ERROR_FILE_TOO_LARGE:
        return SystemErrorText(EFBIG);
    case ERROR_WRITE_PROTECT:
        return SystemErrorText(EROFS);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return SystemErrorText(EEXIST);
    case ERROR_FILENAME_EXCED_RANGE:
        return SystemErrorText(ENAMETOOLONG);
    default:
        return std::system_category().message(static_cast<int>(code));
    }
}

bool alreadyExists()
{
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

std::intptr_t openFile(const fs::path &path, DWORD access, DWORD disposition)
{
    const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? NoHandle : reinterpret_cast<std::intptr_t>(handle);
}

std::intptr_t createNewFile(const fs::path &path)
{
    return openFile(path, GENERIC_WRITE, CREATE_NEW);
}

std::intptr_t openExistingFile(const fs::path &path)
{
    return openFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

bool writeAll(std::intptr_t handle, std::string_view data)
{
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(nativeOf(handle), data.data(), chunk, &written, nullptr))
            return false;
        data.remove_prefix(written);
    }
    return true;
}

std::optional<std::string> readAll(std::intptr_t handle)
{
    std::string content;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(nativeOf(handle), buffer, sizeof buffer, &got, nullptr)) {
        if (got == 0)
            return content;
        content.append(buffer, got);
    }
    return std::nullopt;
}

bool seekTo(std::intptr_t handle, std::size_t offset)
{
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(nativeOf(handle), position, nullptr, FILE_BEGIN) != 0;
}

bool truncateTo(std::intptr_t handle, std::size_t size)
{
    return seekTo(handle, size) && ::SetEndOfFile(nativeOf(handle)) != 0;
}

bool syncFile(std::intptr_t handle)
{
    return ::FlushFileBuffers(nativeOf(handle)) != 0;
}

bool closeFile(std::intptr_t handle)
{
    return ::CloseHandle(nativeOf(handle)) != 0;
}

// Renaming ignores the read-only attribute, so such a file is refused here; a folder cannot be replaced.
std::optional<std::string> refusalOf(const fs::path &target)
{
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return SystemErrorText(EISDIR);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return SystemErrorText(EACCES);
    return std::nullopt;
}

bool renameOver(const fs::path &temporary, const fs::path &target)
{
    return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

std::string lastReason()
{
    return SystemErrorText(errno);
}

bool alreadyExists()
{
    return errno == EEXIST;
}

std::intptr_t createNewFile(const fs::path &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

std::intptr_t openExistingFile(const fs::path &path)
{
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

int descriptorOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

bool writeAll(std::intptr_t handle, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(descriptorOf(handle), data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readAll(std::intptr_t handle)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptorOf(handle), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool seekTo(std::intptr_t handle, std::size_t offset)
{
    return ::lseek(descriptorOf(handle), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool truncateTo(std::intptr_t handle, std::size_t size)
{
    return ::ftruncate(descriptorOf(handle), static_cast<off_t>(size)) == 0;
}

bool syncFile(std::intptr_t handle)
{
    return ::fsync(descriptorOf(handle)) == 0;
}

bool closeFile(std::intptr_t handle)
{
    return ::close(descriptorOf(handle)) == 0;
}

// Replacing a file by renaming ignores its own write protection, so a file nobody may write (the counterpart of
// the read-only attribute) or this user may not write is refused here; a folder cannot be replaced.
std::optional<std::string> refusalOf(const fs::path &target)
{
    struct stat status = {};
    if (::stat(target.c_str(), &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return SystemErrorText(EISDIR);
    if ((status.st_mode & 0222) == 0)
        return SystemErrorText(EACCES);
    if (::access(target.c_str(), W_OK) != 0)
        return lastReason();
    return std::nullopt;
}

// The replacement gets the old file's mode and, where allowed, its owner; a new file gets the mode new files get
// (0666 less the umask), as if created directly.
bool takeOverAttributes(std::intptr_t handle, const fs::path &target)
{
    struct stat status = {};
    if (::stat(target.c_str(), &status) == 0) {
        // Only the administrator may give a file away; anyone else keeps the file as their own, as on a copy.
        [[maybe_unused]] const int owned = ::fchown(descriptorOf(handle), status.st_uid, status.st_gid);
        return ::fchmod(descriptorOf(handle), status.st_mode & 07777) == 0;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(descriptorOf(handle), 0666 & ~mask) == 0;
}

bool renameOver(const fs::path &temporary, const fs::path &target)
{
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

// The rename itself reaches the disk with its folder; a failure here leaves the new file in place.
void syncFolder(const fs::path &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

#endif

// A link is followed to the file it names, also when that file does not exist yet.
fs::path withoutLinks(fs::path path)
{
    std::error_code error;
    for (int depth = 0; depth < 40 && fs::is_symlink(path, error); ++depth) {
        const fs::path to = fs::read_symlink(path, error);
        if (error)
            break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

void removeLeftoverTemporaryFiles(const fs::path &folder, const std::string &fileName)
{
    const std::string prefix = fileName + '.';
    // Stepping with an error code: a folder that cannot be listed further ends the clean-up, never the write.
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = Utf8FromPath(entry->path().filename());
        std::error_code kindError;
        if (name.size() == prefix.size() + RandomPartLength + TemporarySuffix.size() && name.starts_with(prefix) &&
            name.ends_with(TemporarySuffix) && !entry->is_directory(kindError)) {
            std::error_code removeError;
            fs::remove(entry->path(), removeError);
        }
    }
}

std::string temporaryNameFor(const fs::path &folder, const std::string &fileName)
{
    return Utf8FromPath(folder / PathFromUtf8(fileName + '.' + randomPart() + std::string(TemporarySuffix)));
}

// Writes the existing file `target` in place. The old bytes are overwritten only after the file has grown to its
// new length, so a full disk or a size limit stops the write while the old content is still whole; it is then cut
// back to its old length. Empty on success, otherwise the reason.
std::optional<std::string> writeInPlace(const std::string &target, std::string_view data)
{
    const std::intptr_t handle = openExistingFile(PathFromUtf8(target));
    if (handle == NoHandle)
        return lastReason();
    const std::optional<std::string> old = readAll(handle);
    if (!old) {
        std::string reason = lastReason();
        closeFile(handle);
        return reason;
    }
    const std::size_t oldSize = old->size();
    const std::size_t newSize = data.size();
    if (newSize > oldSize &&
        (!seekTo(handle, oldSize) || !writeAll(handle, data.substr(oldSize)) || !syncFile(handle))) {
        std::string reason = lastReason();
        truncateTo(handle, oldSize);
        closeFile(handle);
        return reason;
    }
    const std::size_t head = std::min(oldSize, newSize);
    if (!seekTo(handle, 0) || !writeAll(handle, data.substr(0, head)) ||
        (newSize < oldSize && !truncateTo(handle, newSize)) || !syncFile(handle)) {
        // The space was there already; put the old bytes back as well as can be.
        std::string reason = lastReason();
        if (seekTo(handle, 0))
            writeAll(handle, *old);
        truncateTo(handle, oldSize);
        syncFile(handle);
        closeFile(handle);
        return reason;
    }
    if (!closeFile(handle))
        return lastReason();
    return std::nullopt;
}

} // namespace

TSafeReplaceFile::~TSafeReplaceFile()
{
    Discard();
}

bool TSafeReplaceFile::fail(TFailure failure, std::string message)
{
    m_failure = failure;
    m_error = std::move(message);
    return false;
}

bool TSafeReplaceFile::Open(const std::string &target)
{
    Discard();
    m_failure = TFailure::None;
    m_error.clear();
    const fs::path path = withoutLinks(PathFromUtf8(target));
    m_target = Utf8FromPath(path);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    m_folder = Utf8FromPath(folder);
    if (target.empty() || !path.has_filename())
        return fail(TFailure::Refused, "In " + target + " kann nicht geschrieben werden: " + SystemErrorText(ENOENT));
    if (const std::optional<std::string> refusal = refusalOf(path))
        return fail(TFailure::Refused, "In " + m_target + " kann nicht geschrieben werden: " + *refusal);

    const std::string fileName = Utf8FromPath(path.filename());
    removeLeftoverTemporaryFiles(folder, fileName);
#ifdef O_TMPFILE
    // Named later through /proc (see Commit()), so only where that is mounted.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_handle = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    for (int attempt = 0; m_handle == NoHandle && attempt < 100; ++attempt) {
        m_temporary = temporaryNameFor(folder, fileName);
        m_handle = createNewFile(PathFromUtf8(m_temporary));
        if (m_handle == NoHandle && !alreadyExists())
            break;
    }
    if (m_handle == NoHandle) {
        m_temporary.clear();
        return fail(TFailure::Create, "In " + m_folder + " kann keine Datei angelegt werden: " + lastReason());
    }
#ifndef _WIN32
    if (!takeOverAttributes(m_handle, path))
        return fail(TFailure::Write, "In " + m_target + " kann nicht geschrieben werden: " + lastReason());
#endif
    return true;
}

bool TSafeReplaceFile::Write(std::string_view data)
{
    if (m_handle == NoHandle || m_failure != TFailure::None)
        return false;
    if (!writeAll(m_handle, data))
        return fail(TFailure::Write, "In " + m_target + " kann nicht geschrieben werden: " + lastReason());
    return true;
}

bool TSafeReplaceFile::Commit()
{
    if (m_handle == NoHandle || m_failure != TFailure::None)
        return false;
    if (!syncFile(m_handle)) {
        fail(TFailure::Write, "In " + m_target + " kann nicht geschrieben werden: " + lastReason());
        Discard();
        return false;
    }
#ifdef O_TMPFILE
    // The complete file gets its name now, through the process's own view of its descriptor.
    if (m_temporary.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_handle);
        const fs::path path = PathFromUtf8(m_target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temporary = temporaryNameFor(PathFromUtf8(m_folder), Utf8FromPath(path.filename()));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            const bool taken = errno == EEXIST;
            m_temporary.clear();
            if (!taken)
                break;
        }
        if (m_temporary.empty()) {
            fail(TFailure::Create, "In " + m_folder + " kann keine Datei angelegt werden: " + lastReason());
            Discard();
            return false;
        }
    }
#endif
    const bool closed = closeFile(m_handle);
    m_handle = NoHandle;
    if (!closed) {
        fail(TFailure::Write, "In " + m_target + " kann nicht geschrieben werden: " + lastReason());
        Discard();
        return false;
    }
    if (!renameOver(PathFromUtf8(m_temporary), PathFromUtf8(m_target))) {
        // A shared folder (sticky bit) takes new files but refuses to replace another user's file.
        fail(TFailure::Replace, m_target + " kann nicht ersetzt werden: " + lastReason());
        Discard();
        return false;
    }
    m_temporary.clear();
#ifndef _WIN32
    syncFolder(PathFromUtf8(m_folder));
#endif
    return true;
}

void TSafeReplaceFile::Discard()
{
    if (m_handle != NoHandle) {
        closeFile(m_handle);
        m_handle = NoHandle;
    }
    if (!m_temporary.empty()) {
        std::error_code error;
        fs::remove(PathFromUtf8(m_temporary), error);
        m_temporary.clear();
    }
}

bool ReplaceFileContents(const std::string &target, std::string_view data, std::string *error)
{
    TSafeReplaceFile file;
    if (file.Open(target) && file.Write(data) && file.Commit())
        return true;
    using TFailure = TSafeReplaceFile::TFailure;
    std::error_code existsError;
    if ((file.m_failure == TFailure::Create || file.m_failure == TFailure::Replace) &&
        fs::exists(PathFromUtf8(file.m_target), existsError)) {
        const std::optional<std::string> reason = writeInPlace(file.m_target, data);
        if (!reason)
            return true;
        file.m_error = "In " + file.m_target + " kann nicht geschrieben werden: " + *reason;
    }
    if (error)
        *error = file.m_error;
    return false;
}

std::optional<std::string> ReadFileContents(const std::string &path)
{
#ifdef _WIN32
    const std::intptr_t handle = openFile(PathFromUtf8(path), GENERIC_READ, OPEN_EXISTING);
#else
    const std::intptr_t handle = ::open(PathFromUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (handle == NoHandle)
        return std::nullopt;
    std::optional<std::string> content = readAll(handle);
    closeFile(handle);
    return content;
}

std::string SystemErrorText(int code)
{
    switch (code) {
    case ENOENT:
        return "Datei oder Ordner nicht gefunden";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOSPC:
        return "Kein Speicherplatz mehr auf dem Datenträger";
    case EFBIG:
        return "Die Datei ist zu groß";
    case EISDIR:
        return "Das ist ein Ordner";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EEXIST:
        return "Die Datei gibt es schon";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang";
    default:
        return std::strerror(code);
    }
}

std::filesystem::path PathFromUtf8(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
