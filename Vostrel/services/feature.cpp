#include "Vostrel/services/feature.h"

#include "Vostrel/records/valuecoding.h"

namespace Vostrel {

const QList<Feature> &allFeatures()
{
    static const QList<Feature> features{Feature::agents,       Feature::tasks,      Feature::notes,
                                         Feature::calendar,     Feature::timeTracking,
                                         Feature::transcribe,   Feature::triage};
    return features;
}

QString toString(Feature feature)
{
    switch (feature) {
    case Feature::agents:
        return QStringLiteral("agents");
    case Feature::tasks:
        return QStringLiteral("tasks");
    case Feature::notes:
        return QStringLiteral("notes");
    case Feature::calendar:
        return QStringLiteral("calendar");
    case Feature::timeTracking:
        return QStringLiteral("timeTracking");
    case Feature::transcribe:
        return QStringLiteral("transcribe");
    case Feature::triage:
        return QStringLiteral("triage");
    }
    return {};
}

std::optional<Feature> featureFromString(QStringView text)
{
    for (Feature feature : allFeatures()) {
        if (toString(feature) == text)
            return feature;
    }
    return std::nullopt;
}

bool isCore(Feature feature)
{
    switch (feature) {
    case Feature::agents:
    case Feature::tasks:
    case Feature::notes:
    case Feature::calendar:
    case Feature::timeTracking:
        return true;
    case Feature::transcribe:
    case Feature::triage:
        return false;
    }
    return false;
}

QJsonValue featureToJson(Feature feature)
{
    return toString(feature);
}

std::expected<Feature, Platform::JsonError> featureFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<Feature>(value, u"Feature", featureFromString);
}

} // namespace Vostrel
