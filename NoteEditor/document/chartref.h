#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace NoteEditor {

// Payload of a chart block: the body of its "chart" fence and that body decoded as a JSON object
// (absent when it does not decode). The chart's own reading of the object is the chart view's.
struct ChartRef
{
    QString source;
    std::optional<QJsonObject> spec;

    // The source with its decoded object, or without one when the source is no JSON object.
    static ChartRef fromSource(const QString &source);

    friend bool operator==(const ChartRef &, const ChartRef &) = default;
};

} // namespace NoteEditor
