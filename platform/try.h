#pragma once

// VTRY(expr): evaluates a std::expected; on error returns that error from the enclosing
// function (which must return a std::expected with a compatible error), otherwise yields
// the value. Keeps row readers and decoders, which read dozens of fallible fields, flat.
//
// Use it as a whole initialiser or assignment (`const QString id = VTRY(row.getString(u"id"));`)
// or as a function argument, never inside an aggregate's initialiser (`Item{VTRY(a), VTRY(b)}`,
// `return {VTRY(a), ...}`, `Item(VTRY(a), VTRY(b))` for an aggregate `Item`): g++ 12 does not
// destroy the members already built when a later one returns early, so they leak. Read each
// field into a local first. A test scans the sources for VTRY inside braces.
#define VTRY(expr)                                                                         \
    ({                                                                                     \
        auto &&vtry_result_ = (expr);                                                      \
        if (!vtry_result_)                                                                 \
            return std::unexpected(std::move(vtry_result_).error());                       \
        std::move(*vtry_result_);                                                          \
    })
