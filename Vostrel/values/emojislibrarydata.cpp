#include "Vostrel/values/emojislibrarydata.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QOperatingSystemVersion>
#include <QtCore/QVersionNumber>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QRawFont>

#include <array>

// The resource lives in this static library; its initialiser must be pulled in by name.
static void initEmojiResource()
{
    Q_INIT_RESOURCE(emojislibrary);
}

namespace Vostrel {

namespace {

Q_LOGGING_CATEGORY(lcEmoji, "vostrel.ui.emoji")

// A code point first drawn in each emoji version, newest first.
constexpr std::array<std::pair<double, char32_t>, 5> versionSamples{{
    {15.0, 0x1FAE8}, // shaking face
    {14.0, 0x1FAE0}, // melting face
    {13.0, 0x1F972}, // smiling face with tear
    {12.0, 0x1F971}, // yawning face
    {11.0, 0x1F970}, // smiling face with hearts
}};
constexpr double oldestEmojiVersion = 5.0;

// The fonts that draw emojis here: every family that calls itself an emoji font, and the
// application font as a last resort.
bool systemDrawsCharacter(char32_t character)
{
    static const QList<QRawFont> fonts = [] {
        QList<QRawFont> found;
        for (const QString &family : QFontDatabase::families()) {
            if (family.contains(QLatin1String("emoji"), Qt::CaseInsensitive))
                found.append(QRawFont::fromFont(QFont(family)));
        }
        found.append(QRawFont::fromFont(QGuiApplication::font()));
        return found;
    }();
    return std::any_of(fonts.cbegin(), fonts.cend(),
                       [character](const QRawFont &font) { return font.isValid() && font.supportsCharacter(character); });
}

} // namespace

std::expected<EmojisLibraryData, Platform::JsonError> EmojisLibraryData::fromJson(const QJsonValue &value,
                                                                                  const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected to decode the emoji library object.")});
    auto categories = Platform::decodeList<EmojiCategory>(value.toObject().value(QStringLiteral("categories")), coder);
    if (!categories)
        return std::unexpected(categories.error());
    return EmojisLibraryData{std::move(*categories)};
}

QString EmojisLibraryData::resourcePath()
{
    return QStringLiteral(":/EmojisLibrary.json");
}

KeywordSearchIndex<Emoji> EmojisLibraryData::load()
{
    initEmojiResource();
    return load(resourcePath(), supportedEmojiVersion());
}

KeywordSearchIndex<Emoji> EmojisLibraryData::load(const QString &path, double supportedVersion)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcEmoji) << "emoji catalogue" << path << "cannot be read:" << file.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(lcEmoji) << "emoji catalogue" << path << "is not JSON:" << parseError.errorString();
        return {};
    }
    auto library = fromJson(document.object());
    if (!library) {
        qCWarning(lcEmoji) << "emoji catalogue" << path << "does not decode:" << library.error().message;
        return {};
    }

    QList<Emoji> drawable;
    for (const EmojiCategory &category : std::as_const(library->categories)) {
        for (const Emoji &emoji : category.emojis) {
            if (emoji.version <= supportedVersion)
                drawable.append(emoji);
        }
    }
    return KeywordSearchIndex<Emoji>(drawable, [](const Emoji &e) { return e.label; },
                                     [](const Emoji &e) { return e.searchKeywords; });
}

const KeywordSearchIndex<Emoji> &emojiSearchIndex()
{
    static const KeywordSearchIndex<Emoji> index = EmojisLibraryData::load();
    return index;
}

double supportedEmojiVersion()
{
    static const double version = [] {
        const QOperatingSystemVersion system = QOperatingSystemVersion::current();
        if (system.type() == QOperatingSystemVersion::MacOS)
            return emojiVersionForMacOS(system.version());
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return oldestEmojiVersion; // no font database without a GUI application
        return emojiVersionForFont(systemDrawsCharacter);
    }();
    return version;
}

double emojiVersionForMacOS(const QVersionNumber &systemVersion)
{
    const QVersionNumber v = systemVersion.normalized();
    const auto atLeast = [&v](int major, int minor, int patch = 0) {
        return QVersionNumber::compare(v, QVersionNumber(major, minor, patch).normalized()) >= 0;
    };
    if (atLeast(13, 3))
        return 15.0;
    if (atLeast(12, 3))
        return 14.0;
    // Between an x.2.1 and x.3 release the lower version is kept.
    if (atLeast(11, 3))
        return 13.0;
    if (atLeast(11, 0))
        return 12.0;
    if (atLeast(10, 15, 1))
        return 12.0;
    if (atLeast(10, 14, 1))
        return 11.0;
    return oldestEmojiVersion;
}

double emojiVersionForFont(const std::function<bool(char32_t)> &drawable)
{
    for (const auto &[version, sample] : versionSamples) {
        if (drawable(sample))
            return version;
    }
    return oldestEmojiVersion;
}

} // namespace Vostrel
