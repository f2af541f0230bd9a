#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace ZuvedovIdovev {

// Why a keyed interchange document could not be read: the JSON decoder's own kinds of failure,
// located by the path of the key (for example "elements[2].stroke.width").
struct WireCodingError
{
    enum class Kind {
        keyNotFound,   // a required key is missing (or null)
        typeMismatch,  // a value of the wrong kind
        dataCorrupted, // an unknown "type" tag
        unsupportedVersion, // a document written by a newer format than this reader knows
    };

    Kind kind = Kind::keyNotFound;
    QString path;
    QString description;

    friend bool operator==(const WireCodingError &, const WireCodingError &) = default;
};

template<typename T>
using WireDecoded = std::expected<T, WireCodingError>;

// Typed reads of one keyed object, each failing with the located error.
class WireReader
{
public:
    WireReader(const QJsonObject &object, QString path) : m_object(object), m_path(std::move(path)) {}

    QString pathOf(const QString &key) const { return m_path.isEmpty() ? key : m_path + u'.' + key; }

    WireDecoded<QJsonValue> value(const QString &key) const;
    WireDecoded<double> number(const QString &key) const;
    WireDecoded<qint64> integer(const QString &key) const;
    WireDecoded<bool> boolean(const QString &key) const;
    WireDecoded<QString> string(const QString &key) const;
    WireDecoded<QJsonObject> object(const QString &key) const;
    WireDecoded<QJsonArray> array(const QString &key) const;
    // Missing and null alike give none; a value of another kind fails.
    WireDecoded<std::optional<QString>> optionalString(const QString &key) const;
    WireDecoded<std::optional<QJsonObject>> optionalObject(const QString &key) const;

    static WireCodingError mismatch(const QString &path, const QString &expected);

private:
    QJsonObject m_object;
    QString m_path;
};

} // namespace ZuvedovIdovev
