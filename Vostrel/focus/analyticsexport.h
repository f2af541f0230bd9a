#pragma once

#include "Vostrel/focus/breakdownsectionitem.h"
#include "Vostrel/values/frequency.h"
#include "platform/date.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <expected>
#include <functional>
#include <optional>

namespace Vostrel {

class FocusSegment;
class List;

// Why an export did not end in a saved file.
struct AnalyticsExportError
{
    enum class Code {
        pdfFailed,   // the PDF document could not be made
        writeFailed, // the chosen file could not be written (message says why)
    };
    Code code;
    QString message;
};

// The focus report of an analytics period as a CSV file or a PDF document, and saving it where
// the user chooses. Stateless: everything is built from the segments given, and the current
// time for segments that still run.
namespace AnalyticsExport {

enum class Format { pdf, csv };

// The time of one category: a list (by id), Inbox or Unassigned.
using BreakdownItem = BreakdownSectionItem;

// One exported segment.
struct SegmentRow
{
    QString id;
    Platform::Date date; // the segment's start
    QString category;
    QColor color;
    qint64 seconds = 0;
};

// "Dec 15, 2026", "Dec 14 – Dec 20, 2026", "December 2026", "2026".
QString periodLabel(Frequency frequency, const Platform::Date &date);
// Focus time per category, largest first (lists before Inbox before Unassigned on a tie).
QList<BreakdownItem> breakdownItems(const QList<FocusSegment *> &segments, const Platform::Date &now);
// One row per segment, earliest start first.
QList<SegmentRow> segmentRows(const QList<FocusSegment *> &segments, const Platform::Date &now);
// A field quoted when it holds a comma, a double quote or a line feed.
QString csvField(const QString &text);
QString categoryName(const BreakdownItem &item);
// The CSV document, UTF-8, lines joined by line feeds.
QByteArray csvData(const QList<FocusSegment *> &segments, Frequency frequency, const Platform::Date &date,
                   const Platform::Date &now = Platform::Date::now());
// The paginated PDF report; none when no document could be made.
std::optional<QByteArray> pdfData(const QList<FocusSegment *> &segments, Frequency frequency,
                                  const Platform::Date &date, const Platform::Date &now = Platform::Date::now());
// How many rows each page holds for rows of `rowHeight` points: always at least one page.
QList<qsizetype> pageRowCounts(qsizetype rowCount, double firstTop, double nextTop, double rowHeight,
                               double contentHeight);

QString fileExtension(Format format); // ".pdf", ".csv"
// "Vostrel Focus - " and the period label.
QString fileStem(Frequency frequency, const Platform::Date &date);

// Asks where to save a file suggested as `fileName`; none when the user cancels.
using SaveLocationChooser = std::function<std::optional<QString>(const QString &fileName, Format format)>;
// The desktop's modal save dialog, limited to the format's files.
SaveLocationChooser fileDialogChooser();
// Asks for a place and writes the data there in one atomic write. The path written, or none
// when the user cancelled.
std::expected<std::optional<QString>, AnalyticsExportError>
save(const QByteArray &data, const QString &fileName, Format format, const SaveLocationChooser &chooser);

} // namespace AnalyticsExport

} // namespace Vostrel
