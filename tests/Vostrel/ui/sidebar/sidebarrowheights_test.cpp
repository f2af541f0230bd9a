#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/ui/sidebar/emojitext.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/sidebar/sidebartext.h"
#include "Vostrel/values/icon.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cmath>

using namespace Vostrel;

namespace {

class SidebarRowHeightsTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        model = std::make_unique<SidebarOutlineModel>();
        model->setManagers(&data, navigation.get(), tasks.get(), &features, nullptr);
    }

    void showOutline()
    {
        view = std::make_unique<SidebarOutlineView>(model.get());
        view->resize(250, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    int heightOf(const QString &nodeId) const
    {
        const QModelIndex index = model->indexOfNode(nodeId);
        return index.isValid() ? view->visualRect(index).height() : -1;
    }

    // The share of pixels in `rect` of the viewport whose colour is clearly not a grey.
    double colouredShare(const QRect &rect) const
    {
        const QImage image = view->viewport()->grab(rect).toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
                if (spread > 40)
                    ++coloured;
            }
        }
        return image.isNull() ? 0 : double(coloured) / (image.width() * image.height());
    }

    std::unique_ptr<SidebarOutlineModel> model;
    std::unique_ptr<SidebarOutlineView> view;
};

TEST_F(SidebarRowHeightsTest, RowsAreAsTallAsTheirKind)
{
    SidebarTreeInputs inputs;
    inputs.generalPages = {page("inbox"), page("all")};
    inputs.morePageCount = 1;
    model->setInputs(inputs, false);
    showOutline();
    struct Case
    {
        const char *nodeId;
        int height;
    } cases[] = {
        {"page.inbox", 33}, {"page.all", 33}, {"more.general", 33}, {"header.agents", 47}, {"header.lists", 47},
    };
    for (const Case &c : cases)
        EXPECT_EQ(heightOf(QString::fromLatin1(c.nodeId)), c.height) << c.nodeId;
    // The lists' hint is as tall as its text wrapped at the outline's width.
    const int hint = heightOf(QStringLiteral("emptyState.lists"));
    EXPECT_EQ(hint, view->emptyStateHeight());
    const qreal textWidth = SidebarOutlineView::emptyStateTextRect(QRectF(0, 0, view->viewport()->width(), 0)).width();
    EXPECT_EQ(hint, int(std::ceil(EmojiText::wrappedHeight(SidebarText::listsEmptyState(true),
                                                            SidebarOutlineView::emptyStateFont(), textWidth))));
    EXPECT_GT(hint, 0);

    // Without a general page the outline opens with a header, which has no section above it.
    inputs.generalPages.clear();
    inputs.morePageCount = 0;
    model->setInputs(inputs);
    QApplication::processEvents();
    EXPECT_EQ(heightOf(QStringLiteral("header.agents")), 27);
    EXPECT_EQ(heightOf(QStringLiteral("header.lists")), 47);
    EXPECT_EQ(view->viewport()->geometry().top(), SidebarOutlineView::topInsetBeforeHeader);

    // A page above it again makes it an ordinary header.
    inputs.generalPages = {page("inbox")};
    model->setInputs(inputs);
    QApplication::processEvents();
    EXPECT_EQ(heightOf(QStringLiteral("header.agents")), 47);
    EXPECT_EQ(view->viewport()->geometry().top(), SidebarOutlineView::topInset);
}

TEST_F(SidebarRowHeightsTest, TheHintWrapsAnewAtAnotherWidth)
{
    model->reload();
    showOutline();
    const int wide = heightOf(QStringLiteral("emptyState.lists"));
    view->resize(120, 700);
    QApplication::processEvents();
    const int narrow = heightOf(QStringLiteral("emptyState.lists"));
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(narrow, view->emptyStateHeight());
}

TEST_F(SidebarRowHeightsTest, EmojiIconsAndTheListsHintDrawInColour)
{
    ASSERT_TRUE(EmojiText::hasColorFont()) << "scripts/setup-deps installs fonts-noto-color-emoji";
    // A sun the text font draws as a black outline of its own.
    List *list = addList(QStringLiteral("l1"), QStringLiteral("Summer"));
    list->setIcon(Icon::emoji(QStringLiteral("☀️")));
    model->reload();
    showOutline();
    const QRect row = view->visualRect(model->indexOfPage(NavigationPage::items(ItemCollection::list(list))));
    ASSERT_TRUE(row.isValid());
    const QRect icon(8, row.top(), 26, row.height());
    EXPECT_GT(colouredShare(icon), 0.05) << "the sun is drawn in colour";

    list->setArchivedAt(Platform::Date::now());
    model->reload();
    QApplication::processEvents();
    const QRect hint = view->visualRect(model->indexOfNode(QStringLiteral("emptyState.lists")));
    ASSERT_TRUE(hint.isValid());
    EXPECT_GT(colouredShare(hint), 0.002) << "the hand of the hint is drawn in colour";
}

} // namespace
