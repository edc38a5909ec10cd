#include "cli/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

namespace {

std::string systemError()
{
    return SystemErrorText(errno);
}

// Paths are UTF-8 text here.
std::filesystem::path toPath(const std::string &text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string fromPath(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

bool WriteAll(int descriptor, std::string_view data)
{
    while (!data.empty()) {
#ifdef _WIN32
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
    return std::filesystem::equivalent(toPath(a), toPath(b), error) && !error;
}

TAtomicOutputFile::~TAtomicOutputFile()
{
    Discard();
}

bool TAtomicOutputFile::Open(const std::string &target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = toPath(target);
    // A link is followed: the file it names is replaced, the link stays.
    if (fs::is_symlink(path, error)) {
        const fs::path resolved = fs::canonical(path, error);
        if (!error)
            path = resolved;
    }
    m_target = fromPath(path);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string base = ".";
    base += fromPath(path.filename());
    base += '.';
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        m_temporary = fromPath(folder / toPath(base + std::to_string(random()) + ".tmp"));
        m_descriptor =
            ::_wopen(toPath(m_temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    }
#else
    std::string pattern = fromPath(folder / toPath(base + "XXXXXX"));
    m_descriptor = ::mkstemp(pattern.data());
    m_temporary = pattern;
#endif
    if (m_descriptor < 0) {
        m_error = "In " + fromPath(folder) + " kann keine Datei angelegt werden: " + systemError();
        m_temporary.clear();
        return false;
    }
    return true;
}

bool TAtomicOutputFile::Write(std::string_view data)
{
    if (m_descriptor < 0)
        return false;
    if (!WriteAll(m_descriptor, data)) {
        m_error = "In " + m_target + " kann nicht geschrieben werden: " + systemError();
        return false;
    }
    return true;
}

bool TAtomicOutputFile::Commit()
{
    if (m_descriptor < 0)
        return false;
#ifdef _WIN32
    const bool flushed = ::_commit(m_descriptor) == 0;
    const bool closed = ::_close(m_descriptor) == 0;
#else
    // A new file gets the usual permissions, a replaced one keeps its own.
    struct stat existing
    {};
    mode_t mode = 0;
    if (::stat(m_target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool flushed = ::fchmod(m_descriptor, mode) == 0 && ::fsync(m_descriptor) == 0;
    const bool closed = ::close(m_descriptor) == 0;
#endif
    m_descriptor = -1;
    if (!flushed || !closed) {
        m_error = "In " + m_target + " kann nicht geschrieben werden: " + systemError();
        Discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(toPath(m_temporary), toPath(m_target), error);
    if (error) {
        m_error = m_target + " kann nicht ersetzt werden: " + SystemErrorText(error.value());
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void TAtomicOutputFile::Discard()
{
    if (m_descriptor >= 0) {
#ifdef _WIN32
        ::_close(m_descriptor);
#else
        ::close(m_descriptor);
#endif
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        std::error_code error;
        std::filesystem::remove(toPath(m_temporary), error);
        m_temporary.clear();
    }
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
