#include "platform/rowcursor.h"

#include <QtCore/QJsonArray>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Platform {

namespace {

RowError missingColumn(QStringView column)
{
    return {column.toString(), QStringLiteral("missing column \"%1\"").arg(column)};
}

RowError nullColumn(QStringView column)
{
    return {column.toString(), QStringLiteral("null in column \"%1\"").arg(column)};
}

RowError notConvertible(QStringView column, const char *kind)
{
    return {column.toString(), QStringLiteral("column \"%1\" does not hold %2").arg(column, QLatin1String(kind))};
}

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

std::optional<QString> asText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    if (isInteger(value))
        return QString::number(value.toLongLong());
    if (isReal(value))
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

std::optional<qint64> asInt64(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isInteger(value))
        return value.toLongLong();
    if (isReal(value)) {
        const double real = value.toDouble();
        // Only whole numbers inside the range convert; 2.5 is not an integer.
        if (std::isfinite(real) && std::trunc(real) == real && real >= -9.2233720368547758e18
            && real < 9.2233720368547758e18)
            return qint64(real);
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<double> asDouble(const QVariant &value)
{
    if (isReal(value) || isInteger(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<bool> asBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isInteger(value))
        return value.toLongLong() != 0;
    if (isReal(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

} // namespace

RowCursor::RowCursor(QStringList columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
    // A short value list reads as NULLs rather than out of range.
    while (m_values.size() < m_columns.size())
        m_values.append(QVariant());
}

namespace {

// The column names of the statement a thread read last. Every row of a query has the same
// names, so rows share one list instead of decoding the names again for each row.
const QStringList &statementColumnNames(sqlite3_stmt *statement, int count)
{
    thread_local QByteArrayList utf8Names;
    thread_local QStringList names;
    bool same = utf8Names.size() == count;
    for (int i = 0; same && i < count; ++i)
        same = utf8Names.at(i) == sqlite3_column_name(statement, i);
    if (!same) {
        utf8Names.clear();
        names.clear();
        for (int i = 0; i < count; ++i) {
            utf8Names.append(QByteArray(sqlite3_column_name(statement, i)));
            names.append(QString::fromUtf8(utf8Names.constLast()));
        }
    }
    return names;
}

} // namespace

namespace {

// One column of a row copied off a statement. Text and blob bytes follow the cells in the
// same block; `length` is -1 for a blob SQLite handed over without data.
struct PackedCell
{
    int type;
    int length;
    union {
        qint64 integer;
        double real;
        qint64 offset;
    };
};
static_assert(std::is_trivially_copyable_v<PackedCell>);

const PackedCell *packedCells(const QByteArray &packed)
{
    return reinterpret_cast<const PackedCell *>(packed.constData());
}

} // namespace

RowCursor::RowCursor(sqlite3_stmt *statement)
{
    if (!statement)
        return;
    m_columns = statementColumnNames(statement, sqlite3_column_count(statement));
    copyValues(statement);
}

RowCursor::RowCursor(sqlite3_stmt *statement, const QStringList &columns)
{
    if (!statement)
        return;
    const int count = sqlite3_column_count(statement);
    // A statement prepared again (its schema changed) may have other columns than before.
    m_columns = columns.size() == count ? columns : statementColumnNames(statement, count);
    copyValues(statement);
}

QStringList RowCursor::columnNamesOf(sqlite3_stmt *statement)
{
    QStringList names;
    const int count = statement ? sqlite3_column_count(statement) : 0;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    return names;
}

void RowCursor::copyValues(sqlite3_stmt *statement)
{
    const int count = int(m_columns.size());
    // A whole row is one allocation: at 100,000 rows a value per column (and a text for
    // most) cost more than the query itself. Values are made when read, on the reader's
    // thread.
    thread_local std::vector<PackedCell> cells;
    thread_local std::vector<const void *> sources;
    cells.resize(size_t(count));
    sources.assign(size_t(count), nullptr);
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        PackedCell &cell = cells[size_t(i)];
        cell.type = sqlite3_column_type(statement, i);
        cell.length = 0;
        cell.offset = 0;
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.integer = sqlite3_column_int64(statement, i);
            break;
        case SQLITE_FLOAT:
            cell.real = sqlite3_column_double(statement, i);
            break;
        case SQLITE_TEXT:
            sources[size_t(i)] = sqlite3_column_text(statement, i);
            cell.length = sqlite3_column_bytes(statement, i);
            break;
        case SQLITE_BLOB:
            sources[size_t(i)] = sqlite3_column_blob(statement, i);
            cell.length = sources[size_t(i)] ? sqlite3_column_bytes(statement, i) : -1;
            break;
        default:
            cell.type = SQLITE_NULL;
            break;
        }
        if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) {
            cell.offset = bytes;
            bytes += std::max(cell.length, 0);
        }
    }
    const qint64 header = qint64(sizeof(PackedCell)) * count;
    m_packed = QByteArray(header + bytes, Qt::Uninitialized);
    char *block = m_packed.data();
    for (int i = 0; i < count; ++i) {
        PackedCell &cell = cells[size_t(i)];
        if ((cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) && cell.length > 0)
            std::memcpy(block + header + cell.offset, sources[size_t(i)], size_t(cell.length));
        if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
            cell.offset += header;
    }
    if (count > 0)
        std::memcpy(block, cells.data(), size_t(header));
}

QVariant RowCursor::valueAt(qsizetype index) const
{
    if (m_packed.isNull())
        return index < m_values.size() ? m_values.at(index) : QVariant();
    const PackedCell &cell = packedCells(m_packed)[index];
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(qint64(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(m_packed.constData() + cell.offset, cell.length));
    case SQLITE_BLOB:
        return QVariant(cell.length < 0 ? QByteArray() : QByteArray(m_packed.constData() + cell.offset, cell.length));
    default:
        return QVariant();
    }
}

namespace {

// Position of `column` in `columns`. Readers ask for a row's columns mostly in the order the
// query gives them, and every row of a query shares one name list, so the search starts just
// after the last column this thread found in the same list: usually one comparison instead
// of a scan of every name (a load of 100,000 tasks asks some four million times).
qsizetype columnIndex(const QStringList &columns, QStringView column)
{
    thread_local const QString *lastList = nullptr;
    thread_local qsizetype next = 0;
    const qsizetype count = columns.size();
    if (columns.constData() != lastList || next >= count) {
        lastList = columns.constData();
        next = 0;
    }
    for (qsizetype k = 0; k < count; ++k) {
        qsizetype i = next + k;
        if (i >= count)
            i -= count;
        if (columns.at(i) == column) {
            next = i + 1;
            return i;
        }
    }
    return -1;
}

} // namespace

int RowCursor::indexOf(QStringView column) const
{
    return int(columnIndex(m_columns, column));
}

bool RowCursor::hasColumn(QStringView column) const
{
    return indexOf(column) >= 0;
}

QStringList RowCursor::columnNames() const
{
    return m_columns;
}

QVariant RowCursor::value(QStringView column) const
{
    const int index = indexOf(column);
    return index < 0 ? QVariant() : valueAt(index);
}

// Shared shape of every reader: missing column fails, NULL gives nullopt, else convert.
template<typename T, typename Convert>
std::expected<std::optional<T>, RowError> RowCursor::readOptional(QStringView column, const char *kind,
                                                                  Convert convert) const
{
    const qsizetype index = columnIndex(m_columns, column);
    if (index < 0)
        return std::unexpected(missingColumn(column));
    const QVariant value = valueAt(index);
    if (value.isNull())
        return std::optional<T>{};
    std::optional<T> converted = convert(value);
    if (!converted)
        return std::unexpected(notConvertible(column, kind));
    return converted;
}

namespace {

template<typename T>
std::expected<T, RowError> required(std::expected<std::optional<T>, RowError> optional, QStringView column)
{
    if (!optional)
        return std::unexpected(optional.error());
    if (!*optional)
        return std::unexpected(nullColumn(column));
    return std::move(**optional);
}

} // namespace

std::expected<std::optional<QString>, RowError> RowCursor::textAt(qsizetype index, QStringView column) const
{
    if (const std::optional<QByteArrayView> bytes = packedText(index))
        return std::optional<QString>(QString::fromUtf8(*bytes));
    const QVariant value = valueAt(index);
    if (value.isNull())
        return std::optional<QString>{};
    std::optional<QString> text = asText(value);
    if (!text)
        return std::unexpected(notConvertible(column, "text"));
    return text;
}

std::expected<std::optional<QString>, RowError> RowCursor::getStringOptional(QStringView column) const
{
    const qsizetype index = columnIndex(m_columns, column);
    if (index < 0)
        return std::unexpected(missingColumn(column));
    return textAt(index, column);
}

std::expected<QString, RowError> RowCursor::getString(QStringView column) const
{
    return required(getStringOptional(column), column);
}

std::expected<std::optional<qint64>, RowError> RowCursor::getInt64Optional(QStringView column) const
{
    return readOptional<qint64>(column, "an integer", asInt64);
}

std::expected<qint64, RowError> RowCursor::getInt64(QStringView column) const
{
    return required(getInt64Optional(column), column);
}

std::expected<std::optional<double>, RowError> RowCursor::getDoubleOptional(QStringView column) const
{
    return readOptional<double>(column, "a number", asDouble);
}

std::expected<double, RowError> RowCursor::getDouble(QStringView column) const
{
    return required(getDoubleOptional(column), column);
}

std::expected<std::optional<bool>, RowError> RowCursor::getBoolOptional(QStringView column) const
{
    return readOptional<bool>(column, "a boolean", asBool);
}

std::expected<bool, RowError> RowCursor::getBool(QStringView column) const
{
    return required(getBoolOptional(column), column);
}

std::expected<std::optional<Date>, RowError> RowCursor::getDateOptional(QStringView column) const
{
    const qsizetype index = columnIndex(m_columns, column);
    if (index < 0)
        return std::unexpected(missingColumn(column));
    // A short ASCII text is read where it lies, without making a string of it first.
    if (const std::optional<QByteArrayView> bytes = packedText(index); bytes && bytes->size() <= 64) {
        char16_t wide[64];
        bool ascii = true;
        for (qsizetype i = 0; ascii && i < bytes->size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes->at(i));
            ascii = byte < 0x80;
            wide[i] = char16_t(byte);
        }
        if (ascii) {
            auto date = Date::parseISO8601(QStringView(wide, bytes->size()));
            if (!date)
                return std::unexpected(RowError{column.toString(), date.error().message()});
            return std::optional<Date>(*date);
        }
    }
    auto text = textAt(index, column);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return std::optional<Date>{};
    // An empty or malformed text is present but not a date: an error, never "no date".
    auto date = Date::parseISO8601(**text);
    if (!date)
        return std::unexpected(RowError{column.toString(), date.error().message()});
    return std::optional<Date>(*date);
}

std::expected<Date, RowError> RowCursor::getDate(QStringView column) const
{
    return required(getDateOptional(column), column);
}

std::expected<std::optional<QJsonValue>, RowError> RowCursor::getJSONValueOptional(QStringView column) const
{
    // Stored UTF-8 goes to the parser as it is; an empty array, the commonest value of list
    // columns, needs no parser.
    const qsizetype index = columnIndex(m_columns, column);
    if (index < 0)
        return std::unexpected(missingColumn(column));
    if (const std::optional<QByteArrayView> bytes = packedText(index); bytes && bytes->isValidUtf8()) {
        if (*bytes == QByteArrayView("[]"))
            return std::optional<QJsonValue>(QJsonArray());
        auto json = decodeJSONUtf8(*bytes);
        if (!json)
            return std::unexpected(RowError{column.toString(), json.error().message});
        return std::optional<QJsonValue>(*json);
    }
    auto text = textAt(index, column);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return std::optional<QJsonValue>{};
    auto json = decodeJSONText(**text);
    if (!json)
        return std::unexpected(RowError{column.toString(), json.error().message});
    return std::optional<QJsonValue>(*json);
}

std::expected<QJsonValue, RowError> RowCursor::getJSONValue(QStringView column) const
{
    return required(getJSONValueOptional(column), column);
}

std::optional<QByteArrayView> RowCursor::packedText(qsizetype index) const
{
    if (m_packed.isNull())
        return std::nullopt;
    const PackedCell &cell = packedCells(m_packed)[index];
    if (cell.type != SQLITE_TEXT)
        return std::nullopt;
    return QByteArrayView(m_packed.constData() + cell.offset, cell.length);
}

RowCursor RowCursor::detached() const
{
    // A packed row owns its bytes already.
    return *this;
}

} // namespace Platform
