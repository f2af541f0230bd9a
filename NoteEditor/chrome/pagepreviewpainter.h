#pragma once

#include "NoteEditor/store/pagepreview.h"

#include <QtCore/QRectF>

class QPainter;

namespace NoteEditor {

// Draws a miniature page of grey bars for the lines of a page preview.
class PagePreviewPainter
{
public:
    static void paint(const QList<PagePreview::Line> &lines, QPainter *painter, bool dark,
                      const QRectF &rect, double cornerRadius);
};

} // namespace NoteEditor
