#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// Every diagram text goes through both parses and the diagnostics; none may crash, hang or leak.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto diagram = ZuvedovIdovev::MermaidParser::parse(text);
    const auto withMetadata = ZuvedovIdovev::MermaidParser::parseWithMetadata(text);
    const auto diagnostics = ZuvedovIdovev::MermaidParser::diagnose(text);
    if (diagram.has_value() != withMetadata.has_value())
        __builtin_trap();
    if (diagram && !(withMetadata->diagram == *diagram))
        __builtin_trap();
    // A text that yields no diagram is explained by exactly one error, which comes first; a
    // text that does yields notes only.
    qsizetype errors = 0;
    for (const auto &diagnostic : diagnostics)
        errors += diagnostic.severity == ZuvedovIdovev::ParseDiagnostic::Severity::error;
    if (diagram ? errors != 0
                : (errors != 1
                   || diagnostics.first().severity != ZuvedovIdovev::ParseDiagnostic::Severity::error))
        __builtin_trap();
    return 0;
}
