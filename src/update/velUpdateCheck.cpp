/*
 * Runs the update check in four steps. A web address is fetched through functions looked up once
 * in a separately loaded network module. The body is converted to UTF-8 where pugixml cannot read
 * its declared encoding, then parsed into six elements. The described version is then compared
 * with the program's own product version. Run creates one TvelUpdateCheck per check and calls
 * LoadPadFile, ReadPadFile and IsNewerVersion in that order, each relying on the fields the step
 * before filled. Any EUpdateCheckError or other std::exception ends the check with false and, on
 * request, a message. The time limit and the module folder are process-wide state shared by every
 * check.
 */
#include "update/velUpdateCheck.h"

#include "platform/Cp1252.h"
#include "platform/Shell.h"
#include "platform/TaskDialog.h"
#include "platform/velGlobals.h"
#include "update/PadFetch.h"

#include <QApplication>
#include <QLibrary>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <charconv>
#include <memory>
#include <string>

namespace {

// Process-wide time limit, created on first use and shared by TransferTimeout and
// SetTransferTimeout. Its 15000 ms start value equals the default a TPadFetchRequest carries, and
// fetchPadFile copies it into each request.
std::chrono::milliseconds &transferTimeoutSlot()
{
    static std::chrono::milliseconds timeout{15000};
    return timeout;
}

bool isAsciiDigit(QChar c)
{
    // Only the ASCII digits count, unlike QChar::isDigit, which also accepts digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    // Only space and tab, so a line break before a number makes the text unreadable.
    return c == u' ' || c == u'\t';
}

// An address the program fetches from or hands to the browser: http or https with a host, nothing else.
std::optional<QUrl> webUrl(const QString &AText)
{
    // StrictMode leaves malformed text invalid instead of repairing it, so Shell::isWebAddress
    // judges the address as written.
    const QUrl url(AText, QUrl::StrictMode);
    if (!Shell::isWebAddress(url))
        return std::nullopt;
    return url;
}

QString &fetchModuleFolderSlot()
{
    // Empty means the executable's own folder; padModule reads this once, at the first check.
    static QString folder;
    return folder;
}

// The functions of the network module, loaded on the first check and kept for the rest of the run; null when the
// module is missing or does not offer them.
struct TPadModule
{
    TPadFetchFunction Fetch = nullptr;
    TPadParseFunction Parse = nullptr;
};

const TPadModule &padModule()
{
    // A function-local static, so the lambda runs once per process, at the first check. A module
    // that fails to load is not tried again, and a later SetFetchModuleFolder has no effect.
    static const TPadModule functions = [] {
        const QString folder =
            fetchModuleFolderSlot().isEmpty() ? QCoreApplication::applicationDirPath() : fetchModuleFolderSlot();
        // QLibrary adds the platform's file prefix and suffix to the bare name, and its destructor
        // at the end of the lambda does not unload the library, so the resolved pointers stay
        // usable.
        QLibrary module(folder + u'/' + QLatin1StringView(PadFetchModuleName));
        TPadModule loaded;
        if (module.load()) {
            // Each symbol is resolved on its own: a module offering only one leaves the other
            // pointer null, and each caller checks the one it needs.
            loaded.Fetch = reinterpret_cast<TPadFetchFunction>(module.resolve(PadFetchFunctionName));
            loaded.Parse = reinterpret_cast<TPadParseFunction>(module.resolve(PadParseFunctionName));
        }
        return loaded;
    }();
    return functions;
}

// Fetches the whole body, or nothing when the transfer fails, takes longer than the time limit or brings more
// than MaxPadFileSize (or the network module cannot be loaded).
std::optional<QByteArray> fetchPadFile(const QUrl &AUrl)
{
    // A null Fetch covers both a missing module and a missing export; either ends the check as a
    // failed load.
    const TPadFetchFunction fetch = padModule().Fetch;
    if (!fetch)
        return std::nullopt;
    TPadFetchRequest request;
    request.Url = AUrl;
    request.Timeout = TvelUpdateCheck::TransferTimeout();
    request.MaxSize = TvelUpdateCheck::MaxPadFileSize;
    request.MaxRedirects = TvelUpdateCheck::MaxRedirects;
    // Identifies the program by its product version, read the same way IsNewerVersion reads its
    // own version.
    request.UserAgent = QStringLiteral("Marvento/%1").arg(GetVersionInfo(QStringLiteral("ProductVersion")));
    QByteArray body;
    if (!fetch(request, &body))
        return std::nullopt;
    return body;
}

// The description's bytes as UTF-8 for the parser, when they are written otherwise. pugixml reads UTF-8, UTF-16
// and UTF-32 itself, but not windows-1252, in which many descriptions are declared, and it takes ISO-8859-1 only
// under some of its names. A byte order mark decides first, then the encoding the XML declaration names.
std::optional<QByteArray> asUtf8(const QByteArray &ABody)
{
    // From here on, nullopt means the body goes to the parser unchanged and the parser detects the
    // encoding itself. A UTF-8 mark is only stripped, and the parser is told the rest is UTF-8.
    if (ABody.startsWith("\xEF\xBB\xBF"))
        return ABody.mid(3);
    // The UTF-32 marks are tested before the UTF-16 ones because FF FE also begins the
    // little-endian UTF-32 mark; such bodies are left to the parser.
    if (ABody.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) ||
        ABody.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return std::nullopt;
    if (ABody.startsWith("\xFF\xFE") || ABody.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(ABody.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder.decode(ABody.mid(2));
        // Malformed UTF-16, such as a lone surrogate, leaves the raw bytes to the parser.
        if (decoder.hasError())
            return std::nullopt;
        return text.toUtf8();
    }

    // Captures the encoding name of the XML declaration between matching quotes (the
    // back-reference \1); a body without such a declaration goes to the parser raw.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?\sencoding\s*=\s*(["'])([A-Za-z0-9._:-]+)\1)"));
    // Only the first 256 bytes are searched. Latin-1 maps every byte to one character, so any
    // bytes decode, and an ASCII declaration reads the same in each of the byte encodings handled
    // below.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(ABody.left(256)));
    if (!match.hasMatch())
        return std::nullopt;
    // Lowered so that, for example, Windows-1252 and WINDOWS-1252 both match the lists below.
    const QString encoding = match.captured(2).toLower();
    static const QStringList cp1252Names{QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                         QStringLiteral("x-cp1252")};
    static const QStringList latin1Names{QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"),
                                         QStringLiteral("iso_8859-1"), QStringLiteral("latin1"),
                                         QStringLiteral("latin-1"),    QStringLiteral("l1")};
    // Converted here and then parsed as UTF-8, so the name in the declaration no longer decides
    // how the bytes are read.
    if (cp1252Names.contains(encoding))
        return DecodeCp1252(ABody).toUtf8();
    if (latin1Names.contains(encoding))
        return QString::fromLatin1(ABody).toUtf8();
    // Any other declared name, such as utf-8 or utf-16, is left to the parser.
    return std::nullopt;
}

void reportFailure(const QString &AMessage, bool AShowMessages)
{
    // Without AShowMessages a failure stays silent, and the caller only sees false.
    if (AShowMessages)
        TaskDialogs::showMessage(QApplication::activeWindow(), AMessage);
}

} // namespace

// The std::string copy serves what() as UTF-8, while message() keeps the original QString for the
// dialog.
EUpdateCheckError::EUpdateCheckError(const QString &AMessage)
    : std::runtime_error(AMessage.toStdString()), m_message(AMessage)
{}

TvelUpdateCheck::TvelUpdateCheck() = default;

TvelUpdateCheck::~TvelUpdateCheck() = default;

std::chrono::milliseconds TvelUpdateCheck::TransferTimeout()
{
    return transferTimeoutSlot();
}

void TvelUpdateCheck::SetTransferTimeout(std::chrono::milliseconds ATimeout)
{
    transferTimeoutSlot() = ATimeout;
}

void TvelUpdateCheck::SetFetchModuleFolder(const QString &AFolder)
{
    fetchModuleFolderSlot() = AFolder;
}

void TvelUpdateCheck::Check(const QString &APadUrl, bool AShowMessages)
{
    Run(APadUrl, AShowMessages, true);
}

bool TvelUpdateCheck::IsUpdateAvailable(const QString &APadUrl, bool AShowMessages)
{
    return Run(APadUrl, AShowMessages, false);
}

// The unique_ptr owns the instance, so it is released on every return and after each caught
// exception.
bool TvelUpdateCheck::Run(const QString &APadUrl, bool AShowMessages, bool AShowOutcome)
{
    const auto checker = std::make_unique<TvelUpdateCheck>();
    try {
        // A false load carries no message of its own, so one is made here and reported like every
        // other failure.
        if (!checker->LoadPadFile(APadUrl))
            throw EUpdateCheckError(QStringLiteral("Die Versionsinformationen konnten nicht geladen werden."));
        checker->ReadPadFile();
        const bool newer = checker->IsNewerVersion();
        // With AShowOutcome true a newer version is always offered, even when AShowMessages is
        // false; only the no-update dialog depends on AShowMessages.
        if (AShowOutcome) {
            if (newer)
                checker->ShowUpdateAvailable();
            else if (AShowMessages)
                checker->ShowNoUpdateAvailable();
        }
        return newer;
    } catch (const EUpdateCheckError &error) {
        reportFailure(error.message(), AShowMessages);
    } catch (const std::exception &error) {
        // Any other standard exception, such as std::bad_alloc, is reported with its what() text
        // read as UTF-8.
        reportFailure(QString::fromUtf8(error.what()), AShowMessages);
    }
    return false;
}

bool TvelUpdateCheck::LoadPadFile(const QString &APadUrl)
{
    // The guard restores the default cursor on every return and also when an exception leaves the
    // method.
    SetHourglassCursor();
    const auto restoreCursor = qScopeGuard(&SetDefaultCursor);

    const std::optional<QUrl> url = webUrl(APadUrl);
    if (!url)
        return false;
    const std::optional<QByteArray> body = fetchPadFile(*url);
    if (!body)
        return false;
    // Parse gets the converted bytes with AUtf8 true, or the original bytes with AUtf8 false so
    // that it detects the encoding itself.
    const std::optional<QByteArray> utf8 = asUtf8(*body);
    const TPadParseFunction parse = padModule().Parse;
    // A null Parse makes the load fail like an unreadable description.
    return parse && parse(utf8 ? *utf8 : *body, utf8.has_value(), &FElements);
}

void TvelUpdateCheck::ReadPadFile()
{
    // All six elements are checked before any is dereferenced, so one missing element aborts
    // before any field is changed.
    for (const std::optional<QString> &element : FElements) {
        if (!element)
            throw EUpdateCheckError(QStringLiteral("Die Versionsinformationen sind unvollständig."));
    }
    const QString &programName = *FElements[PadProgramName];
    const QString &version = *FElements[PadProgramVersion];
    const QString &year = *FElements[PadReleaseYear];
    const QString &month = *FElements[PadReleaseMonth];
    const QString &day = *FElements[PadReleaseDay];
    const QString &downloadUrl = *FElements[PadDownloadUrl];

    FProgramName = programName;
    FVersion = version;
    // Unreadable parts fall back to 1980, 1 and 1. Year "2024", month "3" and day "x" give 1 March
    // 2024, shown as 01.03.2024 in a German locale, while month "2" with day "30" is no date and
    // throws.
    FReleaseDate = FormatShortDate(
        EncodeReleaseDate(ParseIntegerDef(year, 1980), ParseIntegerDef(month, 1), ParseIntegerDef(day, 1)));
    FDownloadUrl = downloadUrl;
}

bool TvelUpdateCheck::IsNewerVersion() const
{
    // The own version is read again for each comparison; ShowUpdateAvailable reads it once more
    // for its text.
    const std::optional<double> ownVersion = ParseVersionNumber(GetVersionInfo(QStringLiteral("ProductVersion")));
    if (!ownVersion)
        throw EUpdateCheckError(QStringLiteral("Lokale Version konnte nicht ermittelt werden."));
    const std::optional<double> describedVersion = ParseVersionNumber(FVersion);
    if (!describedVersion)
        throw EUpdateCheckError(QStringLiteral("Die aktuelle Version konnte nicht ermittelt werden."));
    // Strictly greater, so equal numbers are no update. Described "2.1" against own "2.05" gives
    // 2.1 > 2.05, so true.
    return *describedVersion > *ownVersion;
}

void TvelUpdateCheck::ShowUpdateAvailable() const
{
    // The address comes from the network: only a web page may reach the browser, never a file or a script.
    const std::optional<QUrl> downloadUrl = webUrl(FDownloadUrl);
    if (!downloadUrl)
        throw EUpdateCheckError(QStringLiteral("Die Download-Adresse ist ungültig."));

    TaskDialogRequest request;
    request.kind = TaskDialogKind::Confirmation;
    request.icon = TaskDialogIcon::Question;
    request.instruction = QStringLiteral("Neue Programmversion verfügbar");
    // The placeholders take the described program name, the own product version, the described
    // version and the formatted release date.
    request.content = QStringLiteral("Sie verwenden derzeit %1 %2.\nEs ist eine neue Version %3 vom %4 erhältlich.\n\n"
                                     "Möchten Sie die neue Version herunterladen?")
                          .arg(FProgramName, GetVersionInfo(QStringLiteral("ProductVersion")), FVersion, FReleaseDate);
    request.buttons = {TaskDialogButton::Yes, TaskDialogButton::No};
    request.defaultButton = TaskDialogButton::Yes;
    // Only Yes opens the browser; No or closing the dialog does nothing.
    if (TaskDialogs::show(QApplication::activeWindow(), request) == TaskDialogButton::Yes)
        Shell::openUrl(*downloadUrl);
}

void TvelUpdateCheck::ShowNoUpdateAvailable() const
{
    TaskDialogRequest request;
    request.kind = TaskDialogKind::Information;
    request.icon = TaskDialogIcon::Information;
    request.instruction = QStringLiteral("Keine neue Programmversion verfügbar");
    request.content = QStringLiteral("Sie verwenden bereits die aktuelle Programmversion.");
    request.buttons = {TaskDialogButton::Ok};
    request.defaultButton = TaskDialogButton::Ok;
    TaskDialogs::show(QApplication::activeWindow(), request);
}

std::optional<double> ParseVersionNumber(QStringView AText)
{
    qsizetype pos = 0;
    const qsizetype end = AText.size();
    // Both lambdas advance the shared pos. skipDigits reports whether pos moved, that is, whether
    // at least one digit was there.
    const auto skipDigits = [&] {
        const qsizetype from = pos;
        while (pos < end && isAsciiDigit(AText[pos]))
            ++pos;
        return pos > from;
    };
    const auto skipSign = [&] {
        if (pos < end && (AText[pos] == u'+' || AText[pos] == u'-'))
            ++pos;
    };

    while (pos < end && isBlank(AText[pos]))
        ++pos;
    // start lies after the blanks but before the sign, so the sign goes into the copied text.
    const qsizetype start = pos;
    skipSign();
    if (!skipDigits())
        return std::nullopt;
    // A point needs digits on both sides, so "1." and ".5" give nullopt.
    if (pos < end && AText[pos] == u'.') {
        ++pos;
        if (!skipDigits())
            return std::nullopt;
    }
    if (pos < end && (AText[pos] == u'e' || AText[pos] == u'E')) {
        ++pos;
        skipSign();
        if (!skipDigits())
            return std::nullopt;
    }
    // Anything left over, such as trailing blanks or a second point as in "1.2.3", rejects the
    // text.
    if (pos != end)
        return std::nullopt;

    // Only ASCII is left; from_chars reads it without any locale and takes no "+".
    std::string number = AText.sliced(start).toLatin1().toStdString();
    // The grammar above guarantees a digit, so number is never empty here. For example, " +1.5e2"
    // is copied as "+1.5e2", stripped to "1.5e2" and read as 150.
    if (number.front() == '+')
        number.erase(0, 1);
    double value = 0.0;
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports result_out_of_range for a value beyond double, such as "1e400", which
    // also gives nullopt.
    if (error != std::errc() || last != number.data() + number.size())
        return std::nullopt;
    return value;
}

int ParseIntegerDef(QStringView AText, int ADefault)
{
    qsizetype pos = 0;
    const qsizetype end = AText.size();
    while (pos < end && isBlank(AText[pos]))
        ++pos;
    const qsizetype start = pos;
    if (pos < end && (AText[pos] == u'+' || AText[pos] == u'-'))
        ++pos;
    const qsizetype digitsFrom = pos;
    while (pos < end && isAsciiDigit(AText[pos]))
        ++pos;
    // No digits (empty text or a lone sign) or anything after the digits gives ADefault.
    if (pos == digitsFrom || pos != end)
        return ADefault;

    std::string number = AText.sliced(start).toLatin1().toStdString();
    if (number.front() == '+')
        number.erase(0, 1);
    int value = 0;
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value outside int, such as "2147483648", also gives ADefault.
    if (error != std::errc() || last != number.data() + number.size())
        return ADefault;
    return value;
}

QDate EncodeReleaseDate(int AYear, int AMonth, int ADay)
{
    // QDate also accepts years before 1 and after 9999, so the range is checked apart from
    // isValid, which rejects dates such as 30 February.
    if (AYear < 1 || AYear > 9999 || !QDate::isValid(AYear, AMonth, ADay))
        throw EUpdateCheckError(QStringLiteral("Ungültiges Argument zum Codieren des Datums"));
    return QDate(AYear, AMonth, ADay);
}

QString FormatShortDate(const QDate &ADate, const QLocale &ALocale)
{
    // Qt's short formats carry a two-digit year ("dd.MM.yy"); the release date shows all four digits.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = ALocale.dateFormat(QLocale::ShortFormat);
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return ALocale.toString(ADate, format);
}

bool IsAllowedDownloadUrl(const QString &AUrl)
{
    // The same rule ShowUpdateAvailable applies before handing an address to the browser.
    return webUrl(AUrl).has_value();
}
