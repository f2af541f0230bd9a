#pragma once

#include "Vostrel/values/emojicategory.h"
#include "Vostrel/values/keywordsearchindex.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>

class QVersionNumber;

namespace Vostrel {

// The root of the emoji resource ":/EmojisLibrary.json": {"categories": [...]}.
struct EmojisLibraryData
{
    QList<EmojiCategory> categories;

    static std::expected<EmojisLibraryData, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder = {});

    // The compiled-in resource path.
    static QString resourcePath(); // ":/EmojisLibrary.json"

    // The drawable emojis of the resource, flattened in category and file order and
    // filtered by supportedEmojiVersion(). A missing or undecodable resource is logged and
    // gives an empty index.
    static KeywordSearchIndex<Emoji> load();
    // The same from the file at `path`, keeping emojis up to `supportedVersion`.
    static KeywordSearchIndex<Emoji> load(const QString &path, double supportedVersion);
};

// The emoji picker's index: load() made once, at first use, and kept.
const KeywordSearchIndex<Emoji> &emojiSearchIndex();

// The highest emoji version the running system draws, found once, at first use: on macOS
// from the system version; elsewhere from the emoji fonts installed.
double supportedEmojiVersion();
// The macOS table: the emoji version each system version draws.
double emojiVersionForMacOS(const QVersionNumber &systemVersion);
// The newest emoji version whose sample code points `drawable` accepts; 5.0 at least.
double emojiVersionForFont(const std::function<bool(char32_t)> &drawable);

} // namespace Vostrel
