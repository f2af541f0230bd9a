#pragma once

#include "platform/date.h"

#include <QtCore/QString>

#include <optional>

// String ranks: the order keys of every ordered record (tasks in a list or a day, lists,
// sections, statuses, notes, agents). A key is lowercase ASCII "a" to "z"; keys are compared
// as byte strings (QString's operator< gives the same order for them) and smaller keys come
// first.
namespace Vostrel {

// A fresh 15-letter key: the moment's microseconds since 1970 as 12 base-26 digits written
// from "z" (0) down to "a" (25), so later moments sort first, then 3 random letters.
// Moments before 1970 have no form of their own and are taken as 1970 itself.
QString generateRank(const Platform::Date &moment);

// A key that sorts after `lower` and before `upper`; a missing neighbour is an open end.
// The result has at least 4 letters and ends in 3 random letters.
//
// Returns nullopt when `upper` is `lower` followed by one or more "a" (between "ab" and
// "aba", before "a", before "aaa"): no key of letters a-z lies strictly between those two.
// The caller must then give one of the neighbours a new rank first (for instance re-rank
// the run with generateRank) and ask again.
//
// Equal neighbours give the common key followed by more letters, which sorts after both:
// no key lies between a key and itself. The arguments are not checked for order.
std::optional<QString> rankBetween(const std::optional<QString> &lower,
                                   const std::optional<QString> &upper);

// `count` letters a-z, each equally likely, from the system's secure random source.
// A count of zero or less gives the empty string.
QString randomLowercaseLetters(qsizetype count);

} // namespace Vostrel
