#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QUrl>

#include "update/PadFetch.h"

#include <chrono>
#include <optional>
#include <stdexcept>

// A failed update check: carries the German message that is shown when the caller asked for reports.
class EUpdateCheckError : public std::runtime_error
{
public:
    explicit EUpdateCheckError(const QString &AMessage);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Finds out whether a newer version has been published: fetches the PAD description from the address the
// caller passes, compares its version with the program's own product version and offers the download.
// One instance lives for one check; the class operations create and release it.
class TvelUpdateCheck
{
public:
    TvelUpdateCheck();
    ~TvelUpdateCheck();
    TvelUpdateCheck(const TvelUpdateCheck &) = delete;
    TvelUpdateCheck &operator=(const TvelUpdateCheck &) = delete;

    // The full check. AShowMessages true reports every outcome; false reports only a newer version.
    static void Check(const QString &APadUrl, bool AShowMessages);
    // The same check without the outcome dialogs: true exactly when a newer version is described; false when
    // not and after a failure (whose message is shown only when AShowMessages is true).
    static bool IsUpdateAvailable(const QString &APadUrl, bool AShowMessages);

    // Fetches and parses the description under the wait cursor; false when it cannot be fetched (error, time
    // or size limit exceeded, an address other than http/https) or is not well-formed XML.
    bool LoadPadFile(const QString &APadUrl);
    // Reads the six elements; throws EUpdateCheckError when one is missing or the release date is invalid.
    void ReadPadFile();
    // Throws EUpdateCheckError when the own or the described version is not a number.
    bool IsNewerVersion() const;
    // Asks whether to download; "Ja" opens the download address. Throws EUpdateCheckError when that address
    // is not one the browser may be given.
    void ShowUpdateAvailable() const;
    void ShowNoUpdateAvailable() const;

    const QString &DownloadUrl() const { return FDownloadUrl; }
    const QString &ProgramName() const { return FProgramName; }
    const QString &ReleaseDate() const { return FReleaseDate; }
    const QString &Version() const { return FVersion; }

    // The fetch may take at most this long in all (default 15 s); tests shorten it.
    static std::chrono::milliseconds TransferTimeout();
    static void SetTransferTimeout(std::chrono::milliseconds ATimeout);
    // The folder the network module is loaded from: beside the executable unless set here (test programs run
    // from folders of their own). Takes effect before the first check only.
    static void SetFetchModuleFolder(const QString &AFolder);
    // A larger description is refused as soon as more than this has arrived.
    static constexpr qint64 MaxPadFileSize = 1024 * 1024;
    static constexpr int MaxRedirects = 5;

private:
    // Runs one check; AShowOutcome false leaves out both outcome dialogs. Returns whether a newer version is
    // described (false after a failure).
    static bool Run(const QString &APadUrl, bool AShowMessages, bool AShowOutcome);

    QString FDownloadUrl;
    QString FProgramName;
    QString FReleaseDate;
    QString FVersion;
    TPadElements FElements; // the elements of the fetched description
};

// --- the decidable parts of the check, kept apart for tests ---

// A decimal number with "." whatever the locale: leading blanks, an optional sign, digits, optionally "." with
// digits, optionally an exponent, and nothing after. Empty text, anything else and overflow give nullopt.
std::optional<double> ParseVersionNumber(QStringView AText);

// A decimal integer (leading blanks, optional sign, digits, nothing after, within int range), else ADefault.
int ParseIntegerDef(QStringView AText, int ADefault);

// The date of year, month and day; throws EUpdateCheckError "Ungültiges Argument zum Codieren des Datums" when
// they form no date between 1 January 1 and 31 December 9999.
QDate EncodeReleaseDate(int AYear, int AMonth, int ADay);

// The locale's short date format, always with a four-digit year (03.03.2024 in German).
QString FormatShortDate(const QDate &ADate, const QLocale &ALocale = QLocale());

// Whether the browser may be given this download address: http or https with a host.
bool IsAllowedDownloadUrl(const QString &AUrl);
