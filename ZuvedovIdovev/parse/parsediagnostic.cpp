#include "ZuvedovIdovev/parse/parsediagnostic.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

QString ParseDiagnostic::rawValue(Severity severity)
{
    return severity == Severity::error ? QStringLiteral("error") : QStringLiteral("note");
}

std::optional<ParseDiagnostic::Severity> ParseDiagnostic::severityFromRawValue(QStringView raw)
{
    if (raw == u"error")
        return Severity::error;
    if (raw == u"note")
        return Severity::note;
    return std::nullopt;
}

size_t qHash(const ParseDiagnostic &diagnostic, size_t seed)
{
    return ModelHashing::fields(seed, ParseDiagnostic::rawValue(diagnostic.severity),
                                diagnostic.line, diagnostic.message);
}

} // namespace ZuvedovIdovev
