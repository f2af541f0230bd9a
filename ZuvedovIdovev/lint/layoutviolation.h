#pragma once

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// One finding of the layout linter: its severity, its rule and the finding in words.
struct LayoutViolation
{
    enum class Severity { error, warning };

    Severity severity = Severity::error;
    QString kind;
    QString detail;

    static QString severityText(Severity severity);
    static std::optional<Severity> severityFromText(QStringView text);

    friend bool operator==(const LayoutViolation &, const LayoutViolation &) = default;
    friend size_t qHash(const LayoutViolation &violation, size_t seed) noexcept;
};

inline size_t qHash(const LayoutViolation &violation) noexcept { return qHash(violation, 0); }

} // namespace ZuvedovIdovev
