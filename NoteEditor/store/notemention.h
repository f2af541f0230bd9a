#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <variant>

namespace NoteEditor {

// One mention candidate that a host offers for the editor's mention menu. Immutable.
class NoteMention
{
public:
    // What is drawn beside the title: a picture, or the note the candidate stands for.
    using Icon = std::variant<QImage, QUuid>;

    NoteMention(QString section, QString title, QString url, Icon icon);

    const QString &section() const { return m_section; }
    const QString &title() const { return m_title; }
    const QString &url() const { return m_url; }
    const Icon &icon() const { return m_icon; }

    // A picture icon never equals a note icon; pictures compare as images, notes by id.
    friend bool operator==(const NoteMention &a, const NoteMention &b);

private:
    QString m_section;
    QString m_title;
    QString m_url;
    Icon m_icon;
};

} // namespace NoteEditor
