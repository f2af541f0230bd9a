#include "Vostrel/services/composioapp.h"
#include "Vostrel/services/composioerror.h"
#include "Vostrel/services/plugincategory.h"

#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(PluginCategory, TitlesAndSizesInCatalogueOrder)
{
    const struct
    {
        PluginCategory category;
        const char *title;
        size_t apps;
    } cases[] = {
        {PluginCategory::featured, "Featured", 6},
        {PluginCategory::productivity, "Productivity", 20},
        {PluginCategory::projectManagement, "Project Management", 13},
        {PluginCategory::files, "Files & Storage", 6},
        {PluginCategory::communication, "Communication", 9},
        {PluginCategory::development, "Development", 13},
        {PluginCategory::design, "Design", 6},
        {PluginCategory::sales, "Sales & CRM", 12},
        {PluginCategory::marketing, "Marketing & Social", 17},
        {PluginCategory::finance, "Finance & Commerce", 7},
        {PluginCategory::analytics, "Analytics & Data", 7},
        {PluginCategory::research, "Research & AI", 6},
        {PluginCategory::support, "Customer Support", 4},
        {PluginCategory::media, "Media", 2},
    };
    ASSERT_EQ(std::size(cases), allPluginCategories.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allPluginCategories[i], cases[i].category);
        EXPECT_EQ(title(cases[i].category), QString::fromUtf8(cases[i].title));
        const auto list = apps(cases[i].category);
        EXPECT_EQ(list.size(), cases[i].apps) << cases[i].title;
        for (const auto &app : list)
            EXPECT_EQ(app->category(), cases[i].category) << app->slug().toStdString();
    }
}

TEST(ComposioCatalogue, WholeCatalogueIsUniqueAndWellFormed)
{
    const auto all = allComposioApps();
    ASSERT_EQ(all.size(), 128u);
    EXPECT_EQ(all.front()->slug(), u"gmail"_qs);
    EXPECT_EQ(all.back()->slug(), u"spotify"_qs);
    QSet<QString> slugs;
    QSet<QString> names;
    for (const auto &app : all) {
        slugs.insert(app->slug());
        names.insert(app->name());
        EXPECT_EQ(app->id(), app->slug());
        for (QChar c : app->slug())
            EXPECT_TRUE((c >= u'a' && c <= u'z') || c == u'_') << app->slug().toStdString();
        EXPECT_FALSE(app->detail().isEmpty()) << app->slug().toStdString();
        EXPECT_LE(app->detail().size(), 35) << app->slug().toStdString();
        EXPECT_FALSE(app->detail().endsWith(u'.')) << app->slug().toStdString();
        EXPECT_TRUE(app->accounts().isEmpty());
        EXPECT_FALSE(app->connectionAttempt().has_value());
        EXPECT_FALSE(app->supportsMultipleAccounts());
    }
    EXPECT_EQ(slugs.size(), 128);
    EXPECT_EQ(names.size(), 128);
}

TEST(ComposioCatalogue, QuotedEntries)
{
    const auto all = allComposioApps();
    const struct
    {
        const char *slug;
        const char *name;
        const char *detail;
        PluginCategory category;
    } cases[] = {
        {"googledrive", "Google Drive", "Drive files, Docs and Slides", PluginCategory::featured},
        {"github", "GitHub", "Issues, pull requests and repos", PluginCategory::featured},
        {"googlesheets", "Google Sheets", "Read and edit spreadsheets", PluginCategory::productivity},
        {"ticktick", "TickTick", "Lists and tasks", PluginCategory::productivity},
        {"linear", "Linear", "Track issues and projects", PluginCategory::projectManagement},
        {"box", "Box", "Files and folders", PluginCategory::files},
        {"neon", "Neon", "Serverless Postgres", PluginCategory::development},
        {"zeplin", "Zeplin", "Designs, components and styleguides", PluginCategory::design},
        {"google_search_console", "Search Console", nullptr, PluginCategory::marketing},
        {"perplexityai", "Perplexity", "Answers with sources", PluginCategory::research},
        {"gorgias", "Gorgias", "Tickets and customers", PluginCategory::support},
    };
    for (const auto &c : cases) {
        ComposioApp *app = findComposioApp(all, QString::fromUtf8(c.slug));
        ASSERT_NE(app, nullptr) << c.slug;
        EXPECT_EQ(app->name(), QString::fromUtf8(c.name));
        if (c.detail) {
            EXPECT_EQ(app->detail(), QString::fromUtf8(c.detail));
        }
        EXPECT_EQ(app->category(), c.category) << c.slug;
    }
    EXPECT_EQ(findComposioApp(all, u"Gmail"), nullptr);
    EXPECT_EQ(findComposioApp(all, u"gmail")->name(), u"Gmail"_qs);
    EXPECT_EQ(findComposioApp(all, u""), nullptr);

    const auto media = apps(PluginCategory::media);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0]->name(), u"YouTube"_qs);
    EXPECT_EQ(media[1]->name(), u"Spotify"_qs);
}

TEST(ComposioApp, EveryCallBuildsFreshRecords)
{
    const auto first = apps(PluginCategory::featured);
    const auto second = apps(PluginCategory::featured);
    first[0]->setConnectionAttempt(QUuid::createUuid());
    first[0]->setAccounts({{u"a1"_qs, u"me@example.com"_qs}});
    EXPECT_NE(first[0].get(), second[0].get());
    EXPECT_EQ(first[0]->slug(), second[0]->slug());
    EXPECT_FALSE(second[0]->isConnecting());
    EXPECT_TRUE(second[0]->accounts().isEmpty());
}

TEST(ComposioApp, ConnectionStateNotifiesOnRealChangesOnly)
{
    ComposioApp app(u"slack"_qs, u"Slack"_qs, u"Read and send Slack messages"_qs, PluginCategory::featured);
    QSignalSpy attempts(&app, &ComposioApp::connectionAttemptChanged);
    QSignalSpy multiple(&app, &ComposioApp::supportsMultipleAccountsChanged);
    QSignalSpy accounts(&app, &ComposioApp::accountsChanged);

    EXPECT_FALSE(app.isConnecting());
    const QUuid attempt = QUuid::createUuid();
    app.setConnectionAttempt(attempt);
    app.setConnectionAttempt(attempt);
    EXPECT_TRUE(app.isConnecting());
    EXPECT_EQ(attempts.count(), 1);
    app.setConnectionAttempt(std::nullopt);
    EXPECT_FALSE(app.isConnecting());
    EXPECT_EQ(attempts.count(), 2);

    app.setSupportsMultipleAccounts(true);
    app.setSupportsMultipleAccounts(true);
    app.setSupportsMultipleAccounts(false);
    EXPECT_EQ(multiple.count(), 2);

    const QList<ComposioApp::Account> list{{u"a"_qs, u"Work"_qs}, {u"b"_qs, u"Home"_qs}};
    app.setAccounts(list);
    app.setAccounts(list);
    EXPECT_EQ(accounts.count(), 2); // accounts have no equality
    ASSERT_EQ(app.accounts().size(), 2);
    EXPECT_EQ(app.accounts()[1].label, u"Home"_qs);
}

TEST(ComposioApp, LetterBadgeLogos)
{
    const auto all = allComposioApps();
    const QImage gmail = findComposioApp(all, u"gmail")->logoImage(64);
    const QImage slack = findComposioApp(all, u"slack")->logoImage(64);
    ASSERT_EQ(gmail.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(gmail.pixel(0, 0)), 0);         // outside the circle
    EXPECT_EQ(qAlpha(gmail.pixel(6, 32)), 255);      // on the badge, left of the letter
    EXPECT_NE(gmail.pixel(6, 32), slack.pixel(6, 32)); // each slug keeps its own colour
    EXPECT_EQ(gmail, findComposioApp(allComposioApps(), u"gmail")->logoImage(64));
    EXPECT_TRUE(findComposioApp(all, u"gmail")->logoImage(0).isNull());
}

TEST(ComposioError, InvalidResponseMessage)
{
    EXPECT_EQ(ComposioError{}.message(), u"Unexpected response from the Composio backend."_qs);
}
