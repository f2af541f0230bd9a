#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// One finding of the diagnostics entry: an error when the text yields no diagram, a note when
// something in a diagram that parses was ignored or renders empty.
struct ParseDiagnostic
{
    enum class Severity { error, note };

    // "error" and "note"; any other text gives no severity.
    static QString rawValue(Severity severity);
    static std::optional<Severity> severityFromRawValue(QStringView raw);

    Severity severity = Severity::error;
    // 1-based, in the text as passed in; absent when the finding concerns the whole text.
    std::optional<qint64> line;
    QString message;

    friend bool operator==(const ParseDiagnostic &, const ParseDiagnostic &) = default;
};

size_t qHash(const ParseDiagnostic &diagnostic, size_t seed = 0);

} // namespace ZuvedovIdovev
