/*
 * Reads an article list as CSV, calculates each row as the main window would and writes the rows
 * back with the result columns appended. A reader thread parses the file in chunks with libcsv and
 * hands whole rows through a bounded queue of reused batches; the calling thread maps the header's
 * names to columns, checks each row as UTF-8, parses its cells into an offer entry, calls
 * Calculate and buffers the output, handing it to the sink in chunks. The first row is the header.
 * A header, encoding or write failure ends the run; rows with bad cells are written with empty
 * results unless only losses are wanted, and make the status BadRows.
 */
#include "cli/ArticleList.h"

#include "calc/Calculation.h"
#include "calc/Categories.h"
#include "calc/NumberFormat.h"
#include "calc/OfferRules.h"
#include "cli/OutputFile.h"
#include "shipping/Shipping.h"
#include "text/Utf8.h"

#include <csv.h>

#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Known input columns; the order indexes ColumnNames and m_columnField, and ColumnCount sizes
// both.
enum TColumn
{
    colKategorie,
    colFormat,
    colStartpreis,
    colSofortKaufenPreis,
    colMindestpreis,
    colHoechstgebot,
    colAnzahlEingestellt,
    colAnzahlVerkauft,
    colGaleriePlus,
    colUntertitel,
    colBieterliste,
    colZweiKategorien,
    colAnzeigeStandard,
    colVersandart,
    colPrio,
    colNachnahme,
    colEinkaufVersand,
    colEinkaufArtikel,
    colEinkaufVerpackung,
    colEinkaufSonstiges,
    colKaeuferVersand,
    colKaeuferSonstiges,
    colAngebotsgebuehr,
    colProvision,
    colBasis,
    ColumnCount
};

// Header texts, matched after fold so case and surrounding blanks do not matter; they must stay in
// TColumn's order.
constexpr std::array<std::string_view, ColumnCount> ColumnNames{"Kategorie",
                                                                "Format",
                                                                "Startpreis",
                                                                "Sofort-Kaufen-Preis",
                                                                "Mindestpreis",
                                                                "Höchstgebot",
                                                                "Anzahl eingestellt",
                                                                "Anzahl verkauft",
                                                                "Galerie-Plus",
                                                                "Untertitel",
                                                                "Bieterliste",
                                                                "Zwei Kategorien",
                                                                "Anzeige Standard",
                                                                "Versandart",
                                                                "PRIO",
                                                                "Nachnahme",
                                                                "Einkauf Versand",
                                                                "Einkauf Artikel",
                                                                "Einkauf Verpackung",
                                                                "Einkauf Sonstiges",
                                                                "Käufer Versand",
                                                                "Käufer Sonstiges",
                                                                "Angebotsgebühr",
                                                                "Provision",
                                                                "Basis"};

// Names of the appended result columns, in the order of the fields array CalculateRow writes, with
// the purchase shipping at position 6.
constexpr std::array<std::string_view, 11> ResultNames{"Angebotsgebühr €",     "Provision €",      "Summe Gebühren €",
                                                       "Gebühren %",           "Käufer Artikel €", "Käufer Summe €",
                                                       "Einkauf Versand €",    "Einkauf Summe €",  "Gewinn €",
                                                       "Gewinn pro Artikel €", "Gewinn %"};

// Bytes per fread, and output bytes gathered before the sink gets them.
constexpr std::size_t ReadChunkSize = 1 << 16;
constexpr std::size_t WriteChunkSize = 1 << 16;
// A field this long is no field of an article list, but a quote that never closes.
constexpr std::size_t MaxFieldSize = 1 << 22;
// A row this long is no row of an article list either; a batch is handed on once its text is this long.
constexpr std::size_t MaxRowSize = 1 << 24;
constexpr std::size_t BatchTextSize = 1 << 22;
// Progress is reported every 4096 data rows and once more at the end.
constexpr std::size_t ProgressEvery = 4096;
// Upper bound for both count columns, the 9999 named in the message and the column help.
constexpr int MaxArtikelEingestellt = 9999;

// Only space and tab count as blanks, so line breaks inside a quoted field are never trimmed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Header names and words are compared without surrounding blanks and without regard to letter case (the
// German umlauts included).
std::string fold(std::string_view text)
{
    text = trimBlanks(text);
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only ASCII capitals and the three umlaut capitals are lowered; every other byte is
        // copied unchanged, so valid UTF-8 stays valid.
        if (c >= 'A' && c <= 'Z') {
            folded.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c == '\xC3' && i + 1 < text.size() &&
                   (text[i + 1] == '\x84' || text[i + 1] == '\x96' || text[i + 1] == '\x9C')) {
            folded.push_back(c);
            folded.push_back(static_cast<char>(text[i + 1] + 0x20)); // Ä Ö Ü -> ä ö ü
            ++i;
        } else {
            folded.push_back(c);
        }
    }
    return folded;
}

// Whether text, without surrounding blanks and without regard to letter case, is the word given in lower case.
bool isWord(std::string_view text, std::string_view lowerWord)
{
    text = trimBlanks(text);
    // k walks lowerWord while i walks text, and an umlaut moves both by two; failing once k runs
    // past lowerWord and requiring k to reach its end make the match exact, so "jab" is not "ja".
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++k) {
        if (k >= lowerWord.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xC3' && i + 1 < text.size() &&
                   (text[i + 1] == '\x84' || text[i + 1] == '\x96' || text[i + 1] == '\x9C')) {
            // The umlaut is compared in its lowered two-byte form, so lowerWord must already hold
            // lower-case letters.
            if (lowerWord[k] != c || k + 1 >= lowerWord.size() || lowerWord[k + 1] != text[i + 1] + 0x20)
                return false;
            ++i;
            ++k;
            continue;
        }
        if (lowerWord[k] != c)
            return false;
    }
    return k == lowerWord.size();
}

// A caption as the window shows it: "&&" is one ampersand.
std::string shownCaption(std::string_view caption)
{
    // Only the first of two ampersands is kept: "A&&B" gives "A&B", while a single one, as in
    // "A&B", stays.
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        shown.push_back(caption[i]);
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&')
            ++i;
    }
    return shown;
}

std::string quoted(std::string_view text)
{
    // Wraps text in German low-high quotation marks for messages.
    return "„" + std::string(text) + "“";
}

// Names the lists accept: categories by name or code, shipping methods by caption.
class TLookups
{
public:
    // Each category is found by exact name, folded name or code; each method by its folded shown
    // caption and, for letter methods, also by that caption behind a fixed prefix.
    TLookups()
    {
        for (const TCategoryEntry &entry : CategoryEntries()) {
            // The exact-name map stores views of the entry names, not copies.
            m_categories.emplace(entry.Name, entry.KategorieTyp);
            m_foldedCategories.emplace(fold(entry.Name), entry.KategorieTyp);
            // A map to true serves as the set of known codes.
            m_codes.emplace(entry.KategorieTyp, true);
        }
        m_captions.reserve(ShippingMethods().size());
        for (const TShippingMethodInfo &info : ShippingMethods()) {
            const std::string caption = shownCaption(info.Caption);
            m_methods.emplace(fold(caption), info.Method);
            m_captions.push_back(caption);
            if (IsLetter(info.Method))
                m_methods.emplace(fold("Deutsche Post Brief " + caption), info.Method);
        }
    }

    // Tries the exact name, then a number as a code, then the folded name; a number that is no
    // known code gives nothing at once, without trying the names.
    std::optional<int> Category(std::string_view text) const
    {
        // The exact lookup uses the text untrimmed; a name with blanks around it is found by the
        // folded lookup.
        if (const auto found = m_categories.find(text); found != m_categories.end())
            return found->second;
        if (const std::optional<std::int32_t> code = ParseInt32(trimBlanks(text)))
            return m_codes.contains(*code) ? std::optional<int>(*code) : std::nullopt;
        if (const auto found = m_foldedCategories.find(fold(text)); found != m_foldedCategories.end())
            return found->second;
        return std::nullopt;
    }

    // Exact shown captions are tried first in ShippingMethods() order, so where two captions fold
    // alike the exact spelling picks its own method; otherwise the folded map decides, where
    // emplace kept the first method for a repeated key.
    std::optional<TShippingMethod> Method(std::string_view text) const
    {
        const std::string_view trimmed = trimBlanks(text);
        for (std::size_t i = 0; i < m_captions.size(); ++i)
            if (m_captions[i] == trimmed)
                return ShippingMethods()[i].Method;
        if (const auto found = m_methods.find(fold(text)); found != m_methods.end())
            return found->second;
        return std::nullopt;
    }

private:
    std::unordered_map<std::string_view, int> m_categories;
    std::unordered_map<std::string, int> m_foldedCategories;
    std::unordered_map<int, bool> m_codes;
    std::unordered_map<std::string, TShippingMethod> m_methods;
    std::vector<std::string> m_captions; // as shown, in the order of ShippingMethods()
};

// A field's place in its batch's text; needsQuotes is set by the reader, so fields written back
// unchanged need no second scan.
struct TFieldSpan
{
    std::uint32_t start; // in the batch's text, which holds at most BatchRows rows of short fields
    std::uint32_t length;
    bool needsQuotes;
};

// Rows as the reader hands them on: the bytes of their fields, the fields, and per row its first field, its
// number of fields and the line of the file where it starts. The last batch carries how reading ended.
struct TBatch
{
    struct TRow
    {
        // Index of the row's first span in fields; a row's spans are contiguous.
        std::size_t firstField;
        std::size_t fieldCount;
        // The line where the row starts, counting line breaks inside earlier quoted fields, for
        // messages.
        std::size_t line;
    };
    std::string text;
    std::vector<TFieldSpan> fields;
    std::vector<TRow> rows;
    // Set only on the batch Finish pushes; the consumer stops after it.
    bool last = false;
    TArticleListStatus status = TArticleListStatus::Ok;
    std::string message; // with a status other than Ok
    // Copied into each new batch by Send, so the last batch tells whether any bytes after a byte
    // order mark were read.
    bool anyData = false;
    bool byteOrderMark = false; // the file begins with the one of UTF-8

    // Empties only the row data; last, status, message and the two flags are left as they were.
    void Clear()
    {
        text.clear();
        fields.clear();
        rows.clear();
    }
};

// Rows per batch before it is handed on (it also goes once its text reaches BatchTextSize), and
// how many full batches may wait.
constexpr std::size_t BatchRows = 1024;
constexpr std::size_t QueuedBatches = 4;

// Batches from the reader's thread to the calculating one; at most QueuedBatches wait, so memory does not grow
// with the rows. Used batches go back to be filled again.
class TBatchQueue
{
public:
    // False when the consumer has given up; the reader then stops.
    bool Push(std::unique_ptr<TBatch> batch)
    {
        std::unique_lock lock(m_mutex);
        // Blocks the reader while QueuedBatches wait, until the consumer pops one or cancels.
        m_changed.wait(lock, [this] { return m_full.size() < QueuedBatches || m_cancelled; });
        if (m_cancelled)
            return false;
        m_full.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    std::unique_ptr<TBatch> Pop()
    {
        std::unique_lock lock(m_mutex);
        // Waits without regard to Cancel: the reader ends by pushing its last batch unless it saw
        // a cancellation, and the consumer only cancels after it stops popping.
        m_changed.wait(lock, [this] { return !m_full.empty(); });
        std::unique_ptr<TBatch> batch = std::move(m_full.front());
        m_full.pop_front();
        // Wakes a reader waiting for room.
        m_changed.notify_all();
        return batch;
    }

    // Hands out a batch the consumer gave back, cleared, or a new one, so batches are recycled
    // rather than allocated for every 1024 rows.
    std::unique_ptr<TBatch> TakeEmpty()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_empty.empty()) {
                std::unique_ptr<TBatch> batch = std::move(m_empty.back());
                m_empty.pop_back();
                batch->Clear();
                return batch;
            }
        }
        return std::make_unique<TBatch>();
    }

    void GiveBack(std::unique_ptr<TBatch> batch)
    {
        std::lock_guard lock(m_mutex);
        m_empty.push_back(std::move(batch));
    }

    // Wakes a reader blocked in Push, which then returns false.
    void Cancel()
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_changed.notify_all();
    }

    bool Cancelled()
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<TBatch>> m_full;
    std::vector<std::unique_ptr<TBatch>> m_empty;
    bool m_cancelled = false;
};

// Reads the file in chunks with libcsv and hands the rows on in batches, on a thread of its own, so that reading
// and calculating overlap.
class TReader
{
public:
    TReader(const TArticleListOptions &options, TBatchQueue &queue) : m_options(options), m_queue(queue)
    {
        // A field holding the delimiter, a quote or a line break must be quoted when written back;
        // the table is indexed by byte.
        for (unsigned char c : {static_cast<unsigned char>(options.Form.Delimiter), static_cast<unsigned char>('"'),
                                static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n')})
            m_quoteNeeded[c] = true;
    }

    void Run(std::FILE *input);

private:
    // libcsv callbacks; the last argument is the reader passed to csv_parse and csv_fini.
    static void OnField(void *data, std::size_t length, void *self)
    {
        static_cast<TReader *>(self)->AddField(static_cast<const char *>(data), length);
    }
    static void OnRow(int terminator, void *self) { static_cast<TReader *>(self)->EndRow(terminator); }

    // Appends the field's bytes to the batch text and records its span; once the row would pass
    // MaxRowSize its later fields are dropped and m_rowTooLong makes Run stop after the chunk.
    void AddField(const char *data, std::size_t length)
    {
        const std::size_t start = m_batch->text.size();
        bool needsQuotes = false;
        // start minus m_rowTextStart is what the row already holds, so this bounds the row with
        // this field included.
        if (start + length - m_rowTextStart > MaxRowSize) {
            m_rowTooLong = true;
            return;
        }
        if (length > 0) {
            m_batch->text.append(data, length);
            // Only a quoted field holds a line break, a quote or the separator: the lines it spans count for the
            // messages, and it is quoted again when it is written back. Where no quote is near, no field is
            // quoted and the scan is left out.
            if (m_quotesNear) {
                for (std::size_t i = 0; i < length; ++i) {
                    const auto c = static_cast<unsigned char>(data[i]);
                    m_embeddedBreaks += c == '\n';
                    needsQuotes = needsQuotes || m_quoteNeeded[c];
                }
            }
        }
        // The casts fit: text before a row stays under BatchTextSize, since the batch is sent once
        // it reaches it, and a row adds at most MaxRowSize.
        m_batch->fields.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length), needsQuotes});
    }

    void EndRow(int terminator);
    bool Send();
    void Finish(TArticleListStatus status, const std::string &problem);

    const TArticleListOptions &m_options;
    TBatchQueue &m_queue;
    std::unique_ptr<TBatch> m_batch;
    std::size_t m_rowFirstField = 0;
    std::size_t m_rowTextStart = 0;
    bool m_rowTooLong = false;
    std::size_t m_line = 1; // the line on which the current record starts
    // Line breaks seen inside the current row's quoted fields; added to m_line when the row ends.
    std::size_t m_embeddedBreaks = 0;
    // Terminator of the previous row end or line break, so CR LF counts as one line.
    int m_lastTerminator = 0;
    bool m_stopped = false;                // the consumer gave up
    std::array<bool, 256> m_quoteNeeded{}; // the characters that make a field quoted
    // True while the chunk being parsed or the one before it holds a quote: a field that ends here may have been
    // quoted (its closing quote can lie at the end of the chunk before).
    bool m_quotesNear = true;
};

void TReader::EndRow(int terminator)
{
    // After a row grew too long nothing more is counted; Run stops at the end of the chunk.
    if (m_stopped || m_rowTooLong)
        return;
    const std::size_t fieldCount = m_batch->fields.size() - m_rowFirstField;
    if (fieldCount == 0) {
        // A line break outside a record: an empty line, or the second half of CR LF.
        if (!(terminator == '\n' && m_lastTerminator == '\r'))
            ++m_line;
        // A row ended by CR counts the line there; the LF that follows then arrives with no fields
        // and adds nothing.
        m_lastTerminator = terminator;
        return;
    }
    m_batch->rows.push_back({m_rowFirstField, fieldCount, m_line});
    m_line += 1 + m_embeddedBreaks;
    m_embeddedBreaks = 0;
    m_lastTerminator = terminator;
    m_rowFirstField = m_batch->fields.size();
    m_rowTextStart = m_batch->text.size();
    // Sending only at row ends keeps each row's fields in one batch; a failed Push means the
    // consumer gave up.
    if ((m_batch->rows.size() >= BatchRows || m_batch->text.size() >= BatchTextSize) && !Send())
        m_stopped = true;
}

bool TReader::Send()
{
    // The new batch inherits the file-level flags, and row offsets restart at 0 in its empty text.
    std::unique_ptr<TBatch> next = m_queue.TakeEmpty();
    next->anyData = m_batch->anyData;
    next->byteOrderMark = m_batch->byteOrderMark;
    // Push blocks while the queue is full, which is how reading waits for calculating.
    const bool accepted = m_queue.Push(std::move(m_batch));
    m_batch = std::move(next);
    m_rowFirstField = 0;
    m_rowTextStart = 0;
    return accepted;
}

// The last batch is pushed even with no rows, since it carries the end and the status; its Push
// result is not needed as nothing follows.
void TReader::Finish(TArticleListStatus status, const std::string &problem)
{
    // Fields of a row that never ended stay out.
    m_batch->last = true;
    m_batch->status = status;
    if (!problem.empty())
        m_batch->message = m_options.InputName + ": " + problem;
    m_queue.Push(std::move(m_batch));
}

void TReader::Run(std::FILE *input)
{
    m_batch = m_queue.TakeEmpty();
    csv_parser parser;
    // Strict mode makes libcsv stop at a misplaced quote, CSV_STRICT_FINI makes csv_fini fail on a
    // quote left open, and CSV_REPALL_NL reports each line break outside a record, which EndRow
    // needs to count lines.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        Finish(TArticleListStatus::ReadError, "Der Speicher reicht nicht.");
        return;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(m_options.Form.Delimiter));
    // Blanks around a field stay part of it, so the rows are written back as they came.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });

    std::vector<char> chunk(ReadChunkSize);
    // first marks the first chunk, the only place a byte order mark can sit; quoteBefore tells
    // whether the previous chunk held a quote.
    bool first = true;
    bool quoteBefore = false;
    TArticleListStatus status = TArticleListStatus::Ok;
    std::string problem;
    while (!m_stopped) {
        std::size_t length = std::fread(chunk.data(), 1, chunk.size(), input);
        // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
        if (length == 0) {
            if (std::ferror(input)) {
                problem = std::string("Die Datei kann nicht gelesen werden: ") + SystemErrorText(errno);
                status = TArticleListStatus::ReadError;
            }
            break;
        }
        const char *data = chunk.data();
        if (first) {
            first = false;
            // A byte order mark of UTF-8 is no part of the first column's name; the output keeps it.
            if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
                data += 3;
                length -= 3;
                m_batch->byteOrderMark = true;
            } else if (length >= 2 &&
                       (std::memcmp(data, "\xFF\xFE", 2) == 0 || std::memcmp(data, "\xFE\xFF", 2) == 0)) {
                problem = "Die Datei ist UTF-16-kodiert. Bitte die Tabelle als „CSV UTF-8“ speichern.";
                status = TArticleListStatus::NotCsv;
                break;
            }
        }
        // A file of only a byte order mark leaves no data, so it ends up reported as empty.
        if (length == 0)
            continue;
        m_batch->anyData = true;
        // A zero byte anywhere in a chunk marks the file as binary.
        if (std::memchr(data, '\0', length)) {
            problem = "Keine CSV-Datei: Die Datei enthält Binärdaten.";
            status = TArticleListStatus::NotCsv;
            break;
        }
        const bool quoteHere = std::memchr(data, '"', length) != nullptr;
        m_quotesNear = quoteHere || quoteBefore;
        quoteBefore = quoteHere;
        // Fields and rows reach AddField and EndRow through the callbacks during this call.
        const std::size_t parsed = csv_parse(&parser, data, length, OnField, OnRow, this);
        // The consumer gave up while a batch was being pushed; nothing more is read.
        if (m_stopped)
            break;
        // In strict mode fewer bytes parsed than given means a misplaced quote; m_line is where
        // the record being read started.
        if (parsed != length) {
            problem =
                "Keine gültige CSV-Datei: Anführungszeichen passen nicht (ab Zeile " + std::to_string(m_line) + ").";
            status = TArticleListStatus::NotCsv;
            break;
        }
        // An open quote makes libcsv keep buffering the field; a buffer beyond MaxFieldSize or a
        // row beyond MaxRowSize is taken for a quote that never closes.
        if (csv_get_buffer_size(&parser) > MaxFieldSize || m_rowTooLong) {
            problem = "Keine gültige CSV-Datei: Ein Anführungszeichen ab Zeile " + std::to_string(m_line) +
                      " wird nicht geschlossen.";
            status = TArticleListStatus::NotCsv;
            break;
        }
    }
    if (status == TArticleListStatus::Ok && !m_stopped) {
        // The last field csv_fini delivers is always scanned, whatever the last chunk held.
        m_quotesNear = true;
        // csv_fini also ends a last row that has no line break.
        if (csv_fini(&parser, OnField, OnRow, this) != 0) {
            problem = "Keine gültige CSV-Datei: Ein Anführungszeichen ab Zeile " + std::to_string(m_line) +
                      " wird nicht geschlossen.";
            status = TArticleListStatus::NotCsv;
        }
    }
    csv_free(&parser);
    // After a cancellation the consumer is gone, so no last batch is sent.
    if (!m_stopped)
        Finish(status, problem);
}

class TProcessor
{
public:
    TProcessor(const TArticleListSink &sink, const TSellerProfile &profile, const TArticleListOptions &options,
               const TMessageCallback &messages, const TProgressCallback &progress)
        : m_sink(sink), m_profile(profile), m_options(options), m_messages(messages), m_progress(progress)
    {
        // -1 marks a column the header lacks.
        m_columnField.fill(-1);
        for (unsigned char c : {static_cast<unsigned char>(options.Form.Delimiter), static_cast<unsigned char>('"'),
                                static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n')})
            m_quoteNeeded[c] = true;
        // Output is flushed once a finished line brings it to WriteChunkSize, so the reserve
        // covers one chunk and part of the line that crosses it.
        m_out.reserve(WriteChunkSize + 4096);
    }

    TArticleListStatus Run(std::FILE *input);

private:
    // The fields of the row being calculated.
    std::string_view Field(std::size_t index) const
    {
        // Valid only while m_batch is the batch being processed; m_rowFields points into its field
        // array.
        const TFieldSpan &field = m_rowFields[index];
        return std::string_view(m_batch->text).substr(field.start, field.length);
    }

    bool ReadHeader();
    void CalculateRow();
    // False, with the message given, when a field of the row is no UTF-8 text (a spreadsheet saved in its
    // Windows code page): such a file is refused as a whole rather than written back in two encodings.
    bool RowIsUtf8();
    void Report(std::string_view column, const std::string &problem);
    bool NeedsQuotes(std::string_view text) const;
    void AppendField(std::string_view text, bool needsQuotes);
    void AppendField(std::string_view text) { AppendField(text, NeedsQuotes(text)); }
    void EndOutputLine();
    bool Flush();

    const TArticleListSink &m_sink;
    const TSellerProfile &m_profile;
    const TArticleListOptions &m_options;
    const TMessageCallback &m_messages;
    const TProgressCallback &m_progress;
    TLookups m_lookups;

    // The batch and row being processed; m_batch is reset before the batch goes back to the queue.
    const TBatch *m_batch = nullptr;
    const TFieldSpan *m_rowFields = nullptr;
    std::size_t m_rowFieldCount = 0;
    std::size_t m_currentRowLine = 0;

    bool m_haveHeader = false;
    std::vector<std::string> m_headerNames;
    // For each TColumn the index of its header field, or -1.
    std::array<int, ColumnCount> m_columnField;
    bool m_stop = false;
    TArticleListStatus m_failure = TArticleListStatus::Ok;
    // m_badRows: some row had a reported problem; m_rowBad: the current one has.
    bool m_badRows = false;
    bool m_rowBad = false;
    // Data rows processed, the header not counted, for progress.
    std::size_t m_rows = 0;

    std::string m_out;
    // Scratch space for csv_write, reused between fields.
    std::string m_quoteBuffer;
    std::array<bool, 256> m_quoteNeeded{}; // the characters that make a field quoted
};

void TProcessor::Report(std::string_view column, const std::string &problem)
{
    // Marks the row bad and sends one message with file, line and, when given, the column's header
    // text as typed.
    m_rowBad = true;
    std::string message = m_options.InputName + ": Zeile " + std::to_string(m_currentRowLine);
    if (!column.empty())
        message += ", Spalte " + quoted(column);
    m_messages(message + ": " + problem);
}

bool TProcessor::NeedsQuotes(std::string_view text) const
{
    // Used for texts this code writes itself; fields read from the file carry the reader's flag.
    bool needsQuotes = false;
    for (char c : text)
        needsQuotes = needsQuotes || m_quoteNeeded[static_cast<unsigned char>(c)];
    return needsQuotes;
}

void TProcessor::AppendField(std::string_view text, bool needsQuotes)
{
    if (!needsQuotes) {
        m_out.append(text);
        return;
    }
    // csv_write doubles each quote and adds the two surrounding ones, so twice the size plus two
    // always suffices.
    m_quoteBuffer.resize(text.size() * 2 + 2);
    const std::size_t written = csv_write(m_quoteBuffer.data(), m_quoteBuffer.size(), text.data(), text.size());
    m_out.append(m_quoteBuffer.data(), written);
}

void TProcessor::EndOutputLine()
{
    // Lines end with CR LF whatever the input used.
    m_out.append("\r\n");
    // A failed write stops processing; Flush has already set WriteError.
    if (m_out.size() >= WriteChunkSize && !Flush())
        m_stop = true;
}

bool TProcessor::Flush()
{
    if (m_out.empty())
        return true;
    // On a failed write the buffer is kept and WriteError set.
    if (!m_sink(m_out)) {
        m_failure = TArticleListStatus::WriteError;
        return false;
    }
    m_out.clear();
    return true;
}

// Checks the header, maps its names to columns, and writes it back followed by the result column
// names.
bool TProcessor::ReadHeader()
{
    auto notCsv = [this](const std::string &problem) {
        m_messages(m_options.InputName + ": " + problem);
        m_failure = TArticleListStatus::NotCsv;
        return false;
    };
    // The whole header must be UTF-8 before any name is folded or compared.
    for (std::size_t i = 0; i < m_rowFieldCount; ++i)
        if (!IsValidUtf8(Field(i)))
            return notCsv("Die Kopfzeile ist kein UTF-8-Text. Bitte die Tabelle als „CSV UTF-8“ speichern.");

    for (std::size_t i = 0; i < m_rowFieldCount; ++i) {
        const std::string_view name = Field(i);
        m_headerNames.emplace_back(name);
        const std::string folded = fold(name);
        // Each header field is compared with every known column; an unknown column is kept and
        // written back but never read.
        for (int column = 0; column < ColumnCount; ++column) {
            if (fold(ColumnNames[column]) != folded)
                continue;
            // Two header fields that fold to the same known name refuse the file as a whole.
            if (m_columnField[column] >= 0)
                return notCsv("Die Spalte " + quoted(ColumnNames[column]) + " kommt zweimal vor.");
            m_columnField[column] = static_cast<int>(i);
        }
    }
    // Any one of the three price columns is enough.
    const bool hasPrice = m_columnField[colStartpreis] >= 0 || m_columnField[colSofortKaufenPreis] >= 0 ||
                          m_columnField[colHoechstgebot] >= 0;
    if (m_columnField[colKategorie] < 0 || !hasPrice) {
        std::string problem = "Keine Artikelliste: Die Kopfzeile braucht die Spalte „Kategorie“ und einen Preis "
                              "(„Startpreis“, „Sofort-Kaufen-Preis“ oder „Höchstgebot“).";
        // When the header is one field holding the other separator, the hint names the option:
        // "Kategorie,Startpreis" read with ";" suggests --komma.
        const char other = m_options.Form.Delimiter == ';' ? ',' : ';';
        if (m_rowFieldCount == 1 && Field(0).find(other) != std::string_view::npos)
            problem += m_options.Form.Delimiter == ';'
                           ? " Die Datei scheint durch Kommas getrennt zu sein: dafür gibt es die Option --komma."
                           : " Die Datei scheint durch Semikolons getrennt zu sein: dann ohne --komma aufrufen.";
        return notCsv(problem);
    }

    // Each header name is followed by the delimiter, then the result names are joined by it, so
    // the header has the same number of fields as every written row.
    for (const std::string &name : m_headerNames) {
        AppendField(name);
        m_out.push_back(m_options.Form.Delimiter);
    }
    for (std::size_t i = 0; i < ResultNames.size(); ++i) {
        if (i > 0)
            m_out.push_back(m_options.Form.Delimiter);
        AppendField(ResultNames[i]);
    }
    EndOutputLine();
    return true;
}

bool TProcessor::RowIsUtf8()
{
    for (std::size_t i = 0; i < m_rowFieldCount; ++i) {
        if (!IsValidUtf8(Field(i))) {
            m_messages(m_options.InputName + ": Zeile " + std::to_string(m_currentRowLine) +
                       " ist kein UTF-8-Text. Bitte die Tabelle als „CSV UTF-8“ speichern.");
            m_failure = TArticleListStatus::NotCsv;
            return false;
        }
    }
    return true;
}

void TProcessor::CalculateRow()
{
    m_rowBad = false;
    // The output width is the header's: a shorter row is padded with empty cells, and a longer one
    // is reported and cut to that width.
    const std::size_t width = m_headerNames.size();
    if (m_rowFieldCount > width)
        Report({}, "Die Zeile hat " + std::to_string(m_rowFieldCount) + " Felder, die Kopfzeile nur " +
                       std::to_string(width) + ".");

    // An absent column and a short row both read as an empty cell; the text comes without
    // surrounding blanks.
    auto text = [this](TColumn column) -> std::string_view {
        const int index = m_columnField[column];
        if (index < 0 || static_cast<std::size_t>(index) >= m_rowFieldCount)
            return {};
        return trimBlanks(Field(static_cast<std::size_t>(index)));
    };
    auto present = [this](TColumn column) {
        return m_columnField[column] >= 0;
    };
    auto columnName = [this](TColumn column) -> std::string_view {
        // Called only for a column whose cell had text, so its index is never -1; Kategorie is
        // required by the header.
        return m_headerNames[static_cast<std::size_t>(m_columnField[column])];
    };
    const std::string_view separator = m_options.Form.DecimalSeparator;

    // Empty gives 0; text that is no finite number, or a negative one, is reported and also counts
    // as 0. With "," as separator "12,50" gives 12.5 and "-3" is reported.
    auto amount = [&](TColumn column) {
        const std::string_view value = text(column);
        if (value.empty())
            return 0.0;
        if (const std::optional<double> number = ParseNumber(value, separator); number && std::isfinite(*number)) {
            // Prices, costs and what the buyer pays are never below 0 in an article list; such a cell is a slip.
            if (*number < 0) {
                Report(columnName(column), "Der Betrag " + std::string(value) + " ist negativ.");
                return 0.0;
            }
            return *number;
        }
        Report(columnName(column),
               quoted(value) + " ist kein Betrag (erwartet wie 12" + std::string(separator) + "50).");
        return 0.0;
    };
    // Empty means 1, the window's initial count; a bad, negative or too large count is reported
    // and also reads as 1.
    auto count = [&](TColumn column) {
        const std::string_view value = text(column);
        if (value.empty())
            return 1;
        const std::optional<std::int32_t> number = ParseInt32(value);
        if (!number) {
            Report(columnName(column), quoted(value) + " ist keine ganze Zahl.");
            return 1;
        }
        if (*number < 0) {
            Report(columnName(column), "Die Anzahl " + std::string(value) + " ist negativ.");
            return 1;
        }
        if (*number > MaxArtikelEingestellt) {
            Report(columnName(column), "Die Anzahl " + std::string(value) + " ist größer als 9999.");
            return 1;
        }
        return static_cast<int>(*number);
    };
    // An absent column keeps the initial state, while an empty cell in a present column means no;
    // words compare without case, digits exactly after trimming.
    auto yesNo = [&](TColumn column, bool initial) {
        if (!present(column))
            return initial;
        const std::string_view value = text(column);
        if (value.empty() || isWord(value, "nein") || value == "0")
            return false;
        if (isWord(value, "ja") || value == "1" || isWord(value, "x"))
            return true;
        Report(columnName(column), quoted(text(column)) + " ist weder ja noch nein (ja/nein, 1/0, x/leer).");
        return initial;
    };
    // The first word, the initial state, is false; the second true. Both are given as shown and in lower case.
    auto choice = [&](TColumn column, std::string_view first, std::string_view firstLower, std::string_view second,
                      std::string_view secondLower) {
        const std::string_view value = text(column);
        // An empty cell means the first word, the window's initial choice.
        if (value.empty() || isWord(value, firstLower))
            return false;
        if (isWord(value, secondLower))
            return true;
        Report(columnName(column), quoted(value) + " ist weder " + quoted(first) + " noch " + quoted(second) + ".");
        return false;
    };

    TOfferEntry entry;
    // A missing or unknown category is reported and leaves the entry's default category.
    if (const std::string_view name = text(colKategorie); name.empty()) {
        Report(columnName(colKategorie), "Die Kategorie fehlt.");
    } else if (const std::optional<int> code = m_lookups.Category(name)) {
        entry.KategorieTyp = *code;
    } else {
        Report(columnName(colKategorie), "Die Kategorie " + quoted(name) + " ist unbekannt.");
    }
    // Without a Format column the offer is an auction; Basis below works the same way and gives
    // gross.
    entry.Festpreis = present(colFormat) && choice(colFormat, "Auktion", "auktion", "Festpreis", "festpreis");
    entry.Startpreis = amount(colStartpreis);
    entry.SofortKaufenPreis = amount(colSofortKaufenPreis);
    entry.Mindestpreis = amount(colMindestpreis);
    entry.Hoechstgebot = amount(colHoechstgebot);
    entry.ArtikelEingestellt = count(colAnzahlEingestellt);
    // count turns an empty cell into 1, so 0 here was typed.
    if (entry.ArtikelEingestellt == 0) {
        Report(columnName(colAnzahlEingestellt), "Es muss mindestens 1 Artikel eingestellt sein.");
        entry.ArtikelEingestellt = 1;
    }
    entry.ArtikelVerkauft = count(colAnzahlVerkauft);
    entry.GaleriePlus = yesNo(colGaleriePlus, false);
    entry.Untertitel = yesNo(colUntertitel, false);
    entry.HiddenList = yesNo(colBieterliste, false);
    entry.TwoCat = yesNo(colZweiKategorien, false);
    if (const std::string_view rate = text(colAnzeigeStandard); !rate.empty()) {
        const std::optional<double> percent = ParseNumber(rate, separator);
        // The test is negated as a whole so that a rate that is no number fails too.
        if (!percent || !(*percent >= AdRateMinimum && *percent <= AdRateMaximum)) {
            Report(columnName(colAnzeigeStandard),
                   quoted(rate) + " ist kein Anzeigensatz von 1 bis 100 Prozent (leer: nicht gebucht).");
        } else {
            entry.AnzeigeStandard = true;
            entry.AnzeigeStandardSatz = *percent;
        }
    }
    // An empty Versandart keeps the entry's default method.
    if (const std::string_view method = text(colVersandart); !method.empty()) {
        if (const std::optional<TShippingMethod> found = m_lookups.Method(method))
            entry.ShippingMethod = *found;
        else
            Report(columnName(colVersandart), "Die Versandart " + quoted(method) + " ist unbekannt.");
    }
    entry.PrioChecked = yesNo(colPrio, false);
    entry.NachnahmeChecked = yesNo(colNachnahme, false);
    entry.EinkaufVersand = amount(colEinkaufVersand);
    entry.EinkaufWare = amount(colEinkaufArtikel);
    entry.EinkaufVerpackung = amount(colEinkaufVerpackung);
    entry.EinkaufSonstiges = amount(colEinkaufSonstiges);
    entry.KaeuferVersand = amount(colKaeuferVersand);
    entry.KaeuferSonstiges = amount(colKaeuferSonstiges);
    // These two default to yes: without the column the fee counts.
    entry.MitAngebotsgebuehr = yesNo(colAngebotsgebuehr, true);
    entry.MitProvision = yesNo(colProvision, true);
    entry.Netto = present(colBasis) && choice(colBasis, "Brutto", "brutto", "Netto", "netto");

    // The window's rules decide what of the row counts.
    const TCalcInput input = OfferCalcInput(entry);
    std::optional<TCalcResult> result;
    // A row with any reported problem is not calculated, so its result columns stay empty.
    if (m_rowBad)
        m_badRows = true;
    else
        result = Calculate(input, m_profile);

    // With LossOnly only calculated rows whose profit, as DisplayedValue gives it, is below zero
    // are written; bad rows and rows without a profit are dropped.
    if (m_options.LossOnly && !(result && result->Gewinn && DisplayedValue(*result->Gewinn) < 0.0))
        return;

    for (std::size_t i = 0; i < width; ++i) {
        // Cells go back byte for byte, blanks included, and are quoted only where the reader found
        // a reason.
        if (i < m_rowFieldCount)
            AppendField(Field(i), m_rowFields[i].needsQuotes);
        m_out.push_back(m_options.Form.Delimiter);
    }
    if (result) {
        const TResultField fields[] = {result->Angebot,          result->Provision,    result->SummeGebuehren,
                                       result->GebuehrenPercent, result->KaeuferWare,  result->KaeuferSumme,
                                       result->EinkaufVersand,   result->EinkaufSumme, result->Gewinn,
                                       result->GewinnProArtikel, result->GewinnPercent};
        // Position of Einkauf Versand in fields and ResultNames.
        constexpr std::size_t einkaufVersandIndex = 6;
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0)
                m_out.push_back(m_options.Form.Delimiter);
            // For methods whose purchase shipping is typed, the cell's own text goes out instead
            // of the calculated amount; any other result field without a value stays an empty
            // cell.
            if (i == einkaufVersandIndex && PurchaseShippingIsTyped(input.ShippingMethod))
                AppendField(text(colEinkaufVersand)); // as typed, as the window shows it
            else if (fields[i])
                AppendAmount(m_out, *fields[i], separator);
        }
    } else {
        // Without a result only the delimiters between the empty result columns are written, ten
        // for eleven names.
        m_out.append(ResultNames.size() - 1, m_options.Form.Delimiter);
    }
    EndOutputLine();
}

TArticleListStatus TProcessor::Run(std::FILE *input)
{
    // Queue and reader live in this frame, so the join below has to come before they go away.
    TBatchQueue queue;
    TReader reader(m_options, queue);
    std::thread readerThread([&reader, input] { reader.Run(input); });

    bool anyData = false;
    TArticleListStatus status = TArticleListStatus::Ok;
    std::string problem;
    bool byteOrderMarkWritten = false;
    while (!m_stop) {
        std::unique_ptr<TBatch> batch = queue.Pop();
        m_batch = batch.get();
        anyData = anyData || batch->anyData;
        // Every batch carries the flag and the first one already has it, so the mark goes in front
        // before any output exists.
        if (batch->byteOrderMark && !byteOrderMarkWritten) {
            // Kept in the output, so a spreadsheet reads the result as UTF-8 as well.
            m_out.insert(0, "\xEF\xBB\xBF");
            byteOrderMarkWritten = true;
        }
        for (const TBatch::TRow &row : batch->rows) {
            m_rowFields = batch->fields.data() + row.firstField;
            m_rowFieldCount = row.fieldCount;
            m_currentRowLine = row.line;
            // The first row of the file, whichever batch holds it, is the header.
            if (!m_haveHeader) {
                m_haveHeader = true;
                if (!ReadHeader()) {
                    m_stop = true;
                    break;
                }
            } else {
                // A row that is no UTF-8 ends the whole run, unlike a bad cell, which only leaves
                // its row uncalculated.
                if (!RowIsUtf8()) {
                    m_stop = true;
                    break;
                }
                CalculateRow();
                ++m_rows;
                if (m_progress && m_rows % ProgressEvery == 0)
                    m_progress(m_rows);
                // m_stop here means a write failed.
                if (m_stop)
                    break;
            }
        }
        // Read before GiveBack, after which the reader may reuse the batch.
        const bool last = batch->last;
        status = batch->status;
        problem = batch->message;
        m_batch = nullptr;
        queue.GiveBack(std::move(batch));
        if (last)
            break;
    }
    // The reader stops at its next row or chunk when this side has given up.
    queue.Cancel();
    // Joining here keeps the reader from touching the queue or options after this frame ends.
    readerThread.join();

    // A header, encoding or write failure comes first; its message was already given.
    if (m_failure != TArticleListStatus::Ok)
        return m_failure;
    // A read or format error found by the reader is reported once, after the rows read before it
    // were processed.
    if (status != TArticleListStatus::Ok) {
        m_messages(problem);
        return status;
    }
    // No bytes, or bytes without a complete first row, count as an empty file.
    if (!anyData || !m_haveHeader) {
        m_messages(m_options.InputName + ": Die Datei ist leer.");
        return TArticleListStatus::NotCsv;
    }
    // The remainder of the output goes to the sink here, after every row was processed.
    if (!Flush())
        return m_failure;
    if (m_progress)
        m_progress(m_rows);
    // Bad rows still give a complete output, so they get a status of their own.
    return m_badRows ? TArticleListStatus::BadRows : TArticleListStatus::Ok;
}

} // namespace

TArticleListStatus ProcessArticleList(std::FILE *input, const TArticleListSink &sink, const TSellerProfile &profile,
                                      const TArticleListOptions &options, const TMessageCallback &messages,
                                      const TProgressCallback &progress)
{
    // One processor per call; its state, the header mapping included, lasts for one file.
    TProcessor processor(sink, profile, options, messages, progress);
    return processor.Run(input);
}

std::string_view ArticleListColumnHelp()
{
    // Help text for users; it has to agree with ColumnNames, ResultNames and the rules in
    // CalculateRow.
    return R"(Spalten der Eingabe (Kopfzeile; Reihenfolge beliebig, Groß-/Kleinschreibung und Leerzeichen
am Rand zählen nicht). Pflicht sind "Kategorie" und ein Preis; jede andere Spalte darf fehlen
und hat dann den Anfangswert des Fensters (in Klammern):
  Kategorie             Name wie in der Liste des Fensters oder ihr Code
  Format                Auktion oder Festpreis (Auktion)
  Startpreis, Sofort-Kaufen-Preis, Mindestpreis, Höchstgebot      Beträge (leer)
  Anzahl eingestellt    1 bis 9999 (1)
  Anzahl verkauft       0 bis 9999, höchstens die eingestellten (1)
  Galerie-Plus, Untertitel, Bieterliste, Zwei Kategorien          ja/nein (nein)
  Anzeige Standard      Anzeigensatz in Prozent, 1 bis 100; leer: nicht gebucht
  Versandart            Beschriftung im Fenster, z. B. "DHL Paket M", "Maxi" (Briefgröße),
                        "Freie Eingabe", "keine Versandkosten" (keine Versandkosten)
  PRIO, Nachnahme       ja/nein (nein); zählen, wo das Fenster sie anbietet
  Einkauf Versand       Betrag, nur mit "Freie Eingabe"
  Einkauf Artikel, Einkauf Verpackung, Einkauf Sonstiges,
  Käufer Versand, Käufer Sonstiges                                 Beträge (leer)
  Angebotsgebühr, Provision   ja/nein: ob die Gebühr mitzählt (ja)
  Basis                 Netto oder Brutto (Brutto)
ja/nein-Spalten nehmen ja/nein, 1/0 oder x/leer.

Angehängte Ergebnisspalten, wie das Fenster sie zeigt (leer bleibt leer):
  Angebotsgebühr €; Provision €; Summe Gebühren €; Gebühren %; Käufer Artikel €;
  Käufer Summe €; Einkauf Versand €; Einkauf Summe €; Gewinn €; Gewinn pro Artikel €; Gewinn %
)";
}
