#include "Vostrel/navigation/noteitem.h"

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(NoteItem, TitlesAndLocations)
{
    const QUuid id = QUuid::createUuid();
    struct Case
    {
        QString title;
        std::optional<QString> parentTitle;
        const char *shownTitle;
        const char *location;
    };
    const Case cases[] = {
        {"Plans", std::nullopt, "Plans", "Notes"},
        {"", std::nullopt, "Untitled", "Notes"},
        {"Plans", QStringLiteral("Trips"), "Plans", "Trips"},
        {"Plans", QStringLiteral(""), "Plans", "Untitled"},
        {" ", QStringLiteral(" "), " ", " "},
    };
    for (const Case &c : cases) {
        const NoteItem item = NoteItem::make(id, c.title, "body", c.parentTitle);
        EXPECT_EQ(item.id, id);
        EXPECT_EQ(item.title, QString::fromUtf8(c.shownTitle));
        EXPECT_EQ(item.location, QString::fromUtf8(c.location));
        EXPECT_EQ(item.text, "body");
    }
}

TEST(NoteItem, EqualityAndHashCoverEveryField)
{
    const NoteItem base{QUuid::createUuid(), "T", "Notes", "x"};
    NoteItem other = base;
    EXPECT_EQ(base, other);
    EXPECT_EQ(qHash(base), qHash(other));
    other.text = "y";
    EXPECT_NE(base, other);
    EXPECT_NE(qHash(base), qHash(other));
    other = base;
    other.location = "Untitled";
    EXPECT_NE(base, other);
    other = base;
    other.id = QUuid::createUuid();
    EXPECT_NE(base, other);
}
