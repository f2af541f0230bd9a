#include "diagramsources.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace MermaidRender;

// Mangled diagram sources never crash a render; whatever is drawn fits the frame limits.
TEST(HostileSources, MangledSourcesRenderOrAreRefused)
{
    QRandomGenerator random(4711);
    const auto sources = DiagramSources::all();
    const QString noise = u"[](){}<>|:;,\"'-->==>.-.\\n<br/>&#9999999999;\u202E\u0000\uFFFF 1e309 -0 NaN"_qs;
    const DiagramTheme theme(true, u"DejaVu Sans"_qs);
    int drawn = 0;
    for (int round = 0; round < 240; ++round) {
        QString text = sources[qsizetype(random.bounded(int(sources.size())))].text;
        const int edits = 1 + int(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random.bounded(int(text.size()) + 1));
            switch (random.bounded(3)) {
            case 0:
                text.insert(at, noise.mid(random.bounded(int(noise.size())), 1 + int(random.bounded(6))));
                break;
            case 1:
                text.remove(at, 1 + int(random.bounded(5)));
                break;
            default:
                text.insert(at, text.mid(at, int(random.bounded(40))));
                break;
            }
        }
        const auto picture = MermaidRenderer::image(text, theme, ZuvedovIdovev::DiagramSpacing());
        if (!picture)
            continue;
        ++drawn;
        ASSERT_GT(picture->size().width(), 0) << text.toStdString();
        ASSERT_LT(picture->size().width(), 4000 + 12) << text.toStdString();
        ASSERT_LT(picture->size().height(), 4000 + 12) << text.toStdString();
        if (round % 12 == 0) {
            ASSERT_FALSE(picture->toImage(0.5).isNull()) << text.toStdString();
        }
    }
    EXPECT_GT(drawn, 40); // most small edits still leave a drawable diagram
}
