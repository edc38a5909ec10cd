#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <chrono>
#include <optional>

// The network and XML half of the update check lives in a module of its own (marvento_fetch beside the
// executable), loaded on the first check: the network libraries (and the Kerberos and proxy libraries behind them)
// and the XML parser are then not loaded and resident at every start of the program.

// One fetch of a version description.
struct TPadFetchRequest
{
    QUrl Url;
    std::chrono::milliseconds Timeout{15000}; // bounds a silent connection and the whole transfer
    qint64 MaxSize = 0;                       // more than this many bytes are refused as soon as they arrive
    int MaxRedirects = 0;
    QString UserAgent;
};

// The function the module exports under this name: fetches the whole body into *ABody; false when the transfer
// fails, takes longer than the time limit or brings more than the size limit.
using TPadFetchFunction = bool (*)(const TPadFetchRequest &ARequest, QByteArray *ABody);
inline constexpr const char *PadFetchFunctionName = "MarventoFetchPadFile";

// The elements of a version description the check reads, in this order.
enum TPadElement
{
    PadProgramName,
    PadProgramVersion,
    PadReleaseYear,
    PadReleaseMonth,
    PadReleaseDay,
    PadDownloadUrl,
    PadElementCount
};
using TPadElements = std::array<std::optional<QString>, PadElementCount>;

// The function the module exports under this name: parses a description (UTF-8 when AUtf8, else in the encoding
// it shows by itself) into the text content of each element, without surrounding white space, or nullopt for a
// missing one; false when the description is not well-formed XML.
using TPadParseFunction = bool (*)(const QByteArray &AText, bool AUtf8, TPadElements *AElements);
inline constexpr const char *PadParseFunctionName = "MarventoParsePadFile";
inline constexpr const char *PadFetchModuleName = "marvento_fetch";
