#include "Vostrel/values/custompickerprotocol.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// Gives only what every conformer must.
struct Bare
{
    static QString pickerTitle() { return u"Date"_qs; }
    static Icon pickerIcon() { return Icon::symbol(u"ryx.calendar.fill"_qs); }
};

// Gives its own title and icon only.
struct Titled
{
    QString name;
    static QString pickerTitle() { return u"Agent"_qs; }
    static Icon pickerIcon() { return Icon::symbol(u"ryx.agent.fill"_qs); }
    QString pickerEntryTitle() const { return name; }
    std::optional<Icon> pickerEntryIcon() const { return Icon::emoji(u"🤖"_qs); }
};

// A focus item that may have no icon, and everything else of its own.
struct Full
{
    bool hasIcon = false;
    static QString pickerTitle() { return u"Focus"_qs; }
    static Icon pickerIcon() { return Icon::symbol(u"ryx.target"_qs); }
    QString pickerEntryTitle() const { return u"Write"_qs; }
    std::optional<QString> pickerSubtitle() const { return u"Today"_qs; }
    std::optional<Icon> pickerEntryIcon() const
    {
        return hasIcon ? std::optional<Icon>(Icon::symbol(u"ryx.checklist.fill"_qs)) : std::nullopt;
    }
    QString selectedTitle() const { return u"Writing"_qs; }
    std::optional<QColor> tint() const { return QColor(Qt::red); }
};

struct NotAConformer
{
    QString pickerEntryTitle() const { return {}; }
};

static_assert(CustomPickerProtocol<Bare>);
static_assert(CustomPickerProtocol<Full>);
static_assert(!CustomPickerProtocol<NotAConformer>);

} // namespace

TEST(CustomPickerProtocol, BareConformerUsesThePickersTitleAndIcon)
{
    const Bare value;
    EXPECT_EQ(pickerEntryTitle(value), u"Date"_qs);
    EXPECT_EQ(pickerSelectedTitle(value), u"Date"_qs);
    EXPECT_EQ(pickerEntryIcon(value), Icon::symbol(u"ryx.calendar.fill"_qs));
    EXPECT_EQ(pickerSelectedIcon(value), Icon::symbol(u"ryx.calendar.fill"_qs));
    EXPECT_FALSE(pickerEntrySubtitle(value).has_value());
    EXPECT_FALSE(pickerTint(value).has_value());
}

TEST(CustomPickerProtocol, OwnTitleAndIconCarryOverToTheChosenEntry)
{
    const Titled value{u"Scout"_qs};
    EXPECT_EQ(pickerEntryTitle(value), u"Scout"_qs);
    EXPECT_EQ(pickerSelectedTitle(value), u"Scout"_qs);
    EXPECT_EQ(pickerEntryIcon(value), Icon::emoji(u"🤖"_qs));
    EXPECT_EQ(pickerSelectedIcon(value), Icon::emoji(u"🤖"_qs));
}

TEST(CustomPickerProtocol, AnAbsentEntryIconStaysAbsentWhenChosen)
{
    for (const bool hasIcon : {false, true}) {
        const Full value{hasIcon};
        EXPECT_EQ(pickerEntryIcon(value).has_value(), hasIcon);
        EXPECT_EQ(pickerSelectedIcon(value), pickerEntryIcon(value));
        EXPECT_EQ(pickerSelectedTitle(value), u"Writing"_qs);
        EXPECT_EQ(pickerEntrySubtitle(value), std::optional<QString>(u"Today"_qs));
        EXPECT_EQ(pickerTint(value), std::optional<QColor>(QColor(Qt::red)));
    }
}
