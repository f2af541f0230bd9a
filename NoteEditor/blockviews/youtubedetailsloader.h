#pragma once

#include "NoteEditor/blockviews/sharedfetchloader.h"
#include "NoteEditor/blockviews/youtubedetails.h"

#include <QtCore/QUrl>

namespace NoteEditor {

// The details of video blocks, by video URL.
class YouTubeDetailsLoader : public SharedFetchLoader<QUrl, YouTubeDetails>
{
};

} // namespace NoteEditor
