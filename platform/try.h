#pragma once

// VTRY(expr): evaluates a std::expected; on error returns that error from the enclosing
// function (which must return a std::expected with a compatible error), otherwise yields
// the value. Keeps row readers and decoders, which read dozens of fallible fields, flat.
#define VTRY(expr)                                                                         \
    ({                                                                                     \
        auto &&vtry_result_ = (expr);                                                      \
        if (!vtry_result_)                                                                 \
            return std::unexpected(std::move(vtry_result_).error());                       \
        std::move(*vtry_result_);                                                          \
    })
