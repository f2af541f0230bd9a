#include "NoteEditor/notemodel.h"

namespace NoteEditor {

NoteModel::~NoteModel() = default;

} // namespace NoteEditor
