#include "NoteEditor/store/notemention.h"

#include <utility>

namespace NoteEditor {

NoteMention::NoteMention(QString section, QString title, QString url, Icon icon)
    : m_section(std::move(section))
    , m_title(std::move(title))
    , m_url(std::move(url))
    , m_icon(std::move(icon))
{
}

bool operator==(const NoteMention &a, const NoteMention &b)
{
    return a.m_section == b.m_section && a.m_title == b.m_title && a.m_url == b.m_url
        && a.m_icon == b.m_icon;
}

} // namespace NoteEditor
