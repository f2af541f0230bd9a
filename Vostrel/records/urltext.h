#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace Vostrel {

// A URL kept in a row or JSON as its text. Text that is empty or not a valid URL gives none.
inline std::optional<QUrl> urlFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

inline QString textOfURL(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace Vostrel
