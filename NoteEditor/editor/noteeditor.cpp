#include "NoteEditor/editor/noteeditor.h"

#include "NoteEditor/document/blockkind.h"
#include "NoteEditor/editor/editorstyle.h"
#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"
#include "NoteEditor/store/wordcount.h"
#include "NoteEditor/store/wordcountlabel.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPixmap>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

// The text view with its column set by margins around the viewport, so that the scroll bar
// stays at the page's edge.
class NoteTextEdit final : public QPlainTextEdit
{
public:
    using QPlainTextEdit::setViewportMargins;
};

// The selected whole lines of the text: first and last block number.
std::pair<int, int> selectedLines(const QPlainTextEdit &edit)
{
    const QTextCursor cursor = edit.textCursor();
    QTextCursor start(edit.document());
    start.setPosition(cursor.selectionStart());
    QTextCursor end(edit.document());
    end.setPosition(cursor.selectionEnd());
    int last = end.blockNumber();
    // A selection that ends at the very start of a line does not take that line.
    if (cursor.hasSelection() && end.positionInBlock() == 0 && last > start.blockNumber())
        --last;
    return {start.blockNumber(), last};
}

QStringList linesOf(const QPlainTextEdit &edit, int first, int last)
{
    QStringList lines;
    for (QTextBlock block = edit.document()->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next())
        lines << block.text();
    return lines;
}

} // namespace

NoteEditor::NoteEditor(Configuration configuration, QWidget *parent)
    : QWidget(parent), m_configuration(std::move(configuration))
{
    setObjectName(QStringLiteral("noteEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *crumbs = new QWidget;
    crumbs->setObjectName(QStringLiteral("breadcrumb"));
    m_crumbRow = new QHBoxLayout(crumbs);
    m_crumbRow->setSpacing(2);
    m_noteCrumb = new QLabel;
    m_noteCrumb->setTextFormat(Qt::PlainText);
    m_crumbRow->addWidget(m_noteCrumb);
    m_crumbRow->addStretch(1);
    column->addWidget(crumbs);

    m_text = new NoteTextEdit;
    m_text->setObjectName(QStringLiteral("noteText"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFont(EditorStyle::textStyle(BlockKind::paragraph).font);
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setAutoFillBackground(false);
    m_text->setContextMenuPolicy(Qt::NoContextMenu); // the editor's own menu, see contextMenuEvent
    column->addWidget(m_text, 1);

    m_wordCount = new WordCount(this);
    m_wordCountLabel = new WordCountLabel(m_wordCount);
    column->addWidget(m_wordCountLabel);

    connect(m_text, &QPlainTextEdit::textChanged, this, &NoteEditor::textEdited);
    applyConfiguration(true);
}

NoteEditor::~NoteEditor() = default;

void NoteEditor::setConfiguration(Configuration configuration)
{
    const bool noteChanged = configuration.noteID != m_configuration.noteID
                             || configuration.store != m_configuration.store;
    m_configuration = std::move(configuration);
    applyConfiguration(noteChanged);
}

void NoteEditor::applyConfiguration(bool noteChanged)
{
    NoteStore *store = m_configuration.store;
    if (noteChanged) {
        disconnect(m_storeConnection[0]);
        disconnect(m_storeConnection[1]);
        if (store) {
            m_storeConnection[0] = connect(store, &NoteStore::revisionsChanged, this, &NoteEditor::storeChanged);
            m_storeConnection[1] = connect(store, &NoteStore::allSummariesChanged, this, &NoteEditor::storeChanged);
        }
        reloadText();
    }

    updateControllerConnection();

    // Only these roles are the editor's own; text colours come from the host.
    QPalette own;
    QColor selection = m_configuration.layout.backgroundColor.isValid() ? m_configuration.layout.backgroundColor
                                                                        : m_configuration.accentColor;
    if (selection.isValid()) {
        selection.setAlphaF(0.14);
        own.setColor(QPalette::Highlight, selection);
        own.setColor(QPalette::HighlightedText, palette().color(QPalette::Text));
    }
    own.setColor(QPalette::Base, Qt::transparent);
    setPalette(own);
    m_wordCountLabel->setVisible(m_configuration.layout.showsWordCount);
    rebuildCrumbs();
    placeColumn();
}

void NoteEditor::updateControllerConnection()
{
    // Only the editor handed the controller answers it, and only while it is on screen: a
    // controller moving to another editor, or an editor being taken away, lets go of it.
    NoteEditorController *wanted = isVisible() ? m_configuration.controller : nullptr;
    if (m_connectedController == wanted)
        return;
    if (m_connectedController)
        disconnect(m_connectedController, nullptr, this, nullptr);
    m_connectedController = wanted;
    if (m_connectedController)
        connect(m_connectedController, &NoteEditorController::insertSubpageRequested, this, &NoteEditor::insertSubpage);
}

void NoteEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateControllerConnection();
}

void NoteEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateControllerConnection();
}

QList<QToolButton *> NoteEditor::crumbs() const
{
    return m_crumbButtons;
}

int NoteEditor::wordCount() const
{
    return m_wordCount->value();
}

void NoteEditor::rebuildCrumbs()
{
    // Rebuilt only when something they show changed: typing calls this on every key.
    QStringList key{m_configuration.rootTitle};
    if (NoteStore *store = m_configuration.store) {
        for (const NoteSummary &summary : store->path(m_configuration.noteID))
            key << summary.id().toString() << summary.title();
    }
    if (key == m_crumbKey && m_configuration.rootIcon == m_crumbIcon && !m_crumbButtons.isEmpty())
        return;
    m_crumbKey = key;
    m_crumbIcon = m_configuration.rootIcon;
    for (QToolButton *button : std::as_const(m_crumbButtons))
        delete button;
    m_crumbButtons.clear();
    const auto addCrumb = [this](const QString &title, const std::optional<QUuid> &target, const QImage &icon) {
        auto *button = new QToolButton;
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(title.isEmpty() ? tr("Untitled") : title);
        if (!icon.isNull()) {
            button->setIcon(QPixmap::fromImage(icon));
            button->setIconSize(icon.deviceIndependentSize().toSize());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        connect(button, &QToolButton::clicked, this, [this, target] {
            if (m_configuration.onOpen)
                m_configuration.onOpen(target);
        });
        m_crumbRow->insertWidget(int(m_crumbButtons.size()), button);
        button->show(); // at once, not on the next turn of the event loop
        m_crumbButtons << button;
    };
    addCrumb(m_configuration.rootTitle, std::nullopt, m_configuration.rootIcon);
    QString noteTitle;
    if (NoteStore *store = m_configuration.store) {
        const std::vector<NoteSummary> path = store->path(m_configuration.noteID);
        for (size_t i = 0; i + 1 < path.size(); ++i)
            addCrumb(path[i].title(), path[i].id(), QImage());
        if (!path.empty())
            noteTitle = path.back().title();
    }
    m_noteCrumb->setText(QStringLiteral("/  ") + (noteTitle.isEmpty() ? tr("Untitled") : noteTitle));
}

void NoteEditor::reloadText()
{
    NoteStore *store = m_configuration.store;
    const std::optional<QString> markdown = store ? store->markdown(m_configuration.noteID) : std::nullopt;
    if (!markdown) {
        // The note has not reached the store yet: a spinner until it does.
        m_text->hide();
        if (!m_spinner && m_configuration.makeSpinner) {
            m_spinner = m_configuration.makeSpinner(20);
            if (m_spinner) {
                m_spinner->setParent(this);
                m_spinner->setObjectName(QStringLiteral("noteSpinner"));
            }
        }
        if (m_spinner) {
            m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
            m_spinner->show();
        }
        m_wordCount->setValue(0);
        return;
    }
    if (m_spinner) {
        m_spinner->deleteLater();
        m_spinner = nullptr;
    }
    m_text->show();
    if (m_text->toPlainText() != *markdown) {
        m_applyingStore = true;
        const int position = m_text->textCursor().position();
        m_text->setPlainText(*markdown);
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(std::min(position, int(markdown->size())));
        m_text->setTextCursor(cursor);
        m_applyingStore = false;
    }
    updateWordCount();
}

void NoteEditor::textEdited()
{
    if (m_applyingStore)
        return;
    updateWordCount();
    NoteStore *store = m_configuration.store;
    if (!store)
        return;
    m_applyingStore = true; // the store's echo of this very change
    store->update(m_configuration.noteID, m_text->toPlainText());
    m_applyingStore = false;
    rebuildCrumbs();
}

void NoteEditor::storeChanged()
{
    if (m_applyingStore)
        return;
    reloadText();
    rebuildCrumbs();
}

void NoteEditor::updateWordCount()
{
    m_wordCount->setValue(WordCount::countWords(blocksFromMarkdown(m_text->toPlainText())));
}

void NoteEditor::insertSubpage()
{
    NoteStore *store = m_configuration.store;
    if (!store)
        return;
    const std::optional<QUuid> page = store->storage().createPage(QString(), std::nullopt, m_configuration.noteID);
    if (!page)
        return;
    // The link goes under the line the cursor is on, or at the end without a usable line.
    const QString line = m_text->textCursor().block().text();
    const bool usable = !line.trimmed().isEmpty() && store->containsOnce(line, m_configuration.noteID);
    store->link(*page, m_configuration.noteID,
                usable ? NoteStore::LinkPosition::after(line) : NoteStore::LinkPosition::bottom());
}

QList<NoteTaskItem> NoteEditor::taskItems(const QStringList &lines)
{
    static const QRegularExpression checkbox(QStringLiteral("^\\s*[-*+]\\s+\\[([ xX])\\]\\s*(.*)$"));
    static const QRegularExpression marker(QStringLiteral("^\\s*(?:[-*+]|\\d+[.)]|#{1,6}|>)\\s+(.*)$"));
    QList<NoteTaskItem> items;
    for (const QString &line : lines) {
        NoteTaskItem item;
        if (const auto match = checkbox.match(line); match.hasMatch()) {
            item.isDone = match.captured(1) != QStringLiteral(" ");
            item.title = match.captured(2).trimmed();
        } else if (const auto listed = marker.match(line); listed.hasMatch()) {
            item.title = listed.captured(1).trimmed();
        } else {
            item.title = line.trimmed();
        }
        if (!item.title.isEmpty())
            items << item;
    }
    return items;
}

void NoteEditor::groupSelectionIntoTask()
{
    if (!m_configuration.onGroupIntoTask)
        return;
    const auto selected = selectedLines(*m_text);
    const int first = std::max(selected.first, 1); // the title line names the note, it is no item
    const int last = selected.second;
    if (last < first)
        return;
    const QStringList lines = linesOf(*m_text, first, last);
    const QList<NoteTaskItem> items = taskItems(lines);
    if (items.isEmpty())
        return;
    QPointer<NoteEditor> self(this);
    const QUuid noteID = m_configuration.noteID;
    m_configuration.onGroupIntoTask(items, [self, noteID, first, last, lines](bool made) {
        // The lines leave the note only when a task now holds them and nobody changed them
        // meanwhile.
        if (!made || !self || self->m_configuration.noteID != noteID || linesOf(*self->m_text, first, last) != lines)
            return;
        QTextCursor cursor(self->m_text->document()->findBlockByNumber(first));
        const QTextBlock lastBlock = self->m_text->document()->findBlockByNumber(last);
        cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
        // Take the line break before the lines so that no empty line stays.
        if (first > 0) {
            const int end = cursor.position();
            cursor.setPosition(self->m_text->document()->findBlockByNumber(first - 1).position()
                               + self->m_text->document()->findBlockByNumber(first - 1).length() - 1);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    });
}

void NoteEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_text->isVisible() || !m_text->geometry().contains(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu *menu = m_text->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_configuration.onGroupIntoTask) {
        menu->addSeparator();
        QAction *group = menu->addAction(tr("Group into Task"), this, &NoteEditor::groupSelectionIntoTask);
        const auto selected = selectedLines(*m_text);
        const int first = std::max(selected.first, 1);
        group->setEnabled(selected.second >= first && !taskItems(linesOf(*m_text, first, selected.second)).isEmpty());
    }
    menu->popup(event->globalPos());
}

void NoteEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumn();
    if (m_spinner)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void NoteEditor::placeColumn()
{
    // The text column is at most contentMaxWidth wide, centred, never closer to the sides
    // than the padding.
    const NoteEditorLayout &layout = m_configuration.layout;
    const double padding = std::max(0.0, layout.horizontalPadding);
    const double available = std::max(0.0, width() - 2 * padding);
    const double column = layout.contentMaxWidth > 0 ? std::min(available, layout.contentMaxWidth) : available;
    const int side = int(std::floor(padding + (available - column) / 2));
    const int top = int(std::max(0.0, layout.topPadding));
    auto *outer = static_cast<QVBoxLayout *>(this->layout());
    outer->itemAt(0)->widget()->layout()->setContentsMargins(int(padding), 12, int(padding), 0);
    outer->setStretch(1, 1);
    static_cast<NoteTextEdit *>(m_text)->setViewportMargins(side, top, side, 0);
    m_wordCountLabel->setContentsMargins(int(padding), 0, int(padding), 10);
}

} // namespace NoteEditor
