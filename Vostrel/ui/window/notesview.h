#pragma once

#include "NoteEditor/editor/noteeditor.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/values/colorscheme.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace Vostrel {

class NavigationManager;

// The page of one note in a pane: the note editor over the application's note store, wired to
// the navigation for its breadcrumb, to the task modal for grouping blocks into a task, and to
// the notes manager's controller while its note is the focused one. Everything handed to the
// editor is worked out again on each evaluation (a focus, list, feature or appearance change).
class NotesView : public QWidget
{
    Q_OBJECT
public:
    NotesView(NavigationManager *navigation, QUuid noteID, std::optional<ItemCollection> collection,
              double pagePadding, double headerInset, QWidget *parent = nullptr);

    QUuid noteID() const { return m_noteID; }
    const std::optional<ItemCollection> &collection() const { return m_collection; }
    NoteEditor::NoteEditor *editor() const { return m_editor; }

    // The page at the root of the breadcrumb.
    NavigationPage rootPage() const;
    // The layout for a screen of that width.
    static NoteEditor::NoteEditorLayout editorLayout(double screenWidth, double pagePadding, double headerInset,
                                                     ColorScheme scheme);
    // The shared controller while the focused pane shows this note; none otherwise.
    NoteEditor::NoteEditorController *editorController() const;
    // Where the screen width comes from; the shared screen observer unless a test says otherwise.
    void setScreenWidthSource(std::function<double()> source);

    void openFromBreadcrumb(const std::optional<QUuid> &noteID);
    void groupIntoTask(const QList<NoteEditor::NoteTaskItem> &items, std::function<void(bool)> finish);

    // Hands the editor a fresh configuration.
    void evaluate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NoteEditor::NoteEditor::Configuration configuration() const;
    QImage rootIcon(ColorScheme scheme) const;
    void watchSelectedTab();
    void scheduleEvaluation();

    QPointer<NavigationManager> m_navigation;
    QUuid m_noteID;
    std::optional<ItemCollection> m_collection;
    double m_pagePadding;
    double m_headerInset;
    std::function<double()> m_screenWidth;
    NoteEditor::NoteEditor *m_editor = nullptr;
    std::optional<ColorScheme> m_evaluatedScheme;
    bool m_evaluationScheduled = false;
};

} // namespace Vostrel
