#pragma once

#include <string>

namespace Bench {

// Declares that the benchmark run named `ours` may take at most `maxRatio` times the run named
// `peer` (names as Google Benchmark prints them, arguments included). After all runs the ratio
// of each pair is printed; a pair over its limit makes the program exit with status 1.
// Call it from a static initialiser, before main runs.
bool compare(std::string ours, std::string peer, double maxRatio);

} // namespace Bench
