#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace Bench {

// Declares that the benchmark run named `ours` may take at most `maxRatio` times the run named
// `peer` (names as Google Benchmark prints them, arguments included). After all runs the ratio
// of each pair is printed; a pair over its limit makes the program exit with status 1.
// Call it from a static initialiser, before main runs.
bool compare(std::string ours, std::string peer, double maxRatio);

// For a benchmark that runs both sides in every iteration (see Interleaved): the run of the
// benchmark function `function` may report a "ratio" counter of at most `maxRatio`.
bool compareInterleaved(std::string function, double maxRatio);

// Times the two sides of a pair turn about within one benchmark, so that whatever else loads
// the machine falls on both alike: each iteration runs both, the first side alternating (ours
// first, then the peer first). Reports "ours_ms", "peer_ms" (means) and "ratio" (the median of
// the iterations' own ratios, which a single disturbed iteration cannot move).
class Interleaved
{
public:
    template<typename Ours, typename Peer>
    static void run(benchmark::State &state, Ours &&ours, Peer &&peer)
    {
        Interleaved timing;
        for (auto _ : state) {
            const bool oursFirst = timing.m_ratios.size() % 2 == 0;
            double oursSeconds = 0;
            double peerSeconds = 0;
            if (oursFirst) {
                oursSeconds = ours();
                peerSeconds = peer();
            } else {
                peerSeconds = peer();
                oursSeconds = ours();
            }
            timing.add(oursSeconds, peerSeconds);
            state.SetIterationTime(oursSeconds + peerSeconds);
        }
        timing.report(state);
    }

private:
    void add(double ours, double peer);
    void report(benchmark::State &state) const;
    std::vector<double> m_ratios;
    double m_ours = 0;
    double m_peer = 0;
};

// Seconds `work` takes on the steady clock.
template<typename Work>
double secondsOf(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Bench
