// Frame cost of each page: real frames rendered through FormPaint into a
// window with a 1280x1000 client, measured in CPU time of the whole process
// (the software rasteriser draws on threads of its own). Also reports the
// time from process start to the first presented frame and the peak RSS
// after 100 frames.

#include "Application.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const QSize kClient(1280, 1000);

struct PageToMeasure {
    std::uint8_t code;
    const char* name;
};
const PageToMeasure kPages[] = {
    {kNoPage, "empty frame (0)"},
    {kVersionPage, "version page (1)"},
    {kBufferPage, "buffer page (11)"},
    {kMiscPage, "misc page (21)"},
};

// Seconds since boot, on the clock the kernel dates process starts with.
double BootSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// When this process started, in seconds since boot (to 1/CLK_TCK).
double ProcessStartSeconds() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // Fields after the command name (in parentheses, may hold blanks); the
    // start time is field 22 of the whole line.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void ProcessEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Shows window as the program does and returns the seconds from process
// start until its first frame has been presented.
double StartUpToFirstFrame(MainWindow& window) {
    GLChildWindow* child = window.ChildWindow();
    double firstFrame = 0;
    const auto paint = child->onExposed;
    child->onExposed = [&firstFrame, child, paint] {
        paint();
        if (firstFrame == 0 && child->isExposed())
            firstFrame = BootSeconds();
    };
    window.OpenMaximized();
    ProcessEventsUntil([&] { return firstFrame != 0; });
    child->onExposed = paint;
    return firstFrame - ProcessStartSeconds();
}

void SetClientSize(MainWindow& window, QSize client) {
    window.showNormal();
    ProcessEventsUntil([&] {
        const QSize now = window.ClientPixelSize();
        if (now != client && !now.isEmpty())
            window.resize(window.size() + client - now);
        return now == client;
    });
}

// Other work on the machine only ever adds time: the least is the best estimate.
double MinOf(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void Frame(benchmark::State& state, MainWindow* window, std::uint8_t page) {
    window->SetPageCode(page);
    for (auto _ : state)
        window->FormPaint();
    window->SetPageCode(kNoPage);
}

// The console output plus a summary: the least CPU time per frame of all
// repetitions and its ratio to the empty frame's.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                cpuMs_[run.run_name.function_name] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e3;
    }
    void PrintSummary() const {
        const auto empty = cpuMs_.find(kPages[0].name);
        std::printf("\n%-20s %14s %16s\n", "frame", "CPU ms/frame", "x empty frame");
        for (const PageToMeasure& page : kPages) {
            const auto found = cpuMs_.find(page.name);
            if (found == cpuMs_.end())
                continue;
            std::printf("%-20s %14.2f", page.name, found->second);
            if (empty != cpuMs_.end())
                std::printf(" %16.2f", found->second / empty->second);
            std::printf("\n");
        }
    }

  private:
    std::map<std::string, double> cpuMs_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Application application(argc, argv);
    MainWindow window;
    const double startUp = StartUpToFirstFrame(window);
    if (!window.Context()) {
        std::fprintf(stderr, "talmiro_bench: no GL context\n");
        return 1;
    }
    window.FrameTimer().stop();
    SetClientSize(window, kClient);
    if (window.ClientPixelSize() != kClient) {
        std::fprintf(stderr, "talmiro_bench: cannot get a %dx%d client\n", kClient.width(),
                     kClient.height());
        return 1;
    }
    for (int frame = 0; frame < 100; ++frame) {
        window.SetPageCode(kPages[frame % 4].code);
        window.FormPaint();
    }
    window.SetPageCode(kNoPage);
    const long peakRss = PeakRssKiB();

    for (const PageToMeasure& page : kPages)
        benchmark::RegisterBenchmark(page.name, Frame, &window, page.code)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->MinTime(0.5)
            ->Repetitions(7)
            ->ComputeStatistics("min", MinOf)
            ->ReportAggregatesOnly(true);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    std::printf("\nclient %dx%d\n", kClient.width(), kClient.height());
    std::printf("process start to first presented frame: %.0f ms\n", startUp * 1e3);
    std::printf("peak RSS after 100 frames: %.1f MiB\n", peakRss / 1024.0);

    benchmark::Shutdown();
    return 0;
}
