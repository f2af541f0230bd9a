#include "platform/jsoncoder.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>

#include <cmath>

namespace Platform {

namespace {

bool isFiniteEverywhere(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            if (!isFiniteEverywhere(element))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!isFiniteEverywhere(it.value()))
                return false;
        return true;
    }
    default:
        return true;
    }
}

void appendString(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'/': out += QStringLiteral("\\/"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void appendNumber(QString &out, double number)
{
    // Integral values are written without a fraction, the rest with the shortest text that
    // reads back to the same double; only very large or very small magnitudes use an exponent.
    const double magnitude = std::fabs(number);
    if (number == std::trunc(number) && magnitude <= 9007199254740992.0) {
        out += QString::number(static_cast<qint64>(number));
        return;
    }
    const bool exponent = magnitude >= 1e16 || magnitude < 1e-4;
    out += QString::number(number, exponent ? 'g' : 'f', QLocale::FloatingPointShortest);
}

void appendValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += QStringLiteral("null");
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Double:
        appendNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += u'[';
        const QJsonArray array = value.toArray();
        bool first = true;
        for (const QJsonValue &element : array) {
            if (!first)
                out += u',';
            first = false;
            appendValue(out, element);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object: {
        // QJsonObject iterates its keys in sorted order already.
        out += u'{';
        const QJsonObject object = value.toObject();
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out += u',';
            first = false;
            appendString(out, it.key());
            out += u':';
            appendValue(out, it.value());
        }
        out += u'}';
        break;
    }
    }
}

} // namespace

QJsonValue JsonCoder::encodeDate(const Date &date) const
{
    if (m_style == DateStyle::ReferenceSeconds)
        return QJsonValue(date.secondsSinceReferenceDate());
    return QJsonValue(date.iso8601String());
}

std::expected<Date, JsonError> JsonCoder::decodeDate(const QJsonValue &value) const
{
    if (m_style == DateStyle::ReferenceSeconds) {
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::unexpected(JsonError{QStringLiteral("Expected to decode Double but found %1 instead.")
                                                 .arg(value.isString() ? QStringLiteral("a string")
                                                                       : QStringLiteral("another value"))});
        return Date::fromSecondsSinceReferenceDate(value.toDouble());
    }
    if (!value.isString())
        return std::unexpected(JsonError{QStringLiteral("Expected date string to be ISO8601-formatted.")});
    auto parsed = Date::parseISO8601(value.toString());
    if (!parsed)
        return std::unexpected(JsonError{QStringLiteral("Expected date string to be ISO8601-formatted.")});
    return *parsed;
}

std::expected<QString, JsonError> encodeJSONText(const QJsonValue &value)
{
    if (!isFiniteEverywhere(value))
        return std::unexpected(JsonError{QStringLiteral("Unable to encode a number that is not finite.")});
    QString out;
    appendValue(out, value);
    return out;
}

std::expected<QJsonValue, JsonError> decodeJSONText(QStringView text)
{
    return decodeJSONUtf8(text.toUtf8());
}

std::expected<QJsonValue, JsonError> decodeJSONUtf8(QByteArrayView text)
{
    // Wrapping accepts scalars at the top level, which QJsonDocument alone refuses.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[').append(text).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::unexpected(JsonError{error.errorString()});
    const QJsonArray array = document.array();
    if (array.size() != 1)
        return std::unexpected(JsonError{QStringLiteral("Expected one JSON value.")});
    return array.first();
}

} // namespace Platform
