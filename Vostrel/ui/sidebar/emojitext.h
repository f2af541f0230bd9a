#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QTextLayout>

class QPainter;
class QRectF;

namespace Vostrel {

// Text whose emoji show in colour. Qt 6.4 takes each character from the first font of the
// fallback chain that has it, so an emoji the text font also covers (❤️, ☀️, ✈️, ☕ in DejaVu
// Sans) comes out as a black outline, and a keycap splits into a digit and a grey box. Here
// every grapheme that reads as an emoji is set in the colour emoji font, the rest in the text
// font. Without the colour font installed the text font draws everything, as before.
class EmojiText
{
public:
    // "Noto Color Emoji" (the fonts-noto-color-emoji package).
    static QString colorFontFamily();
    static bool hasColorFont();

    // Whether one grapheme cluster is shown as an emoji: it starts with a character of emoji
    // presentation, or asks for it (U+FE0F), or is a keycap, a flag or carries a skin tone,
    // and does not ask for text presentation (U+FE0E).
    static bool isEmoji(QStringView cluster);
    // `base` with the colour emoji font in front of its families; `base` without that font.
    static QFont emojiFont(const QFont &base);
    // The ranges of `text` that are emoji, each set in emojiFont(base).
    static QList<QTextLayout::FormatRange> formats(const QString &text, const QFont &base);

    // The height of `text` wrapped at word boundaries to `width`.
    static qreal wrappedHeight(const QString &text, const QFont &font, qreal width);
    // Draws `text` wrapped at word boundaries inside `rect`, aligned by `alignment` (left, right
    // or centred horizontally; top, bottom or centred vertically), in the painter's pen.
    static void drawWrapped(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                            Qt::Alignment alignment);
};

} // namespace Vostrel
