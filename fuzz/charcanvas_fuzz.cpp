#include "ZuvedovIdovev/scene/diagramscene.h"
#include "ZuvedovIdovev/terminal/asciirenderer.h"
#include "ZuvedovIdovev/terminal/canvas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Draws fuzzed flowchart summaries (any doubles, NaN and infinities included) on the character
// canvas and renders it; flowchart source is drawn too. Nothing may crash, hang or write past
// the 400 × 400 cells, and the plain drawing never holds an escape.

namespace {

using namespace ZuvedovIdovev;

double take(const uint8_t *&data, size_t &size)
{
    double value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] == 'f') {
        const QString source = u"flowchart TD\n"_qs
            + QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
        const auto text = ASCIIRenderer::asciiRenderFlowchart(source, ASCIIColorMode::plain,
                                                              TerminalBackground::dark);
        if (text && text->contains(u'\x1b'))
            __builtin_trap();
        return 0;
    }
    ++data;
    --size;
    DiagramScene scene;
    scene.size = QSizeF(take(data, size), take(data, size));
    while (size >= 8 * 4 && scene.nodes.size() + scene.edges.size() < 64) {
        const uint8_t kind = data[0];
        const double a = take(data, size), b = take(data, size), c = take(data, size), d = take(data, size);
        switch (kind % 3) {
        case 0:
            scene.nodes.append({u"n"_qs, QRectF(a, b, c, d), bool(kind & 4), bool(kind & 8)});
            break;
        case 1:
            scene.edges.append({{QPointF(a, b), QPointF(c, d), QPointF(a, d)}, std::nullopt});
            break;
        default:
            scene.labels.append({u"label"_qs, QRectF(a, b, c, d), qint64(kind & 1), true});
        }
    }
    const auto drawing = ASCIIRenderer::drawScene(scene, {{u"n"_qs, u"a\nbc"_qs}}, {}, ASCIIColorMode::plain,
                                                  TerminalBackground::light);
    const QStringList rows = drawing.text.split(u'\n');
    if (rows.size() > 400 || drawing.text.contains(u'\x1b'))
        __builtin_trap();
    Canvas canvas(qsizetype(size % 50) - 3, qsizetype(size % 7) - 1, ASCIIColorMode::truecolor);
    canvas.put(qsizetype(size % 5), qsizetype(size % 3), U'x', ANSIColor(1, 2, 3));
    (void)canvas.render();
    return 0;
}
