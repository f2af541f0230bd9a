#pragma once

#include "ZuvedovIdovev/model/erdiagram.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::SQLDDLParser {

inline constexpr qint64 maxTextSize = 50000;
inline constexpr qint64 maxRelations = 500;

// Reads the CREATE TABLE statements of an SQL script into an entity-relationship diagram: one
// entity per table with its columns, types and key markers, and one relation from each
// referenced table to each table that refers to it. Other statements are passed over. Names
// may be schema-qualified ("public.users", "[dbo].[Users]"; the table is "users", "Users"),
// the last statement may lack its ";", and string literals never split a statement or a
// column. Nothing for a text over 50000 characters, a script without a readable table, or
// more than 500 relations.
std::optional<ERDiagram> parse(QStringView text);

} // namespace ZuvedovIdovev::SQLDDLParser
