// A full write and a full read in real time over a pseudo-terminal with the radio simulator: the
// write's wall time against the pacing it must keep (its waits, 1 ms per command byte and 2 ms per
// byte of the image text), and the CPU time of the program (the transfer's thread and the emulated
// machine's, not the simulator's) against the wall time.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "pc/clock.h"
#include "pc/dosfs.h"
#include "radio/image.h"
#include "radio/link.h"
#include "tests/sim/radiosim.h"
#include "tests/support/images.h"
#include "tv/msgbox.h"

namespace fs = std::filesystem;

namespace {

// The write's waits, its command bytes (*INI, *BNK, 3, *ERA, 3, *HEX, *RST with their line ends) at
// 1 ms and the image text at 2 ms.
const double nominalWriteSeconds = (9000 + 34 + 2.0 * imageTextLength) / 1000;

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

std::set<std::string> threads() {
    std::set<std::string> ids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ids.insert(e->d_name);
        closedir(d);
    }
    return ids;
}

// Time on the CPU of these threads of this process.
double threadCpuSeconds(const std::set<std::string>& ids) {
    double total = 0;
    for (const std::string& id : ids) {
        std::ifstream stat("/proc/self/task/" + id + "/schedstat");
        double ns = 0;
        if (stat >> ns) total += ns / 1e9;
    }
    return total;
}

// A document and a fresh radio, in a folder of its own for the copies; every box answered OK.
struct Bench {
    fs::path root, old = fs::current_path();
    std::unique_ptr<sim::RadioSimulator> radio;
    std::set<std::string> radioThreads;
    std::unique_ptr<Document> doc = fullDocument(5);

    Bench() {
        char tmpl[] = "/tmp/qbenchXXXXXX";
        root = ::mkdtemp(tmpl);
        fs::current_path(root);
        dos::init();
        pc::setClockRate(1);  // real time; this also starts the emulated machine
        const std::set<std::string> before = threads();
        radio = std::make_unique<sim::RadioSimulator>();
        for (const std::string& id : threads())
            if (!before.count(id)) radioThreads.insert(id);
        ::setenv("QVR530_COM1", radio->slaveName().c_str(), 1);
        setMessageBoxHook([](const char*, ushort) { return ushort(10); });  // cmOK
    }
    ~Bench() {
        setMessageBoxHook(nullptr);
        ::unsetenv("QVR530_COM1");
        radio.reset();
        fs::current_path(old);
        dos::init();
        fs::remove_all(root);
    }

    // Runs the transfer and reports its wall time and CPU times.
    template <class F>
    void measure(benchmark::State& state, F transfer) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds(), radioStart = threadCpuSeconds(radioThreads);
        transfer();
        const double cpu = processCpuSeconds() - cpuStart, radioCpu = threadCpuSeconds(radioThreads) - radioStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["program_cpu_s"] = cpu - radioCpu;
        state.counters["program_cpu_pct_of_wall"] = 100 * (cpu - radioCpu) / wall;
        state.counters["with_simulator_cpu_pct"] = 100 * cpu / wall;
    }
};

void FullWrite(benchmark::State& state) {
    for (auto _ : state) {
        Bench b;
        auto link = b.doc->link();
        link->featureImage = TFeatureImage(b.doc->features);
        b.measure(state, [&] { link->writeRadio(); });
        if (b.radio->hexLinesStored() != std::size_t(imageLines))
            state.SkipWithError("the radio did not get the whole image");
        const double wall = state.counters["wall_s"];
        state.counters["nominal_s"] = nominalWriteSeconds;
        state.counters["wall_off_nominal_pct"] = 100 * (wall - nominalWriteSeconds) / nominalWriteSeconds;
    }
}

void FullRead(benchmark::State& state) {
    for (auto _ : state) {
        Bench b;
        b.radio->setMemory(sim::memoryStart, memoryOf(imageOf(*b.doc)));
        Document back;
        auto reader = back.link();
        int result = 0;
        b.measure(state, [&] { result = reader->readRadio(); });
        if (result != 1) state.SkipWithError("the read did not get the whole image");
    }
}

}  // namespace

BENCHMARK(FullWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(FullRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
