#pragma once

#include <QtCore/QObject>

namespace NoteEditor {

// How the application drives the note editor that is open in the focused pane: the editor
// connects to the requests and carries them out on its document.
class NoteEditorController : public QObject
{
    Q_OBJECT
public:
    explicit NoteEditorController(QObject *parent = nullptr);
    ~NoteEditorController() override;

    // Asks the open editor for a new sub-page at its cursor (or after its selected blocks).
    void insertSubpage();

Q_SIGNALS:
    void insertSubpageRequested();
};

} // namespace NoteEditor
