#pragma once

#include "NoteEditor/blockviews/linkpreview.h"
#include "NoteEditor/blockviews/sharedfetchloader.h"

#include <QtCore/QString>

namespace NoteEditor {

// The link previews of bookmark blocks, by url text.
class LinkPreviewLoader : public SharedFetchLoader<QString, LinkPreview>
{
};

} // namespace NoteEditor
