#pragma once

#include "NoteEditor/editor/noteeditorlayout.h"
#include "NoteEditor/editor/notetaskitem.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace NoteEditor {

class NoteEditorController;
class NoteStore;
class WordCount;
class WordCountLabel;

// The editor of one note: a breadcrumb from the host's root page through the note's parent
// pages, and the note's Markdown, written back to the store as it is typed. The host hands in
// everything it decides (store, note, colours, layout, controller, root crumb and callbacks)
// and may hand in a new configuration at any time; the note's text survives that.
//
// Main thread only. The store must outlive the editor.
class NoteEditor : public QWidget
{
    Q_OBJECT

public:
    using OpenAction = std::function<void(const std::optional<QUuid> &)>;
    using GroupIntoTaskAction = std::function<void(const QList<NoteTaskItem> &, std::function<void(bool)>)>;
    using SpinnerFactory = std::function<QWidget *(double side)>;

    struct Configuration
    {
        NoteStore *store = nullptr;
        QUuid noteID;
        QColor accentColor;
        NoteEditorLayout layout;
        // Only the editor that has it answers the application's requests, while it is shown.
        NoteEditorController *controller = nullptr;
        QString rootTitle;
        QImage rootIcon; // null for none
        OpenAction onOpen;                  // none: the root crumb
        GroupIntoTaskAction onGroupIntoTask; // the completion says whether a task was made
        SpinnerFactory makeSpinner;
    };

    explicit NoteEditor(Configuration configuration, QWidget *parent = nullptr);
    ~NoteEditor() override;

    void setConfiguration(Configuration configuration);
    const Configuration &configuration() const { return m_configuration; }

    QPlainTextEdit *textEdit() const { return m_text; }
    // Root first, then the note's ancestors; the note itself is the last, plain label.
    QList<QToolButton *> crumbs() const;
    int wordCount() const;
    // Shown while the store does not know the note yet.
    QWidget *spinner() const { return m_spinner; }

    // The items of whole lines between the two lines, title line excluded: list markers
    // dropped, a checked box marking a done item; empty lines skipped.
    static QList<NoteTaskItem> taskItems(const QStringList &lines);
    // Hands the selected lines to the host; once it made a task, they leave the note.
    void groupSelectionIntoTask();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyConfiguration(bool noteChanged);
    void updateControllerConnection();
    void rebuildCrumbs();
    void reloadText();
    void textEdited();
    void storeChanged();
    void insertSubpage();
    void placeColumn();
    void updateWordCount();

    Configuration m_configuration;
    QPointer<NoteEditorController> m_connectedController;
    QMetaObject::Connection m_storeConnection[2];
    QHBoxLayout *m_crumbRow = nullptr;
    QList<QToolButton *> m_crumbButtons;
    QStringList m_crumbKey;
    QImage m_crumbIcon;
    QLabel *m_noteCrumb = nullptr;
    QPlainTextEdit *m_text = nullptr;
    WordCount *m_wordCount = nullptr;
    WordCountLabel *m_wordCountLabel = nullptr;
    QWidget *m_spinner = nullptr;
    bool m_applyingStore = false;
};

} // namespace NoteEditor
