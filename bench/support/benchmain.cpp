#include "bench/support/benchmain.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace Bench {
namespace {

struct Pair
{
    std::string ours;
    std::string peer;
    double maxRatio;
};

std::vector<Pair> &pairs()
{
    static std::vector<Pair> all;
    return all;
}

std::vector<std::pair<std::string, double>> &interleavedPairs()
{
    static std::vector<std::pair<std::string, double>> all;
    return all;
}

// Remembers the real time per iteration of every run, in nanoseconds, while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> ratios; // by function name

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double perIteration = run.GetAdjustedRealTime()
                                        / benchmark::GetTimeUnitMultiplier(run.time_unit);
            nanoseconds[run.benchmark_name()] = perIteration * 1e9;
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                ratios[run.run_name.function_name] = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

bool compareInterleaved(std::string function, double maxRatio)
{
    interleavedPairs().emplace_back(std::move(function), maxRatio);
    return true;
}

void Interleaved::add(double ours, double peer)
{
    m_ours += ours;
    m_peer += peer;
    m_ratios.push_back(peer > 0 ? ours / peer : 0);
}

void Interleaved::report(benchmark::State &state) const
{
    if (m_ratios.empty())
        return;
    std::vector<double> sorted = m_ratios;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    state.counters["ours_ms"] = m_ours * 1000 / double(n);
    state.counters["peer_ms"] = m_peer * 1000 / double(n);
    state.counters["ratio"] = median;
}

bool compare(std::string ours, std::string peer, double maxRatio)
{
    pairs().push_back({std::move(ours), std::move(peer), maxRatio});
    return true;
}

} // namespace Bench

int main(int argc, char **argv)
{
    // Code under measurement expects an application object (event loop, locale, fonts); no
    // window is shown, so the offscreen platform serves unless another one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application, so that views can be measured too.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    for (const Bench::Pair &pair : Bench::pairs()) {
        const auto ours = reporter.nanoseconds.find(pair.ours);
        const auto peer = reporter.nanoseconds.find(pair.peer);
        if (ours == reporter.nanoseconds.end() || peer == reporter.nanoseconds.end()) {
            std::printf("ratio %s / %s: not measured (filtered out)\n", pair.ours.c_str(),
                        pair.peer.c_str());
            continue;
        }
        const double ratio = ours->second / peer->second;
        const bool within = ratio <= pair.maxRatio;
        std::printf("ratio %s / %s = %.2f (limit %.2f) %s\n", pair.ours.c_str(), pair.peer.c_str(),
                    ratio, pair.maxRatio, within ? "ok" : "OVER");
        if (!within)
            status = 1;
    }
    for (const auto &[function, maxRatio] : Bench::interleavedPairs()) {
        const auto found = reporter.ratios.find(function);
        if (found == reporter.ratios.end()) {
            std::printf("ratio %s (interleaved): not measured (filtered out)\n", function.c_str());
            continue;
        }
        const bool within = found->second <= maxRatio;
        std::printf("ratio %s (interleaved, median) = %.2f (limit %.2f) %s\n", function.c_str(), found->second,
                    maxRatio, within ? "ok" : "OVER");
        if (!within)
            status = 1;
    }
    return status;
}
