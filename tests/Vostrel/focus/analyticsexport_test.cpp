#include "Vostrel/focus/analyticsexport.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using Platform::Date;

namespace {

Date utc(int year, int month, int day, int hour, int minute)
{
    return Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

class AnalyticsExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work.setAutoSaveEnabled(false);
        work.setTitle(QStringLiteral("Work"));
        looseTask.setAutoSaveEnabled(false);
    }

    // A segment from `start` lasting `seconds` (running when none), on `item`.
    FocusSegment *segment(const Date &start, std::optional<double> seconds, std::optional<FocusItem> item)
    {
        auto made = std::make_unique<FocusSegment>(start, QStringLiteral("s%1").arg(segments.size()));
        if (seconds)
            made->setCompletedAt(start.addingSeconds(*seconds));
        made->setFocusedItem(item);
        segments.push_back(std::move(made));
        return segments.back().get();
    }

    QList<FocusSegment *> all() const
    {
        QList<FocusSegment *> list;
        for (const auto &s : segments)
            list.append(s.get());
        return list;
    }

    List work;
    Task looseTask; // no list
    std::vector<std::unique_ptr<FocusSegment>> segments;
};

TEST_F(AnalyticsExportTest, CsvOfAMonthListsCategoriesThenSessionsInStartOrder)
{
    // Handed newest first, as the analytics page keeps them.
    segment(utc(2026, 12, 16, 13, 10), 1200, FocusItem::task(&looseTask));
    segment(utc(2026, 12, 15, 8, 0), 5400, FocusItem::list(&work));
    const QByteArray csv = AnalyticsExport::csvData(all(), Frequency::monthly, utc(2026, 12, 15, 12, 0));
    EXPECT_EQ(csv, QByteArray("Period,December 2026\n"
                              "Total,1h50m,6600\n"
                              "\n"
                              "Category,Focus Time,Seconds\n"
                              "Work,1h30m,5400\n"
                              "Inbox,20m,1200\n"
                              "\n"
                              "Session Start,Category,Duration,Seconds\n"
                              "2026-12-15T08:00:00Z,Work,1h30m,5400\n"
                              "2026-12-16T13:10:00Z,Inbox,20m,1200"));
}

TEST_F(AnalyticsExportTest, EmptyPeriodHasNoSessionsSectionAndDailyLabelsAreQuoted)
{
    const QByteArray csv = AnalyticsExport::csvData({}, Frequency::daily, utc(2026, 12, 15, 12, 0));
    EXPECT_EQ(csv, QByteArray("Period,\"Dec 15, 2026\"\nTotal,0m,0\n\nCategory,Focus Time,Seconds"));
    EXPECT_EQ(AnalyticsExport::fileStem(Frequency::yearly, utc(2026, 6, 1, 12, 0)) + AnalyticsExport::fileExtension(AnalyticsExport::Format::csv),
              u"Vostrel Focus - 2026.csv");
    const QString week = AnalyticsExport::periodLabel(Frequency::weekly, utc(2026, 12, 16, 12, 0));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Dec (\\d+) \u2013 Dec (\\d+), 2026$")).match(week);
    ASSERT_TRUE(match.hasMatch()) << week.toStdString();
    EXPECT_EQ(match.captured(2).toInt() - match.captured(1).toInt(), 6);
}

TEST_F(AnalyticsExportTest, FieldsAreQuotedOnlyForCommasQuotesAndLineFeeds)
{
    const struct
    {
        const char *text;
        const char *written;
    } cases[] = {
        {"Plain", "Plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "carriage\rreturn"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnalyticsExport::csvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.written)) << c.text;
}

TEST_F(AnalyticsExportTest, BreakdownCountsRunningAndShortSegmentsAndKeepsListsApart)
{
    List twin;
    twin.setAutoSaveEnabled(false);
    twin.setTitle(QStringLiteral("Work"));
    List untitled;
    untitled.setAutoSaveEnabled(false);
    Task onWork;
    onWork.setAutoSaveEnabled(false);
    onWork.setList(&work);
    const Date start = utc(2026, 12, 15, 9, 0);
    const Date now = start.addingSeconds(4000);
    segment(start, std::nullopt, FocusItem::task(&onWork)); // running: 4000 s up to now
    segment(start.addingSeconds(10), 0.4, FocusItem::list(&twin)); // under a second on its own list
    segment(start.addingSeconds(20), -30, std::nullopt);          // ends before it starts
    segment(start.addingSeconds(30), 0.2, FocusItem::task(&looseTask));
    segment(start.addingSeconds(40), 60, FocusItem::list(&untitled));

    const QList<AnalyticsExport::BreakdownItem> items = AnalyticsExport::breakdownItems(all(), now);
    QStringList lines;
    for (const auto &item : items)
        lines << AnalyticsExport::categoryName(item) + u'=' + QString::number(item.timeInSeconds);
    // Equal titles stay two categories; zero-second Inbox and Unassigned time makes no line.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Work=4000"), QStringLiteral("New List=60"), QStringLiteral("Work=0")}));

    // Lists of equal time come by name, then id, whichever segment came first.
    List zulu(List::Init{.id = QStringLiteral("b-id"), .title = QStringLiteral("Zulu")});
    List alphaLate(List::Init{.id = QStringLiteral("z-id"), .title = QStringLiteral("Alpha")});
    List alphaEarly(List::Init{.id = QStringLiteral("a-id"), .title = QStringLiteral("Alpha")});
    QList<FocusSegment *> ties;
    std::vector<std::unique_ptr<FocusSegment>> tied;
    for (List *list : {&zulu, &alphaLate, &alphaEarly}) {
        list->setAutoSaveEnabled(false);
        tied.push_back(std::make_unique<FocusSegment>(start));
        tied.back()->setCompletedAt(start.addingSeconds(300));
        tied.back()->setFocusedItem(FocusItem::list(list));
        ties.append(tied.back().get());
    }
    QStringList order;
    for (const auto &item : AnalyticsExport::breakdownItems(ties, now))
        order << item.id;
    EXPECT_EQ(order, (QStringList{QStringLiteral("a-id"), QStringLiteral("z-id"), QStringLiteral("b-id")}));

    const QList<AnalyticsExport::SegmentRow> rows = AnalyticsExport::segmentRows(all(), now);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(2).category, u"Unassigned");
    EXPECT_EQ(rows.at(2).seconds, 0);
    EXPECT_EQ(rows.at(3).category, u"Inbox");
}

TEST_F(AnalyticsExportTest, PagesTakeWhatFitsAndNeverLoseARow)
{
    const struct
    {
        qsizetype rows;
        double firstTop, nextTop, rowHeight;
        QList<qsizetype> pages;
    } cases[] = {
        {0, 300, 60, 25, {0}},
        {5, 300, 60, 25, {5}},
        {30, 309, 59, 25, {12, 18}},
        {50, 309, 59, 25, {12, 22, 16}},
        {3, 700, 700, 25, {1, 1, 1}}, // a top block taller than the page still gives a row a page
        {4, 300, 60, 0, {4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnalyticsExport::pageRowCounts(c.rows, c.firstTop, c.nextTop, c.rowHeight, 609), c.pages) << c.rows;
}

TEST_F(AnalyticsExportTest, PdfIsADocumentWithAPageForEachRunOfRows)
{
    const auto pageCount = [](const QByteArray &pdf) {
        return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
            + pdf.count("/Type /Page/") + pdf.count("/Type /Page>");
    };
    const std::optional<QByteArray> empty = AnalyticsExport::pdfData({}, Frequency::daily, utc(2026, 12, 15, 12, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->startsWith("%PDF-"));
    EXPECT_EQ(pageCount(*empty), 1);

    for (int k = 0; k < 120; ++k)
        segment(utc(2026, 12, 15, 0, 0).addingSeconds(k * 600), 300, FocusItem::list(&work));
    const std::optional<QByteArray> long_ = AnalyticsExport::pdfData(all(), Frequency::daily, utc(2026, 12, 15, 12, 0));
    ASSERT_TRUE(long_);
    EXPECT_TRUE(long_->startsWith("%PDF-"));
    EXPECT_GE(pageCount(*long_), 3);
    // Kept for a person to look at, beside the grabbed pictures of the views.
    QFile look(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()) + u"/focus-report.pdf");
    if (look.open(QIODevice::WriteOnly))
        look.write(*long_);
    EXPECT_LE(pageCount(*long_), 10);
}

TEST_F(AnalyticsExportTest, SaveWritesTheChosenFileAndReportsWhatFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("report.csv"));
    QString suggested;
    const auto chooseTarget = [&](const QString &name, AnalyticsExport::Format) -> std::optional<QString> {
        suggested = name;
        return target;
    };
    const auto saved = AnalyticsExport::save("a,b\n1,2", QStringLiteral("Vostrel Focus - 2026.csv"),
                                             AnalyticsExport::Format::csv, chooseTarget);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->value_or(QString()), target);
    EXPECT_EQ(suggested, u"Vostrel Focus - 2026.csv");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a,b\n1,2"));
    file.close();

    const auto cancelled = AnalyticsExport::save("x", QStringLiteral("n.csv"), AnalyticsExport::Format::csv,
                                                 [](const QString &, AnalyticsExport::Format) { return std::optional<QString>(); });
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(cancelled->has_value());

    const QString missing = folder.filePath(QStringLiteral("gone/report.csv"));
    const auto failed = AnalyticsExport::save("x", QStringLiteral("n.csv"), AnalyticsExport::Format::csv,
                                              [&](const QString &, AnalyticsExport::Format) { return std::optional(missing); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().code, AnalyticsExportError::Code::writeFailed);
    EXPECT_TRUE(failed.error().message.contains(u"report.csv"));
    EXPECT_FALSE(QFile::exists(missing));
    // The earlier file is untouched by the failed one.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a,b\n1,2"));
}

TEST_F(AnalyticsExportTest, ManagerSavesTheSelectedPeriodUnderItsLabel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AnalyticsManager analytics;
    analytics.setSelectedFrequency(Frequency::yearly);
    analytics.setSelectedDate(utc(2026, 6, 15, 12, 0));
    QStringList names;
    analytics.setSaveLocationChooser([&](const QString &name, AnalyticsExport::Format) -> std::optional<QString> {
        names << name;
        return folder.filePath(name);
    });
    const auto csv = analytics.exportFocusReport(AnalyticsExport::Format::csv);
    ASSERT_TRUE(csv.has_value());
    const auto pdf = analytics.exportFocusReport(AnalyticsExport::Format::pdf);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Vostrel Focus - 2026.csv"), QStringLiteral("Vostrel Focus - 2026.pdf")}));
    QFile written(folder.filePath(names.at(0)));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("Period,2026\nTotal,0m,0\n"));
    QFile pdfFile(folder.filePath(names.at(1)));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
}

} // namespace
