// The section header row and its in-place title field; keys are sent through the window.
#include "Vostrel/ui/design/addbutton.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/design/sectionheader.h"
#include "Vostrel/ui/design/sectionheadertitletextfield.h"
#include "Vostrel/values/theme.h"
#include "support/windowactivation.h"

#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(SectionHeader, ButtonsByTheClosuresGiven)
{
    const auto noop = [] {};
    struct Case
    {
        bool dismiss;
        bool keep;
        bool add;
        QStringList tooltips;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {QStringLiteral("Dismiss All")}},
        {false, true, false, {QStringLiteral("Keep All")}},
        {true, true, true, {QStringLiteral("Dismiss All"), QStringLiteral("Keep All"), QStringLiteral("New Task")}},
    };
    for (const Case &c : cases) {
        SectionHeader::Fields fields;
        fields.title = QStringLiteral("Overdue");
        fields.itemsUnit = QStringLiteral("Task");
        if (c.dismiss)
            fields.onDismissAll = noop;
        if (c.keep)
            fields.onKeepAll = noop;
        if (c.add)
            fields.onAdd = noop;
        SectionHeader header(fields);
        QStringList tooltips;
        for (AddButton *button : header.buttons())
            tooltips.append(button->helpText());
        EXPECT_EQ(tooltips, c.tooltips);
        EXPECT_EQ(header.rescheduleButton(), nullptr);
    }
    SectionHeader::Fields blank;
    blank.itemsUnit = QString();
    blank.onAdd = noop;
    SectionHeader unnamed(blank);
    ASSERT_EQ(unnamed.buttons().size(), 1);
    EXPECT_EQ(unnamed.buttons().first()->helpText(), QStringLiteral("New ")); // the trailing blank stays
}

TEST(SectionHeader, IconSlotDotAndLayout)
{
    SectionHeader::Fields plain;
    plain.title = QStringLiteral("Notes");
    SectionHeader bare(plain);
    EXPECT_EQ(bare.iconSlot(), nullptr);
    bare.resize(400, 50);
    bare.show();
    // No icon: the title starts at the 15-point leading padding; the pill fills the row.
    EXPECT_EQ(bare.titleField()->mapTo(&bare, QPoint(0, 0)).x(), 15);
    EXPECT_EQ(bare.pill()->width(), 400 - 30);
    EXPECT_EQ(bare.layout()->contentsMargins(), QMargins(15, 15, 15, 6));

    SectionHeader::Fields both = plain;
    both.icon = Icon::symbol(QStringLiteral("ryx.calendar"));
    both.colorIndicator = QColor(Qt::red);
    SectionHeader dotted(both);
    ASSERT_NE(dotted.iconSlot(), nullptr);
    EXPECT_EQ(qobject_cast<IconView *>(dotted.iconSlot()), nullptr); // the dot wins
    dotted.resize(400, 50);
    const QImage image = dotted.grab().toImage();
    const QPoint centre = dotted.iconSlot()->mapTo(&dotted, QPoint(8, 7));
    EXPECT_GT(image.pixelColor(centre).red(), 200);
    EXPECT_LT(image.pixelColor(centre).green(), 80);

    SectionHeader::Fields iconOnly = plain;
    iconOnly.icon = Icon::symbol(QStringLiteral("ryx.calendar"));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget host;
        Theme::setScheme(&host, scheme);
        auto *header = new SectionHeader(iconOnly, &host);
        auto *icon = qobject_cast<IconView *>(header->iconSlot());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->iconSize(), IconSize::fixed(12));
        EXPECT_EQ(icon->foreground(), Theme::named(u"ControlLabelProminent", scheme));
    }

    SectionHeader::Fields overdue = plain;
    Task *task = nullptr; // the menu only carries the tasks to its owner's choices
    overdue.rescheduleTasks = {task};
    QList<Task *> offered;
    overdue.rescheduleMenu = [&](QMenu *menu, const QList<Task *> &tasks) {
        offered = tasks;
        menu->addAction(QStringLiteral("Today"));
    };
    SectionHeader withMenu(overdue);
    ASSERT_NE(withMenu.rescheduleButton(), nullptr);
    EXPECT_EQ(withMenu.rescheduleButton()->text(), QStringLiteral("Reschedule"));
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(withMenu.rescheduleButton()->menu()->actions().size(), 1);
}

TEST(SectionHeader, TapReachesThroughTheTitleAtRest)
{
    int taps = 0;
    SectionHeader::Fields fields;
    fields.title = QStringLiteral("Inbox");
    fields.onTap = [&] { ++taps; };
    SectionHeader header(fields);
    header.resize(400, 50);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    const QPoint onTitle = header.titleField()->mapTo(&header, QPoint(5, header.titleField()->height() / 2));
    QTest::mouseClick(header.windowHandle(), Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(header.titleField()->hasFocus());

    SectionHeader::Fields silent;
    silent.title = QStringLiteral("Inbox");
    SectionHeader quiet(silent);
    quiet.resize(400, 50);
    quiet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&quiet));
    QTest::mouseClick(quiet.windowHandle(), Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(taps, 1);
}

TEST(SectionHeaderTitleTextField, MeasuresTextOrPlaceholder)
{
    SectionHeaderTitleTextField field;
    field.setTitlePlaceholder(QStringLiteral("Untitled section"));
    const QFontMetricsF metrics(field.font());
    EXPECT_EQ(field.measuredSize().width(), int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Untitled section")))) + 4);
    field.setBoundText(QStringLiteral("Groceries"));
    const int measured = field.measuredSize().width();
    EXPECT_EQ(measured, int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Groceries")))) + 4);
    EXPECT_EQ(field.widthFor(measured + 120), measured);
    EXPECT_EQ(field.widthFor(10), 10);
    EXPECT_EQ(field.widthFor(std::nullopt), measured);
    // Not in a shown window: editable, but no keyboard focus.
    field.beginEditing();
    EXPECT_TRUE(field.isEditing());
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(field.widthFor(measured + 120), measured + 120);
    EXPECT_EQ(field.widthFor(10), 10);
}

TEST(SectionHeaderTitleTextField, EditsInPlaceAndHandsTheKeyboardBack)
{
    QListView list;
    list.resize(400, 300);
    auto *layout = new QVBoxLayout(list.viewport());
    QString bound = QStringLiteral("Groceries");
    SectionHeader::Fields fields;
    fields.title = bound;
    fields.editableTitle = SectionHeader::Binding{bound, [&](const QString &value) { bound = value; }};
    auto *header = new SectionHeader(fields);
    layout->addWidget(header);
    layout->addStretch(1);
    ASSERT_TRUE(TestSupport::showActive(&list));
    SectionHeaderTitleTextField *field = header->titleField();

    field->beginEditing();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(list.windowHandle(), Qt::Key_S);
    EXPECT_EQ(bound, QStringLiteral("Groceriess")); // appended at the end, written at once
    // The owner's change while editing does not replace the typed text.
    field->setBoundText(QStringLiteral("Shopping"));
    EXPECT_EQ(field->text(), QStringLiteral("Groceriess"));
    QTest::keyClick(list.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(bound, QStringLiteral("Groceriess")); // Escape keeps it
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(list.hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("Shopping")); // shown once editing ended

    // Return with the text emptied stores the empty string.
    field->beginEditing();
    QTest::keyClick(list.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list.windowHandle(), Qt::Key_Backspace);
    QTest::keyClick(list.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(bound, QString());
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(field->text().isEmpty());
}
