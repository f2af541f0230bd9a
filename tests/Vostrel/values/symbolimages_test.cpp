#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/navigation/uilayout.h"
#include "Vostrel/records/devicemodel.h"
#include "Vostrel/values/symbolimages.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// Counts pixels that are not fully transparent.
int paintedPixels(const QImage &image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return painted;
}

using Catalogue = SymbolImages::Catalogue;

} // namespace

TEST(SymbolImages, EveryMappedNameDrawsAPicture)
{
    for (Catalogue catalogue : {Catalogue::symbol, Catalogue::systemSymbol, Catalogue::logo}) {
        const QStringList names = SymbolImages::names(catalogue);
        ASSERT_FALSE(names.isEmpty());
        for (const QString &name : names) {
            const auto path = SymbolImages::resourcePath(catalogue, name);
            ASSERT_TRUE(path.has_value()) << qPrintable(name);
            EXPECT_TRUE(QFile::exists(*path)) << qPrintable(name + " -> " + *path);
            const auto image = SymbolImages::image(catalogue, name, QSize(24, 24));
            ASSERT_TRUE(image.has_value()) << qPrintable(name);
            EXPECT_EQ(image->size(), QSize(24, 24));
            EXPECT_GT(paintedPixels(*image), 0) << qPrintable(name);
        }
    }
}

TEST(SymbolImages, OwnSymbolsAreDottedRyxNames)
{
    static const QRegularExpression pattern(QStringLiteral("^ryx\\.[a-z0-9]+(\\.[a-z0-9]+)*$"));
    const QStringList names = SymbolImages::names(Catalogue::symbol);
    EXPECT_GE(names.size(), 288);
    for (const QString &name : names)
        EXPECT_TRUE(pattern.match(name).hasMatch()) << qPrintable(name);
}

TEST(SymbolImages, NamesUsedAcrossTheApplicationResolve)
{
    struct Case
    {
        Catalogue catalogue;
        QString name;
    };
    std::vector<Case> cases{
        {Catalogue::symbol, "ryx.checklist.fill"}, {Catalogue::symbol, "ryx.calendar.fill"},
        {Catalogue::symbol, "ryx.chart.bar.fill"}, {Catalogue::symbol, "ryx.agent.fill"},
        {Catalogue::symbol, "ryx.route.fill"},     {Catalogue::symbol, "ryx.plug.fill"},
        {Catalogue::symbol, "ryx.house.fill"},     {Catalogue::symbol, "ryx.invitation.fill"},
    };
    for (DeviceModel model : allDeviceModels())
        cases.push_back({Catalogue::systemSymbol, systemSymbolName(model)});
    for (MCPApp app : MCPApp::allCases())
        cases.push_back({Catalogue::logo, app.icon().text()});
    for (UILayout layout : allUILayouts())
        cases.push_back({Catalogue::symbol, tabIcon(layout)->text()});
    for (const Case &c : cases) {
        EXPECT_TRUE(SymbolImages::resourcePath(c.catalogue, c.name).has_value()) << qPrintable(c.name);
        EXPECT_FALSE(SymbolImages::icon(c.catalogue, c.name).isNull()) << qPrintable(c.name);
    }
}

TEST(SymbolImages, CataloguesAreSeparate)
{
    EXPECT_TRUE(SymbolImages::resourcePath(Catalogue::systemSymbol, u"macbook").has_value());
    EXPECT_FALSE(SymbolImages::resourcePath(Catalogue::symbol, u"macbook").has_value());
    EXPECT_FALSE(SymbolImages::resourcePath(Catalogue::systemSymbol, u"ryx.checklist.fill").has_value());
    EXPECT_TRUE(SymbolImages::icon(Icon::systemSymbol("ryx.checklist.fill")).isNull());
    EXPECT_FALSE(SymbolImages::icon(Icon::symbol("ryx.checklist.fill")).isNull());
    EXPECT_TRUE(SymbolImages::icon(Icon::emoji("ryx.checklist.fill")).isNull());
    EXPECT_TRUE(SymbolImages::icon(Icon::circle()).isNull());
}

TEST(SymbolImages, RefusesUnknownNamesAndEmptySizes)
{
    struct Case
    {
        QString name;
        QSize size;
        SymbolImageError::Code code;
    };
    const Case cases[] = {
        {"ryx.no.such.symbol", QSize(16, 16), SymbolImageError::Code::unknownName},
        {"", QSize(16, 16), SymbolImageError::Code::unknownName},
        {"RYX.CHECKLIST.FILL", QSize(16, 16), SymbolImageError::Code::unknownName},
        {"ryx.checklist.fill", QSize(0, 16), SymbolImageError::Code::emptySize},
        {"ryx.checklist.fill", QSize(16, 0), SymbolImageError::Code::emptySize},
        {"ryx.checklist.fill", QSize(-4, -4), SymbolImageError::Code::emptySize},
    };
    for (const Case &c : cases) {
        const auto image = SymbolImages::image(Catalogue::symbol, c.name, c.size);
        ASSERT_FALSE(image.has_value()) << qPrintable(c.name);
        EXPECT_EQ(image.error().code, c.code) << qPrintable(c.name);
        EXPECT_FALSE(image.error().message.isEmpty());
    }
    EXPECT_TRUE(SymbolImages::icon(Catalogue::symbol, u"ryx.no.such.symbol").isNull());
}

TEST(SymbolImages, TintColoursEveryPaintedPixelAndKeepsProportions)
{
    const auto image = SymbolImages::image(Catalogue::symbol, u"ryx.checklist.fill", QSize(40, 20), QColor(Qt::red));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(40, 20));
    int painted = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const QColor pixel = image->pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++painted;
            EXPECT_EQ(pixel.green(), 0);
            EXPECT_EQ(pixel.blue(), 0);
            // A square picture drawn into a wide box stays in the middle square.
            EXPECT_GE(x, 10);
            EXPECT_LT(x, 30);
        }
    }
    EXPECT_GT(painted, 0);
}
