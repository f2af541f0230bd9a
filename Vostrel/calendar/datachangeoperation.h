#pragma once

namespace Vostrel {

// What an undoable change did to its record. `delete_` because `delete` is a keyword.
enum class DataChangeOperation { create, edit, delete_ };

} // namespace Vostrel
