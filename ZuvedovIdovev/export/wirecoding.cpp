#include "ZuvedovIdovev/export/wirecoding.h"

#include <cmath>

namespace ZuvedovIdovev {

WireCodingError WireReader::mismatch(const QString &path, const QString &expected)
{
    return {WireCodingError::Kind::typeMismatch, path, u"expected "_qs + expected};
}

WireDecoded<QJsonValue> WireReader::value(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::unexpected(WireCodingError{WireCodingError::Kind::keyNotFound, pathOf(key),
                                               u"no value for key \""_qs + key + u'"'});
    return v;
}

WireDecoded<double> WireReader::number(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::unexpected(v.error());
    if (!v->isDouble())
        return std::unexpected(mismatch(pathOf(key), u"a number"_qs));
    return v->toDouble();
}

WireDecoded<qint64> WireReader::integer(const QString &key) const
{
    const auto v = number(key);
    if (!v)
        return std::unexpected(v.error());
    // Only integers a double holds exactly; no conversion of a fraction or a huge value.
    if (!std::isfinite(*v) || std::trunc(*v) != *v || std::abs(*v) > 9007199254740992.0)
        return std::unexpected(mismatch(pathOf(key), u"an integer"_qs));
    return static_cast<qint64>(*v);
}

WireDecoded<bool> WireReader::boolean(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::unexpected(v.error());
    if (!v->isBool())
        return std::unexpected(mismatch(pathOf(key), u"a boolean"_qs));
    return v->toBool();
}

WireDecoded<QString> WireReader::string(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::unexpected(v.error());
    if (!v->isString())
        return std::unexpected(mismatch(pathOf(key), u"a string"_qs));
    return v->toString();
}

WireDecoded<QJsonObject> WireReader::object(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::unexpected(v.error());
    if (!v->isObject())
        return std::unexpected(mismatch(pathOf(key), u"an object"_qs));
    return v->toObject();
}

WireDecoded<QJsonArray> WireReader::array(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::unexpected(v.error());
    if (!v->isArray())
        return std::unexpected(mismatch(pathOf(key), u"an array"_qs));
    return v->toArray();
}

WireDecoded<std::optional<QString>> WireReader::optionalString(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::optional<QString>();
    if (!v.isString())
        return std::unexpected(mismatch(pathOf(key), u"a string"_qs));
    return std::optional<QString>(v.toString());
}

WireDecoded<std::optional<QJsonObject>> WireReader::optionalObject(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::optional<QJsonObject>();
    if (!v.isObject())
        return std::unexpected(mismatch(pathOf(key), u"an object"_qs));
    return std::optional<QJsonObject>(v.toObject());
}

} // namespace ZuvedovIdovev
