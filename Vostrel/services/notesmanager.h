#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace NoteEditor {
class NoteEditorController;
}

namespace Vostrel {

class DataManager;
class List;
class NavigationManager;

// Makes note pages from the application's commands and opens them.
class NotesManager : public QObject
{
    Q_OBJECT
public:
    explicit NotesManager(QObject *parent = nullptr);
    ~NotesManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    NavigationManager *navigationManager() const;
    void setNavigationManager(NavigationManager *manager);
    // Drives the note editor open in the focused pane.
    NoteEditor::NoteEditorController &editorController() const { return *m_editorController; }

    // An untitled note, filed in `list` when one is given, opened at once. With a note open in
    // the focused pane the open editor adds a sub-page instead, and the list is not used.
    void createNote(List *list = nullptr);

private:
    QPointer<DataManager> m_dataManager;
    QPointer<NavigationManager> m_navigationManager;
    std::unique_ptr<NoteEditor::NoteEditorController> m_editorController;
};

} // namespace Vostrel
