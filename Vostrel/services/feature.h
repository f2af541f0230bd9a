#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// A part of the application that the user can switch off. Stored and coded by its case name.
enum class Feature { agents, tasks, notes, calendar, timeTracking, transcribe, triage };

// Every feature in declaration order.
const QList<Feature> &allFeatures();

QString toString(Feature feature);
// Exact, case-sensitive match of the case name; anything else names no feature.
std::optional<Feature> featureFromString(QStringView text);

// Core features are the ones of which at least one must stay switched on.
bool isCore(Feature feature);

QJsonValue featureToJson(Feature feature);
std::expected<Feature, Platform::JsonError> featureFromJson(const QJsonValue &value);

inline size_t qHash(Feature feature, size_t seed = 0) noexcept
{
    return ::qHash(toString(feature), seed);
}

} // namespace Vostrel
