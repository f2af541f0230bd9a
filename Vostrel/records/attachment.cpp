#include "Vostrel/records/attachment.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

Attachment::Attachment(QString name, QUrl url, std::optional<QString> transcript)
    : Attachment(QUuid::createUuid(), std::move(name), std::move(url), std::move(transcript))
{
}

Attachment::Attachment(QUuid id, QString name, QUrl url, std::optional<QString> transcript)
    : m_id(id), m_name(std::move(name)), m_url(std::move(url)), m_transcript(std::move(transcript))
{
}

bool Attachment::operator==(const Attachment &other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_url == other.m_url
        && m_transcript == other.m_transcript;
}

QJsonValue Attachment::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), m_id.toString(QUuid::WithoutBraces));
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("url"), m_url.toString(QUrl::FullyEncoded));
    if (m_transcript)
        object.insert(QStringLiteral("transcript"), *m_transcript);
    return object;
}

std::expected<Attachment, Platform::JsonError> Attachment::fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    const QString idText = VTRY(ValueCoding::requiredString(object, u"id"));
    const QUuid id = QUuid::fromString(idText);
    // Only the plain 36-character form is a UUID text; braces or other lengths are refused.
    // The all-zero UUID parses to a null QUuid yet is a valid text.
    const bool isZero = idText == u"00000000-0000-0000-0000-000000000000";
    if (idText.size() != 36 || idText.startsWith(u'{') || (id.isNull() && !isZero))
        return std::unexpected(ValueCoding::dataCorrupted(
            QStringLiteral("Attempted to decode UUID from invalid UUID string.")));
    QString name = VTRY(ValueCoding::requiredString(object, u"name"));
    QUrl url = VTRY(ValueCoding::requiredURL(object, u"url"));
    std::optional<QString> transcript = VTRY(ValueCoding::optionalString(object, u"transcript"));
    return Attachment(id, std::move(name), std::move(url), std::move(transcript));
}

} // namespace Vostrel
