#include "NoteEditor/blockviews/codelanguage.h"

namespace NoteEditor {

const QList<CodeLanguage> &CodeLanguage::all()
{
    static const QList<CodeLanguage> languages = {
        {QStringLiteral("plaintext"), QStringLiteral("Plain Text"), {QStringLiteral("text"), QStringLiteral("txt"), QString()}},
        {QStringLiteral("bash"), QStringLiteral("Bash"), {QStringLiteral("sh"), QStringLiteral("shell"), QStringLiteral("zsh")}},
        {QStringLiteral("c"), QStringLiteral("C"), {QStringLiteral("h")}},
        {QStringLiteral("cpp"), QStringLiteral("C++"), {QStringLiteral("c++"), QStringLiteral("cc"), QStringLiteral("hpp")}},
        {QStringLiteral("csharp"), QStringLiteral("C#"), {QStringLiteral("c#"), QStringLiteral("cs")}},
        {QStringLiteral("css"), QStringLiteral("CSS"), {}},
        {QStringLiteral("go"), QStringLiteral("Go"), {QStringLiteral("golang")}},
        {QStringLiteral("html"), QStringLiteral("HTML"), {QStringLiteral("xml")}},
        {QStringLiteral("java"), QStringLiteral("Java"), {}},
        {QStringLiteral("javascript"), QStringLiteral("JavaScript"), {QStringLiteral("js"), QStringLiteral("jsx")}},
        {QStringLiteral("json"), QStringLiteral("JSON"), {}},
        {QStringLiteral("kotlin"), QStringLiteral("Kotlin"), {QStringLiteral("kt")}},
        {QStringLiteral("markdown"), QStringLiteral("Markdown"), {QStringLiteral("md")}},
        {QStringLiteral("objectivec"), QStringLiteral("Objective-C"), {QStringLiteral("objc"), QStringLiteral("objective-c")}},
        {QStringLiteral("php"), QStringLiteral("PHP"), {}},
        {QStringLiteral("python"), QStringLiteral("Python"), {QStringLiteral("py")}},
        {QStringLiteral("ruby"), QStringLiteral("Ruby"), {QStringLiteral("rb")}},
        {QStringLiteral("rust"), QStringLiteral("Rust"), {QStringLiteral("rs")}},
        {QStringLiteral("sql"), QStringLiteral("SQL"), {}},
        {QStringLiteral("swift"), QStringLiteral("Swift"), {}},
        {QStringLiteral("typescript"), QStringLiteral("TypeScript"), {QStringLiteral("ts"), QStringLiteral("tsx")}},
        {QStringLiteral("yaml"), QStringLiteral("YAML"), {QStringLiteral("yml")}},
    };
    return languages;
}

CodeLanguage CodeLanguage::lookup(const QString &language)
{
    const QString wanted = language.toLower();
    for (const auto &candidate : all()) {
        if (candidate.id == wanted || candidate.name.toLower() == wanted
            || candidate.aliases.contains(wanted))
            return candidate;
    }
    return all().first();
}

} // namespace NoteEditor
