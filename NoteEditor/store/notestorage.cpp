#include "NoteEditor/store/notestorage.h"

namespace NoteEditor {

NoteStorage::~NoteStorage() = default;

} // namespace NoteEditor
