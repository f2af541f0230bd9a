#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace NoteEditor {

// A language a code block can be marked with; name is the label shown.
struct CodeLanguage
{
    QString id;
    QString name;
    QStringList aliases;

    // The language whose id, name or alias matches the lowercased text; plain text otherwise.
    static CodeLanguage lookup(const QString &language);
    static const QList<CodeLanguage> &all();
};

} // namespace NoteEditor
