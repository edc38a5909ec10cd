#pragma once

#include "calc/SellerProfile.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The article list: a CSV of offers in, the same rows with the eleven result fields of the main window out.

// The form of the files: German spreadsheets write ";" and a decimal comma, English ones "," and a point.
struct TCsvForm
{
    char Delimiter = ';';
    std::string_view DecimalSeparator = ",";
};

inline constexpr TCsvForm GermanCsvForm{';', ","};
inline constexpr TCsvForm EnglishCsvForm{',', "."};

struct TArticleListOptions
{
    TCsvForm Form = GermanCsvForm;
    bool LossOnly = false; // only rows whose profit is below zero
    std::string InputName; // as named in messages
};

// Where the result goes; Write returns false when the data could not be written.
using TArticleListSink = std::function<bool(std::string_view data)>;
// Receives each message (a bad row, an error) as one line without its line end.
using TMessageCallback = std::function<void(const std::string &message)>;
// Called now and then with the number of rows done (progress display).
using TProgressCallback = std::function<void(std::size_t rows)>;

enum class TArticleListStatus
{
    Ok,        // every row calculated
    BadRows,   // some rows could not be read; they have empty results and were reported
    NotCsv,    // the input is no CSV article list; the message is reported, the output must be discarded
    ReadError, // the input could not be read
    WriteError // the sink refused data
};

// Reads the whole input in chunks and writes rows as they come; memory does not grow with the rows.
// Messages (bad rows, errors) name the input, the line and the column.
TArticleListStatus ProcessArticleList(std::FILE *input, const TArticleListSink &sink, const TSellerProfile &profile,
                                      const TArticleListOptions &options, const TMessageCallback &messages,
                                      const TProgressCallback &progress = {});

// The input columns by their header names, in the order the help lists them, and the appended result columns.
std::string_view ArticleListColumnHelp();
