#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <expected>

namespace Vostrel::ImageSearchJson {

// Readers of the image-search records: every member they ask for is required and must have
// the expected type, so one bad member refuses the whole answer with its name.
std::expected<QJsonObject, Platform::JsonError> object(const QJsonValue &value, QStringView what);
std::expected<QString, Platform::JsonError> string(const QJsonObject &object, const QString &key);
std::expected<double, Platform::JsonError> number(const QJsonObject &object, const QString &key);
std::expected<QJsonValue, Platform::JsonError> member(const QJsonObject &object, const QString &key);

// The keys of every object, at every depth, from snake_case to camelCase as the service's
// answers need: "blur_hash" -> "blurHash", "download_location" -> "downloadLocation"; a key
// without an inner underscore is unchanged, leading and trailing underscores are kept.
QJsonValue convertFromSnakeCase(const QJsonValue &value);
QString convertKeyFromSnakeCase(const QString &key);

} // namespace Vostrel::ImageSearchJson
