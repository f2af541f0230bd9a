#include "Vostrel/records/mention.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>

namespace Vostrel {

namespace {

constexpr std::array<QStringView, 6> kindNames{u"agent", u"mcpAgent", u"list", u"task", u"note", u"member"};

bool keepsUnencoded(char32_t c)
{
    if (c == U'-')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Nothing when the text holds a lone surrogate, which has no UTF-8 form.
std::optional<QString> percentEncoded(const QString &id)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QString encoded;
    encoded.reserve(id.size());
    for (qsizetype i = 0; i < id.size(); ++i) {
        char32_t c = id.at(i).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < id.size() && id.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(id.at(i), id.at(i + 1));
            length = 2;
        } else if (QChar::isSurrogate(c)) {
            return std::nullopt;
        }
        if (keepsUnencoded(c)) {
            encoded.append(QStringView(id).mid(i, length));
        } else {
            const QByteArray bytes = QStringView(id).mid(i, length).toUtf8();
            for (const char byte : bytes) {
                const auto value = static_cast<unsigned char>(byte);
                encoded.append(QLatin1Char('%'));
                encoded.append(QLatin1Char(hex[value >> 4]));
                encoded.append(QLatin1Char(hex[value & 0xF]));
            }
        }
        i += length - 1;
    }
    return encoded;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Nothing when an escape is malformed or the bytes are not UTF-8.
std::optional<QString> percentDecoded(QStringView encoded)
{
    const QByteArray bytes = encoded.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '%') {
            decoded.append(bytes.at(i));
            continue;
        }
        if (i + 2 >= bytes.size())
            return std::nullopt;
        const int high = hexValue(bytes.at(i + 1));
        const int low = hexValue(bytes.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = toUtf16(decoded);
    if (toUtf16.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString toString(MentionKind kind)
{
    return kindNames.at(static_cast<size_t>(kind)).toString();
}

std::optional<MentionKind> mentionKindFromString(QStringView text)
{
    for (size_t i = 0; i < kindNames.size(); ++i) {
        if (text == kindNames.at(i))
            return static_cast<MentionKind>(i);
    }
    return std::nullopt;
}

QString Mention::urlString() const
{
    return QStringLiteral("vostrel://") + toString(kind) + QLatin1Char('/') + percentEncoded(id).value_or(id);
}

QString Mention::markdown() const
{
    QString cleaned = title;
    cleaned.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('\n'));
    return QLatin1Char('[') + cleaned + QStringLiteral("](") + urlString() + QLatin1Char(')');
}

std::optional<Mention> Mention::fromMatch(const QRegularExpressionMatch &match)
{
    if (!match.hasMatch() || match.lastCapturedIndex() < 3)
        return std::nullopt;
    const std::optional<MentionKind> kind = mentionKindFromString(match.capturedView(2));
    if (!kind)
        return std::nullopt;
    const QStringView encodedId = match.capturedView(3);
    return Mention{*kind, percentDecoded(encodedId).value_or(encodedId.toString()), match.captured(1)};
}

const QRegularExpression &mentionLinkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\[([^\[\]\n]*)\]\(vostrel://(agent|mcpAgent|list|task|note|member)/([^)\s]+)\))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace Vostrel
