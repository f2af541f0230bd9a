#include "Vostrel/ui/sidebar/emojitext.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// The share of pixels of `image` whose colour is clearly not a grey.
double emojiColouredShare(const QImage &image)
{
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                ++coloured;
        }
    }
    return double(coloured) / (image.width() * image.height());
}

QImage drawnEmoji(const QString &text)
{
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = QGuiApplication::font();
    font.setPixelSize(20);
    painter.setPen(QColor(60, 60, 60));
    EmojiText::drawWrapped(painter, QRectF(image.rect()), text, font, Qt::AlignCenter);
    return image;
}

TEST(EmojiTextTest, ClustersThatReadAsEmojiAreTold)
{
    const std::pair<const char16_t *, bool> cases[] = {
        {u"\u2764\uFE0F", true},            // red heart, asked for as emoji
        {u"\u2764", false},                  // the heart alone is text by default
        {u"\u2764\uFE0E", false},            // and asked for as text
        {u"\u2615", true},                   // hot beverage: emoji by default
        {u"1\uFE0F\u20E3", true},            // a keycap
        {u"1", false},
        {u"a", false},
        {u"\U0001F91F\U0001F3FB", true},     // a hand with a skin tone
        {u"\U0001F1E8\U0001F1FF", true},     // a flag
        {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
        {u"\U0001F3E0", true},
        {u"\u00E9", false},
    };
    for (const auto &[text, emoji] : cases)
        EXPECT_EQ(EmojiText::isEmoji(QString::fromUtf16(text)), emoji) << QString::fromUtf16(text).toStdString();
}

TEST(EmojiTextTest, EmojiRangesAreSetInTheColourFont)
{
    ASSERT_TRUE(EmojiText::hasColorFont()) << "scripts/setup-deps installs fonts-noto-color-emoji";
    const QString text = QStringLiteral("Sun ☀️☕ and \U0001F91F\U0001F3FB!");
    const QList<QTextLayout::FormatRange> ranges = EmojiText::formats(text, QGuiApplication::font());
    QStringList parts;
    for (const QTextLayout::FormatRange &range : ranges) {
        parts.append(text.mid(range.start, range.length));
        EXPECT_EQ(range.format.font().families().value(0), EmojiText::colorFontFamily());
    }
    EXPECT_EQ(parts, (QStringList{QStringLiteral("☀️☕"), QStringLiteral("\U0001F91F\U0001F3FB")}));
}

TEST(EmojiTextTest, EmojiTheTextFontAlsoCoversDrawInColour)
{
    ASSERT_TRUE(EmojiText::hasColorFont()) << "scripts/setup-deps installs fonts-noto-color-emoji";
    for (const QString &emoji : {QStringLiteral("☀️"), QStringLiteral("❤️"), QStringLiteral("☕"),
                                 QStringLiteral("1️⃣"), QStringLiteral("\U0001F91F\U0001F3FB")})
        EXPECT_GT(emojiColouredShare(drawnEmoji(emoji)), 0.01) << emoji.toStdString();
    // Text stays in the text font.
    EXPECT_LT(emojiColouredShare(drawnEmoji(QStringLiteral("1"))), 0.01);
}

} // namespace
