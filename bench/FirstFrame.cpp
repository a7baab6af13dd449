// How long a program takes from its exec to its first frame on the screen:
// starts the program and reads one pixel of the root window (one X GetImage
// of 1 x 1) over and over until it shows the colour the first frame puts
// there, then ends the program. Prints the milliseconds from just before the
// fork to the first read that saw the colour, and the CPU milliseconds the
// program had used by then, all its threads counted, those that ended before
// too (a figure that a busy machine moves far less than the wall time): the
// program is killed as soon as the colour shows, and its resource usage read.
//
//   talmiro_first_frame X Y (=RRGGBB | !RRGGBB) PROGRAM [ARGUMENT ...]
//
// =RRGGBB waits for that colour, !RRGGBB for any other than it. Run on a
// screen of 24 bits whose root window shows the background the test compares
// with (Xvfb -br: black) and where no window covers the pixel. Exit status 0
// with the figure; 1 with a message where the colour did not come within 20 s
// or the program ended before it. The program's output is thrown away.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::microseconds(250);

struct Wanted {
    bool equal; // the colour itself, or any other
    unsigned rgb;
};

bool Parse(const char* text, Wanted& wanted) {
    if (text[0] != '=' && text[0] != '!')
        return false;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text + 1, &end, 16);
    if (std::strlen(text) != 7 || *end != '\0')
        return false;
    wanted = {text[0] == '=', static_cast<unsigned>(rgb)};
    return true;
}

// The pixel at (x, y) of the root window as 0xRRGGBB; ~0u where it cannot be read.
unsigned ReadPixel(xcb_connection_t* connection, xcb_window_t root, int x, int y) {
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                      static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 3)
        return ~0u;
    const uint8_t* bytes = xcb_get_image_data(reply.get()); // B, G, R, unused on a 24-bit screen
    return unsigned(bytes[2]) << 16 | unsigned(bytes[1]) << 8 | bytes[0];
}

bool Shows(unsigned pixel, const Wanted& wanted) {
    return pixel != ~0u && (pixel == wanted.rgb) == wanted.equal;
}

// Kills the program and returns the CPU milliseconds its threads used, from
// the kernel's count of the ended process.
double KillForCpuMilliseconds(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 0;
    const auto milliseconds = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    Wanted wanted{};
    if (argc < 5 || !Parse(argv[3], wanted)) {
        std::fprintf(stderr, "usage: %s X Y (=RRGGBB | !RRGGBB) PROGRAM [ARGUMENT ...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The window of an earlier run may still be on the screen for a moment.
    const auto settled = Clock::now() + kGiveUp;
    while (Shows(ReadPixel(connection, root, x, y), wanted)) {
        if (Clock::now() > settled) {
            std::fprintf(stderr, "%s: the pixel shows the colour before the start\n", argv[0]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Its output would mix with the figure.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    while (!Shows(ReadPixel(connection, root, x, y), wanted)) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s: %s ended before its first frame\n", argv[0], argv[4]);
            return 1;
        }
        if (Clock::now() - start > kGiveUp) {
            KillForCpuMilliseconds(child);
            std::fprintf(stderr, "%s: no first frame of %s within 20 s\n", argv[0], argv[4]);
            return 1;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    const double cpu = KillForCpuMilliseconds(child);
    xcb_disconnect(connection);
    std::printf("%.2f %.2f\n", elapsed.count(), cpu);
    return 0;
}
