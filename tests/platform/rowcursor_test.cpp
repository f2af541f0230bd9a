#include "platform/database.h"
#include "platform/rowcursor.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Platform::Date;
using Platform::RowCursor;
using Platform::RowError;

namespace {

// Describes a reader's outcome as one comparable text.
QString shown(const QVariant &value)
{
    return value.toString();
}
QString shown(const Date &date)
{
    return date.iso8601String();
}
template<typename T>
QString shown(const std::optional<T> &value)
{
    return value ? shown(*value) : QStringLiteral("none");
}
template<typename T>
QString outcome(const std::expected<T, RowError> &result)
{
    if (!result)
        return QStringLiteral("error[%1]: %2").arg(result.error().column, result.error().message);
    return QStringLiteral("ok: ") + shown(QVariant::fromValue(*result));
}
template<typename T>
QString outcome(const std::expected<std::optional<T>, RowError> &result)
{
    if (!result)
        return QStringLiteral("error[%1]: %2").arg(result.error().column, result.error().message);
    if (!*result)
        return QStringLiteral("ok: none");
    return QStringLiteral("ok: ") + shown(QVariant::fromValue(**result));
}
QString outcome(const std::expected<Date, RowError> &result)
{
    return result ? QStringLiteral("ok: ") + result->iso8601String()
                  : QStringLiteral("error[%1]: %2").arg(result.error().column, result.error().message);
}
QString outcome(const std::expected<std::optional<Date>, RowError> &result)
{
    if (!result)
        return QStringLiteral("error[%1]: %2").arg(result.error().column, result.error().message);
    return QStringLiteral("ok: ") + shown(*result);
}

RowCursor sampleRow()
{
    return RowCursor({QStringLiteral("text"), QStringLiteral("number"), QStringLiteral("integer"),
                      QStringLiteral("real"), QStringLiteral("whole"), QStringLiteral("null"),
                      QStringLiteral("yes"), QStringLiteral("word"), QStringLiteral("blob"),
                      QStringLiteral("stamp"), QStringLiteral("plainStamp"), QStringLiteral("empty"),
                      QStringLiteral("badStamp")},
                     {QStringLiteral("hello"), QStringLiteral("12"), qint64(5), 2.5, 3.0, QVariant(),
                      QStringLiteral("true"), QStringLiteral("abc"), QByteArray("bytes"),
                      QStringLiteral("2026-01-31T09:05:00.250Z"), QStringLiteral("2026-01-31T09:05:00Z"),
                      QString(), QStringLiteral("31.1.2026")});
}

// A small codable value with dates inside, as records keep in JSON columns.
struct Stamp
{
    QString name;
    Date at;
    std::optional<Date> until;

    QJsonValue toJson(const Platform::JsonCoder &coder) const
    {
        QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("at"), coder.encodeDate(at)}};
        if (until)
            object.insert(QStringLiteral("until"), coder.encodeDate(*until));
        return object;
    }
    static std::expected<Stamp, Platform::JsonError> fromJson(const QJsonValue &value,
                                                             const Platform::JsonCoder &coder)
    {
        if (!value.isObject())
            return std::unexpected(Platform::JsonError{QStringLiteral("Expected an object.")});
        const QJsonObject object = value.toObject();
        if (!object.value(QStringLiteral("name")).isString())
            return std::unexpected(Platform::JsonError{QStringLiteral("Missing \"name\".")});
        auto at = coder.decodeDate(object.value(QStringLiteral("at")));
        if (!at)
            return std::unexpected(at.error());
        Stamp stamp{object.value(QStringLiteral("name")).toString(), *at, std::nullopt};
        if (object.contains(QStringLiteral("until"))) {
            auto until = coder.decodeDate(object.value(QStringLiteral("until")));
            if (!until)
                return std::unexpected(until.error());
            stamp.until = *until;
        }
        return stamp;
    }
};

} // namespace

TEST(RowCursorTest, TypedReadersConvertOrFailClearly)
{
    const RowCursor row = sampleRow();
    const struct
    {
        const char *what;
        QString actual;
        QString expected;
    } cases[] = {
        {"string", outcome(row.getString(u"text")), QStringLiteral("ok: hello")},
        {"string of integer", outcome(row.getString(u"integer")), QStringLiteral("ok: 5")},
        {"string of blob", outcome(row.getString(u"blob")), QStringLiteral("ok: bytes")},
        {"string of null", outcome(row.getString(u"null")), QStringLiteral("error[null]: null in column \"null\"")},
        {"string missing", outcome(row.getString(u"absent")),
         QStringLiteral("error[absent]: missing column \"absent\"")},
        {"optional string of null", outcome(row.getStringOptional(u"null")), QStringLiteral("ok: none")},
        {"optional string missing", outcome(row.getStringOptional(u"absent")),
         QStringLiteral("error[absent]: missing column \"absent\"")},
        {"int64", outcome(row.getInt64(u"integer")), QStringLiteral("ok: 5")},
        {"int64 of numeric text", outcome(row.getInt64(u"number")), QStringLiteral("ok: 12")},
        {"int64 of whole real", outcome(row.getInt64(u"whole")), QStringLiteral("ok: 3")},
        {"int64 of fraction", outcome(row.getInt64(u"real")),
         QStringLiteral("error[real]: column \"real\" does not hold an integer")},
        {"int64 of word", outcome(row.getInt64(u"word")),
         QStringLiteral("error[word]: column \"word\" does not hold an integer")},
        {"optional int64 of null", outcome(row.getInt64Optional(u"null")), QStringLiteral("ok: none")},
        {"optional int64 of word", outcome(row.getInt64Optional(u"word")),
         QStringLiteral("error[word]: column \"word\" does not hold an integer")},
        {"double", outcome(row.getDouble(u"real")), QStringLiteral("ok: 2.5")},
        {"double of integer", outcome(row.getDouble(u"integer")), QStringLiteral("ok: 5")},
        {"double of word", outcome(row.getDouble(u"word")),
         QStringLiteral("error[word]: column \"word\" does not hold a number")},
        {"bool of integer", outcome(row.getBool(u"integer")), QStringLiteral("ok: true")},
        {"bool of text", outcome(row.getBool(u"yes")), QStringLiteral("ok: true")},
        {"bool of word", outcome(row.getBool(u"word")),
         QStringLiteral("error[word]: column \"word\" does not hold a boolean")},
        {"bool of null", outcome(row.getBool(u"null")), QStringLiteral("error[null]: null in column \"null\"")},
        {"optional bool of null", outcome(row.getBoolOptional(u"null")), QStringLiteral("ok: none")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(RowCursorTest, DateReadersAcceptBothFormsAndRefuseEverythingElse)
{
    const RowCursor row = sampleRow();
    const struct
    {
        const char *what;
        QString actual;
        QString expected;
    } cases[] = {
        {"with fraction", outcome(row.getDate(u"stamp")), QStringLiteral("ok: 2026-01-31T09:05:00.250Z")},
        {"without fraction", outcome(row.getDate(u"plainStamp")), QStringLiteral("ok: 2026-01-31T09:05:00.000Z")},
        {"optional with fraction", outcome(row.getDateOptional(u"stamp")),
         QStringLiteral("ok: 2026-01-31T09:05:00.250Z")},
        {"null", outcome(row.getDate(u"null")), QStringLiteral("error[null]: null in column \"null\"")},
        {"optional null", outcome(row.getDateOptional(u"null")), QStringLiteral("ok: none")},
        {"missing", outcome(row.getDateOptional(u"absent")),
         QStringLiteral("error[absent]: missing column \"absent\"")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // Present but not a date is an error, never "no date".
    for (const char16_t *column : {u"empty", u"badStamp", u"word"}) {
        auto date = row.getDateOptional(column);
        ASSERT_FALSE(date) << QString::fromUtf16(column).toStdString();
        EXPECT_EQ(date.error().column, QString::fromUtf16(column));
        EXPECT_FALSE(date.error().message.isEmpty());
    }
}

TEST(RowCursorTest, JsonReadersDecodeDatesInsideInBothForms)
{
    const RowCursor row({QStringLiteral("fraction"), QStringLiteral("plain"), QStringLiteral("null"),
                         QStringLiteral("malformed"), QStringLiteral("wrongShape"), QStringLiteral("badDate")},
                        {QStringLiteral("{\"at\":\"2026-03-01T10:00:00.500Z\",\"name\":\"a\","
                                        "\"until\":\"2026-03-02T10:00:00Z\"}"),
                         QStringLiteral("{\"at\":\"2026-03-01T10:00:00Z\",\"name\":\"b\",\"extra\":1}"), QVariant(),
                         QStringLiteral("{\"at\":"), QStringLiteral("[1,2]"),
                         QStringLiteral("{\"at\":735000000,\"name\":\"c\"}")});

    auto fraction = row.getJSON<Stamp>(u"fraction");
    ASSERT_TRUE(fraction) << fraction.error().message.toStdString();
    EXPECT_EQ(fraction->name, QStringLiteral("a"));
    EXPECT_EQ(fraction->at, *Date::parseISO8601(u"2026-03-01T10:00:00.500Z"));
    EXPECT_EQ(fraction->until, Date::parseISO8601(u"2026-03-02T10:00:00Z").value());

    auto plain = row.getJSONOptional<Stamp>(u"plain");
    ASSERT_TRUE(plain && *plain);
    EXPECT_EQ((*plain)->at, *Date::parseISO8601(u"2026-03-01T10:00:00Z"));
    EXPECT_EQ((*plain)->until, std::nullopt);

    auto absent = row.getJSONOptional<Stamp>(u"null");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());
    EXPECT_FALSE(row.getJSON<Stamp>(u"null"));

    // A row date is text: the pasteboard's seconds are not accepted here.
    for (const char16_t *column : {u"malformed", u"wrongShape", u"badDate", u"missing"}) {
        auto bad = row.getJSONOptional<Stamp>(column);
        ASSERT_FALSE(bad) << QString::fromUtf16(column).toStdString();
        EXPECT_EQ(bad.error().column, QString::fromUtf16(column));
    }
}

TEST(RowCursorTest, LiveStatementRowKeepsStorageTypesAndDetachedCopiesOutliveIt)
{
    auto database = Platform::Database::open(QStringLiteral(":memory:"));
    ASSERT_TRUE(database);
    QList<RowCursor> copies;
    ASSERT_TRUE((*database)->readSync([&](Platform::Transaction &t) {
        return t.query(QStringLiteral("SELECT 1 AS i, 1.5 AS r, 'x' AS t, x'0001' AS b, NULL AS n UNION ALL "
                                      "SELECT 2, 2.5, 'y', x'02', NULL"),
                       {}, [&](const RowCursor &row) { copies.append(row.detached()); });
    }));
    ASSERT_EQ(copies.size(), 2);
    const RowCursor &first = copies.first();
    EXPECT_EQ(first.columnNames(),
              (QStringList{QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("t"), QStringLiteral("b"),
                           QStringLiteral("n")}));
    EXPECT_EQ(first.value(u"i").typeId(), QMetaType::LongLong);
    EXPECT_EQ(first.value(u"r").typeId(), QMetaType::Double);
    EXPECT_EQ(first.value(u"t").typeId(), QMetaType::QString);
    EXPECT_EQ(first.value(u"b"), QVariant(QByteArray("\x00\x01", 2)));
    EXPECT_TRUE(first.hasColumn(u"n"));
    EXPECT_TRUE(first.value(u"n").isNull());
    EXPECT_EQ(copies.at(1).getInt64(u"i").value_or(-1), 2);
    EXPECT_EQ(copies.at(1).getString(u"t").value_or(QString()), QStringLiteral("y"));
}

namespace {

QString jsonOutcome(const std::expected<std::optional<QJsonValue>, RowError> &result)
{
    if (!result)
        return QStringLiteral("error[%1]: %2").arg(result.error().column, result.error().message);
    if (!*result)
        return QStringLiteral("ok: none");
    return QStringLiteral("ok: ") + QString::fromUtf8(QJsonDocument(QJsonArray{**result}).toJson(QJsonDocument::Compact));
}

} // namespace

// Rows copied off a statement read their texts where they lie; every reader must give what
// the same values give in a row held in memory, bad and odd texts included.
TEST(RowCursorTest, StatementRowsReadLikeTheSameValuesInMemory)
{
    const struct
    {
        const char *what;
        const char *sql;
    } values[] = {
        {"empty array", "'[]'"},
        {"spaced empty array", "' [ ] '"},
        {"array", "'[1,\"a\",{\"b\":null}]'"},
        {"object with date", "'{\"at\":\"2026-03-01T10:00:00Z\",\"name\":\"a\"}'"},
        {"cut object", "'{\"at\":'"},
        {"scalar text", "'\"text\"'"},
        {"accented", "'[\"\xC3\xA9t\xC3\xA9\"]'"},
        {"invalid UTF-8", "CAST(x'5B22FF225D' AS TEXT)"},
        {"empty text", "''"},
        {"date with fraction", "'2026-01-31T09:05:00.250Z'"},
        {"date with offset", "'2026-01-31T09:05:00+02:00'"},
        {"date without T", "'2026-01-31 09:05:00Z'"},
        {"date without zone", "'2026-01-31T09:05:00'"},
        {"local date", "'31.1.2026'"},
        {"date and accent", "'2026-01-31T09:05:00Z\xC3\xA9'"},
        {"date with long fraction", "'2026-01-31T09:05:00.123456789012345678901234567890123456789012345678901Z'"},
        {"integer", "1234"},
        {"real", "2.5"},
        {"null", "NULL"},
        {"blob", "x'5B5D'"},
    };
    QStringList columns;
    QStringList selected;
    for (int i = 0; i < int(std::size(values)); ++i) {
        columns.append(QStringLiteral("c%1").arg(i));
        selected.append(QStringLiteral("%1 AS c%2").arg(QString::fromUtf8(values[i].sql)).arg(i));
    }
    auto database = Platform::Database::open(QStringLiteral(":memory:"));
    ASSERT_TRUE(database);
    std::optional<RowCursor> live;
    ASSERT_TRUE((*database)->readSync([&](Platform::Transaction &t) {
        return t.query(QStringLiteral("SELECT ") + selected.join(u','), {},
                       [&](const RowCursor &row) { live = row.detached(); });
    }));
    ASSERT_TRUE(live);
    QVariantList held;
    for (const QString &column : std::as_const(columns))
        held.append(live->value(column));
    const RowCursor memory(columns, held);

    for (int i = 0; i < int(std::size(values)); ++i) {
        const QString column = columns.at(i);
        EXPECT_EQ(jsonOutcome(live->getJSONValueOptional(column)), jsonOutcome(memory.getJSONValueOptional(column)))
            << values[i].what;
        EXPECT_EQ(outcome(live->getDateOptional(column)), outcome(memory.getDateOptional(column))) << values[i].what;
        EXPECT_EQ(outcome(live->getStringOptional(column)), outcome(memory.getStringOptional(column)))
            << values[i].what;
    }
    // The shortcuts themselves give the right values, not only the same ones.
    EXPECT_EQ(jsonOutcome(live->getJSONValueOptional(u"c0")), QStringLiteral("ok: [[]]"));
    EXPECT_EQ(jsonOutcome(live->getJSONValueOptional(u"c6")), QString::fromUtf8("ok: [[\"\xC3\xA9t\xC3\xA9\"]]"));
    EXPECT_EQ(outcome(live->getDateOptional(u"c10")), QStringLiteral("ok: 2026-01-31T07:05:00.000Z"));
    EXPECT_FALSE(live->getDateOptional(u"c11"));
    EXPECT_FALSE(live->getJSONValueOptional(u"c4"));
}
