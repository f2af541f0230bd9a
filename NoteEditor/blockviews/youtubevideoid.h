#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace NoteEditor {

// The 11-character id (letters, digits, "_" and "-") of a YouTube watch link (query item "v"),
// short link, or "embed" or "shorts" path; none for other links.
std::optional<QString> youTubeVideoID(const QUrl &url);

} // namespace NoteEditor
