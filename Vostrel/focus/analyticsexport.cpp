#include "Vostrel/focus/analyticsexport.h"

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/datetexts.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <cmath>

namespace Vostrel::AnalyticsExport {

namespace {

const QColor systemBlue(0x00, 0x7a, 0xff);
const QColor systemGray(0x8e, 0x8e, 0x93);
const QColor secondaryText(0x3c, 0x3c, 0x43, 0x99);

QColor divider(double opacity)
{
    return QColor(0, 0, 0, int(0x33 * opacity));
}

// The category a segment's time goes to: the list of its focused list or task, else Inbox for
// a task without a loaded list, else Unassigned.
struct Category
{
    BreakdownItem::Type type;
    List *list = nullptr;
};

Category categoryOf(const FocusSegment &segment)
{
    const std::optional<FocusItem> item = segment.focusedItem();
    if (!item)
        return {BreakdownItem::Type::unassigned};
    if (List *list = item->listPayload())
        return {BreakdownItem::Type::list, list};
    if (Task *task = item->taskPayload()) {
        if (List *list = task->list())
            return {BreakdownItem::Type::list, list};
        return {BreakdownItem::Type::inbox};
    }
    return {BreakdownItem::Type::unassigned};
}

QString listName(const List &list)
{
    return list.title().isEmpty() ? QStringLiteral("New List") : list.title();
}

QColor categoryColor(const Category &category)
{
    switch (category.type) {
    case BreakdownItem::Type::list:
        return color(category.list->color(), ColorScheme::light);
    case BreakdownItem::Type::inbox:
        return systemBlue;
    case BreakdownItem::Type::unassigned:
        break;
    }
    return systemGray;
}

} // namespace

QString periodLabel(Frequency frequency, const Platform::Date &date)
{
    const QLocale locale;
    const QDate day = date.toLocalDateTime().date();
    switch (frequency) {
    case Frequency::daily:
        return locale.toString(day, QStringLiteral("MMM d, yyyy"));
    case Frequency::weekly: {
        const PeriodBounds bounds = periodBounds(frequency, date);
        return locale.toString(bounds.start.toLocalDateTime().date(), QStringLiteral("MMM d")) + u" \u2013 "
            + locale.toString(bounds.end.toLocalDateTime().date(), QStringLiteral("MMM d, yyyy"));
    }
    case Frequency::monthly:
        return locale.toString(day, QStringLiteral("MMMM yyyy"));
    case Frequency::yearly:
        return locale.toString(day, QStringLiteral("yyyy"));
    }
    return {};
}

QList<BreakdownItem> breakdownItems(const QList<FocusSegment *> &segments, const Platform::Date &now)
{
    QList<BreakdownItem> items;
    QHash<QString, qsizetype> listIndex;
    qint64 inbox = 0;
    qint64 unassigned = 0;
    for (const FocusSegment *segment : segments) {
        if (!segment)
            continue;
        const qint64 seconds = segment->durationInSeconds(now);
        const Category category = categoryOf(*segment);
        switch (category.type) {
        case BreakdownItem::Type::list: {
            const QString id = category.list->id();
            auto found = listIndex.constFind(id);
            if (found == listIndex.constEnd()) {
                found = listIndex.insert(id, items.size());
                items.append({id, BreakdownItem::Type::list, category.list, 0});
            }
            items[*found].timeInSeconds += seconds;
            break;
        }
        case BreakdownItem::Type::inbox:
            inbox += seconds;
            break;
        case BreakdownItem::Type::unassigned:
            unassigned += seconds;
            break;
        }
    }
    // Lists of equal time come by name, then id, the same order on every export.
    std::sort(items.begin(), items.end(), [](const BreakdownItem &a, const BreakdownItem &b) {
        const int byName = categoryName(a).compare(categoryName(b));
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    if (inbox > 0)
        items.append({QStringLiteral("inbox"), BreakdownItem::Type::inbox, nullptr, inbox});
    if (unassigned > 0)
        items.append({QStringLiteral("unassigned"), BreakdownItem::Type::unassigned, nullptr, unassigned});
    std::stable_sort(items.begin(), items.end(),
                     [](const BreakdownItem &a, const BreakdownItem &b) { return a.timeInSeconds > b.timeInSeconds; });
    return items;
}

QString categoryName(const BreakdownItem &item)
{
    switch (item.type) {
    case BreakdownItem::Type::list:
        return item.list ? listName(*item.list) : QStringLiteral("New List");
    case BreakdownItem::Type::inbox:
        return QStringLiteral("Inbox");
    case BreakdownItem::Type::unassigned:
        break;
    }
    return QStringLiteral("Unassigned");
}

QList<SegmentRow> segmentRows(const QList<FocusSegment *> &segments, const Platform::Date &now)
{
    QList<FocusSegment *> sorted;
    for (FocusSegment *segment : segments) {
        if (segment)
            sorted.append(segment);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FocusSegment *a, const FocusSegment *b) { return a->createdAt() < b->createdAt(); });
    QList<SegmentRow> rows;
    rows.reserve(sorted.size());
    for (const FocusSegment *segment : sorted) {
        const Category category = categoryOf(*segment);
        QString name;
        switch (category.type) {
        case BreakdownItem::Type::list:
            name = listName(*category.list);
            break;
        case BreakdownItem::Type::inbox:
            name = QStringLiteral("Inbox");
            break;
        case BreakdownItem::Type::unassigned:
            name = QStringLiteral("Unassigned");
            break;
        }
        rows.append({segment->id(), segment->createdAt(), name, categoryColor(category), segment->durationInSeconds(now)});
    }
    return rows;
}

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray csvData(const QList<FocusSegment *> &segments, Frequency frequency, const Platform::Date &date,
                   const Platform::Date &now)
{
    const QList<BreakdownItem> items = breakdownItems(segments, now);
    qint64 total = 0;
    for (const BreakdownItem &item : items)
        total += item.timeInSeconds;
    QStringList lines;
    lines << u"Period," + csvField(periodLabel(frequency, date));
    lines << u"Total," + csvField(formatDurationCompact(total)) + u',' + QString::number(total);
    lines << QString();
    lines << QStringLiteral("Category,Focus Time,Seconds");
    for (const BreakdownItem &item : items) {
        lines << csvField(categoryName(item)) + u',' + csvField(formatDurationCompact(item.timeInSeconds)) + u','
                + QString::number(item.timeInSeconds);
    }
    const QList<SegmentRow> rows = segmentRows(segments, now);
    if (!rows.isEmpty()) {
        lines << QString();
        lines << QStringLiteral("Session Start,Category,Duration,Seconds");
        for (const SegmentRow &row : rows) {
            lines << row.date.toQDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")) + u','
                    + csvField(row.category) + u',' + csvField(formatDurationCompact(row.seconds)) + u','
                    + QString::number(row.seconds);
        }
    }
    return lines.join(u'\n').toUtf8();
}

QList<qsizetype> pageRowCounts(qsizetype rowCount, double firstTop, double nextTop, double rowHeight,
                               double contentHeight)
{
    if (rowCount <= 0)
        return {0};
    if (!(rowHeight > 0))
        return {rowCount};
    const auto fit = [&](double top) {
        const double count = std::floor((contentHeight - top) / rowHeight);
        return count >= 1 && std::isfinite(count) ? qsizetype(std::min<double>(count, double(rowCount))) : qsizetype(1);
    };
    const qsizetype first = fit(firstTop);
    const qsizetype next = fit(nextTop);
    QList<qsizetype> pages{std::min(first, rowCount)};
    for (qsizetype left = rowCount - pages.first(); left > 0; left -= pages.last())
        pages.append(std::min(next, left));
    return pages;
}

namespace {

constexpr double pageWidth = 520;
constexpr double pageHeight = 673;
constexpr double margin = 32;
constexpr double contentWidth = pageWidth - 2 * margin;
constexpr double contentHeight = pageHeight - 2 * margin;

QFont reportFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(size));
    font.setWeight(weight);
    return font;
}

// Draws the report's pages; measurements come from the same fonts on the PDF device.
class ReportPainter
{
public:
    ReportPainter(QPainter &painter, qsizetype legendCount) : m_painter(painter), m_legendCount(int(legendCount)) {}

    double lineHeight(const QFont &font) const { return QFontMetricsF(font, m_painter.device()).height(); }
    double rowHeight() const { return 7 + lineHeight(m_caption) + 7 + 1; }
    double columnHeaderHeight() const { return 8 + lineHeight(m_captionMedium) + 8 + 1; }
    double sessionsGroupHeight() const { return lineHeight(m_headline) + 10 + columnHeaderHeight(); }
    double topHeight(bool continued, bool hasItems, bool hasSessions) const
    {
        if (continued)
            return sessionsGroupHeight();
        double height = lineHeight(m_title) + 4 + lineHeight(m_callout) + 24;
        if (!hasItems)
            return height + lineHeight(m_callout);
        height += std::max(150.0, legendHeight());
        if (hasSessions)
            height += 24 + sessionsGroupHeight();
        return height;
    }

    void drawPage(const QString &label, qint64 total, const QList<BreakdownItem> &items, const QList<SegmentRow> &rows,
                  bool continued)
    {
        m_painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);
        double y = margin;
        const bool hasSessions = !rows.isEmpty() || continued;
        if (continued) {
            y = drawSessionsGroup(y, QStringLiteral("Sessions (continued)"));
        } else {
            y = drawText(y, m_title, Qt::black, QStringLiteral("Focus Report"));
            y = drawText(y + 4, m_callout, secondaryText, label) + 24;
            if (items.isEmpty()) {
                drawText(y, m_callout, secondaryText, QStringLiteral("No focus time recorded for this period."));
            } else {
                y = drawSummary(y, total, items);
                if (hasSessions)
                    y = drawSessionsGroup(y + 24, QStringLiteral("Sessions"));
            }
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            y = drawRow(y, rows.at(i));
            if (i + 1 < rows.size()) {
                m_painter.fillRect(QRectF(margin, y, contentWidth, 1), divider(0.4));
                y += 1;
            }
        }
    }

private:
    double legendHeight() const { return m_legendCount * lineHeight(m_callout) + std::max(0, m_legendCount - 1) * 12; }

    double drawText(double y, const QFont &font, const QColor &color, const QString &text, double x = margin,
                    double width = contentWidth, Qt::Alignment alignment = Qt::AlignLeft)
    {
        m_painter.setFont(font);
        m_painter.setPen(color);
        const double height = lineHeight(font);
        const QString shown = QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, width);
        m_painter.drawText(QRectF(x, y, width, height), int(alignment | Qt::AlignVCenter), shown);
        return y + height;
    }

    double drawSummary(double y, qint64 total, const QList<BreakdownItem> &items)
    {
        const QRectF chart(margin, y, 150, 150);
        double angle = 90 * 16;
        m_painter.setRenderHint(QPainter::Antialiasing);
        for (const BreakdownItem &item : items) {
            const double span = total > 0 ? -360.0 * 16 * double(item.timeInSeconds) / double(total) : 0;
            m_painter.setPen(QPen(Qt::white, 1.5));
            m_painter.setBrush(itemColor(item));
            m_painter.drawPie(chart, int(angle), int(span));
            angle += span;
        }
        const double inner = 150 * 0.68;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::white);
        m_painter.drawEllipse(chart.center(), inner / 2, inner / 2);
        const double centre = chart.center().y() - (lineHeight(m_headline) + 2 + lineHeight(m_caption2)) / 2;
        const double below = drawText(centre, m_headline, Qt::black, formatDurationCompact(total), chart.left(), 150,
                                      Qt::AlignHCenter);
        drawText(below + 2, m_caption2, secondaryText, QStringLiteral("Total"), chart.left(), 150, Qt::AlignHCenter);

        const double left = chart.right() + 28;
        const double width = margin + contentWidth - left;
        double line = y;
        for (const BreakdownItem &item : items) {
            const double height = lineHeight(m_callout);
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(itemColor(item));
            m_painter.drawEllipse(QPointF(left + 4.5, line + height / 2), 4.5, 4.5);
            const QString duration = formatDurationCompact(item.timeInSeconds);
            const double durationWidth = QFontMetricsF(m_callout, m_painter.device()).horizontalAdvance(duration);
            drawText(line, m_callout, Qt::black, categoryName(item), left + 19, width - 19 - 24 - durationWidth);
            drawText(line, m_callout, secondaryText, duration, left, width, Qt::AlignRight);
            line += height + 12;
        }
        return y + std::max(150.0, legendHeight());
    }

    double drawSessionsGroup(double y, const QString &title)
    {
        y = drawText(y, m_headline, Qt::black, title) + 10 + 8;
        double x = margin;
        const double itemWidth = contentWidth - 80 - 130 - 60 - 3 * 16;
        drawText(y, m_captionMedium, secondaryText, QStringLiteral("Date"), x, 80);
        drawText(y, m_captionMedium, secondaryText, QStringLiteral("Time Range"), x += 96, 130);
        drawText(y, m_captionMedium, secondaryText, QStringLiteral("Focused Item"), x += 146, itemWidth);
        y = drawText(y, m_captionMedium, secondaryText, QStringLiteral("Duration"), x + itemWidth + 16, 60,
                     Qt::AlignRight) + 8;
        m_painter.fillRect(QRectF(margin, y, contentWidth, 1), divider(1));
        return y + 1;
    }

    double drawRow(double y, const SegmentRow &row)
    {
        const QLocale locale;
        const QDateTime start = row.date.toLocalDateTime();
        const QDateTime end = row.date.addingSeconds(double(row.seconds)).toLocalDateTime();
        const QString range = locale.toString(start.time(), QLocale::ShortFormat) + u" \u2013 "
            + locale.toString(end.time(), QLocale::ShortFormat);
        y += 7;
        double x = margin;
        const double itemWidth = contentWidth - 80 - 130 - 60 - 3 * 16;
        drawText(y, m_caption, secondaryText, locale.toString(start.date(), QStringLiteral("MMM d")), x, 80);
        drawText(y, m_caption, secondaryText, range, x += 96, 130);
        x += 146;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(row.color);
        m_painter.drawEllipse(QPointF(x + 3.5, y + lineHeight(m_caption) / 2), 3.5, 3.5);
        drawText(y, m_caption, Qt::black, row.category, x + 15, itemWidth - 15);
        y = drawText(y, m_caption, secondaryText, formatDurationCompact(row.seconds), x + itemWidth + 16, 60,
                     Qt::AlignRight);
        return y + 7;
    }

    static QColor itemColor(const BreakdownItem &item)
    {
        switch (item.type) {
        case BreakdownItem::Type::list:
            return item.list ? color(item.list->color(), ColorScheme::light) : systemGray;
        case BreakdownItem::Type::inbox:
            return systemBlue;
        case BreakdownItem::Type::unassigned:
            break;
        }
        QColor faint = secondaryText;
        faint.setAlphaF(faint.alphaF() * 0.2);
        return faint;
    }

    QPainter &m_painter;
    int m_legendCount = 0;
    QFont m_title = reportFont(17, QFont::Bold);
    QFont m_headline = reportFont(13, QFont::DemiBold);
    QFont m_callout = reportFont(12);
    QFont m_caption = reportFont(10);
    QFont m_captionMedium = reportFont(10, QFont::Medium);
    QFont m_caption2 = reportFont(10);
};

} // namespace

std::optional<QByteArray> pdfData(const QList<FocusSegment *> &segments, Frequency frequency,
                                  const Platform::Date &date, const Platform::Date &now)
{
    const QList<BreakdownItem> items = breakdownItems(segments, now);
    qint64 total = 0;
    for (const BreakdownItem &item : items)
        total += item.timeInSeconds;
    const QList<SegmentRow> rows = segmentRows(segments, now);
    const QString label = periodLabel(frequency, date);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // one device pixel per point
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QString());
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    ReportPainter report(painter, items.size());
    const QList<qsizetype> counts = pageRowCounts(rows.size(), report.topHeight(false, !items.isEmpty(), true),
                                                  report.topHeight(true, true, true), report.rowHeight(), contentHeight);
    qsizetype first = 0;
    for (qsizetype page = 0; page < counts.size(); ++page) {
        if (page > 0 && !writer.newPage()) {
            painter.end();
            return std::nullopt;
        }
        report.drawPage(label, total, items, rows.mid(first, counts.at(page)), page > 0);
        first += counts.at(page);
    }
    if (!painter.end())
        return std::nullopt;
    return bytes;
}

QString fileExtension(Format format)
{
    return format == Format::pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv");
}

QString fileStem(Frequency frequency, const Platform::Date &date)
{
    return QStringLiteral("Vostrel Focus - ") + periodLabel(frequency, date);
}

SaveLocationChooser fileDialogChooser()
{
    return [](const QString &fileName, Format format) -> std::optional<QString> {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        const QString filter = format == Format::pdf ? QObject::tr("PDF document (*.pdf)")
                                                     : QObject::tr("Comma-separated values (*.csv)");
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QDir(folder).filePath(fileName), filter);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    };
}

std::expected<std::optional<QString>, AnalyticsExportError>
save(const QByteArray &data, const QString &fileName, Format format, const SaveLocationChooser &chooser)
{
    const std::optional<QString> path = chooser ? chooser(fileName, format) : std::nullopt;
    if (!path || path->isEmpty())
        return std::optional<QString>();
    QSaveFile file(*path);
    const auto failed = [&file, &path] {
        return std::unexpected(AnalyticsExportError{
            AnalyticsExportError::Code::writeFailed,
            QObject::tr("Vostrel could not save %1: %2").arg(QDir::toNativeSeparators(*path), file.errorString())});
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return failed();
    }
    if (!file.commit())
        return failed();
    return path;
}

} // namespace Vostrel::AnalyticsExport
