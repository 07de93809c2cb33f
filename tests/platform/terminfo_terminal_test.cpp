// Runs TerminfoTerminal in a child process on a pseudo-terminal and looks at the bytes it writes.
#include "platform/terminfo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/program_end.h"

namespace plectra {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Messages from the child to the test, each a length byte and its bytes.
void report(int fd, const std::string& message) {
    // One byte holds the length, so a message may have at most 255 bytes. A longer one is cut to
    // fit the byte: 300 bytes would go out as length 44 with the first 44 bytes, and the messages
    // after it would still be split correctly.
    const unsigned char length = static_cast<unsigned char>(message.size());
    std::string packet(1, static_cast<char>(length));
    packet += message.substr(0, length);
    // Length and text go out in one write; an empty message is a single zero byte.
    ssize_t written = write(fd, packet.data(), packet.size());
    (void)written;
}

// A child process whose terminal is a pseudo-terminal that the test reads and writes.
class PtyChild {
  public:
    // The body runs in the child with TERM=xterm-256color and a UTF-8 locale; its result is the
    // child's exit status.
    PtyChild(int rows, int columns, const std::function<int(int reportFd)>& body) {
        // Made before the fork so that both processes hold it; each then closes the end it does
        // not use.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        // Text still waiting in the stdio buffers would be copied by the fork, and the child could
        // write it a second time, into the terminal under test.
        std::fflush(stdout);
        std::fflush(stderr);
        // The child gets the pseudo-terminal as its standard input, output and error and as its
        // controlling terminal, already in the given size. The test keeps the master side, where
        // it reads what the child shows and types keys.
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty");
        if (pid_ == 0) {
            close(pipeFds[0]);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            // ncurses lets this variable override the Esc delay, so a value from the tester's
            // environment would change the timing.
            unsetenv("ESCDELAY");
            // The statuses from 90 up tell a body that did not return from one that did: 91 is a
            // ProgramEnd that nobody caught, 92 any other exception.
            int status = 90;
            try {
                status = body(pipeFds[1]);
            } catch (const ProgramEnd&) {
                status = 91;
            } catch (...) {
                status = 92;
            }
            // _exit skips the exit handlers and the test framework's state, both of which the
            // child only has as copies from the fork.
            _exit(status);
        }
        // While the test held a write end itself, reports() would never see the end of the pipe.
        close(pipeFds[1]);
        reports_ = pipeFds[0];
    }

    ~PtyChild() {
        // Reached with a running child when an assertion left the test early or wait gave up.
        // After a successful wait the number is no longer ours and may belong to another process,
        // so it must not be signalled.
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // After closeTerminal this is -1 and the call simply fails.
        close(master_);
        close(reports_);
    }

    // Reads what the child writes until it has written nothing for `quiet`.
    std::string readUntilQuiet(milliseconds quiet = milliseconds(300),
                               milliseconds limit = milliseconds(10000)) {
        std::string out;
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            struct pollfd descriptor {
                master_, POLLIN, 0
            };
            // Each piece of output starts the quiet time afresh, so a child that keeps writing is
            // stopped only by the limit, which is checked between reads.
            if (poll(&descriptor, 1, static_cast<int>(quiet.count())) <= 0) break;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            // Once the child's side is closed, reading the master fails on Linux instead of giving
            // 0, so both count as the end.
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    void send(std::string_view bytes) {
        ssize_t written = write(master_, bytes.data(), bytes.size());
        // A fatal assertion leaves only this method; the test that called it runs on.
        ASSERT_EQ(written, static_cast<ssize_t>(bytes.size()));
    }

    void resize(int rows, int columns) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        // Setting the size on the master side also makes the kernel send SIGWINCH to the
        // terminal's foreground processes.
        ioctl(master_, TIOCSWINSZ, &size);
    }

    void signal(int number) { kill(pid_, number); }

    // Closes the terminal's other end, as a terminal window that is closed does.
    void closeTerminal() {
        close(master_);
        // poll ignores a negative descriptor, so wait can still be used after this: its reads time
        // out with no output.
        master_ = -1;
    }

    // Reads the rest of the output until the child has ended; gives its exit status, or -1 if
    // it did not end in time (it is then killed).
    int wait(std::string* rest = nullptr, milliseconds limit = milliseconds(10000)) {
        const auto end = Clock::now() + limit;
        int status = 0;
        for (;;) {
            // Keeps draining the terminal while waiting, since a child blocked on a full terminal
            // buffer could never end.
            std::string more = readUntilQuiet(milliseconds(20), milliseconds(200));
            if (rest != nullptr) *rest += more;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            // ended_ stays false here, which leaves the killing and reaping to the destructor.
            if (Clock::now() > end) return -1;
        }
        ended_ = true;
        // Picks up what was written between the last read and the exit, such as the sequences that
        // restore the terminal.
        if (rest != nullptr) *rest += readUntilQuiet(milliseconds(20), milliseconds(200));
        // A death by signal maps to 200 plus its number, clear of the statuses used above:
        // SIGABRT, 6 on Linux, gives 206.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
    }

    // The messages the child reported (read after it has ended).
    std::vector<std::string> reports() {
        std::string all;
        char buffer[4096];
        ssize_t n;
        // Blocks until the child's end of the pipe is closed, hence the call after the child has
        // ended. It also uses the messages up: a second call would find none, so tests that need
        // them twice keep the result.
        while ((n = read(reports_, buffer, sizeof buffer)) > 0) {
            all.append(buffer, static_cast<std::size_t>(n));
        }
        std::vector<std::string> messages;
        std::size_t i = 0;
        while (i < all.size()) {
            // Undoes the framing of report: the bytes 1, 'a', 1, 'b' give "a" at index 0, then the
            // next length is read at index 2 and gives "b".
            const std::size_t length = static_cast<unsigned char>(all[i]);
            messages.push_back(all.substr(i + 1, length));
            i += 1 + length;
        }
        return messages;
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
    int reports_ = -1;
    bool ended_ = false;
};

// Checks that the output holds only well-formed escape sequences, the motion controls CR, LF,
// BS and TAB, and UTF-8 text without C1 controls; gives a description of the first fault.
std::string firstStrayControl(const std::string& out) {
    // Walks the output from one unit to the next: a whole escape sequence is stepped over at once,
    // so the bytes inside it are not judged as text.
    const std::size_t n = out.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == 0x1B) {
            if (i + 1 >= n) return "Esc at the very end";
            const unsigned char c = static_cast<unsigned char>(out[i + 1]);
            if (c == '[') {
                // A control sequence is Esc, "[", then parameter and intermediate bytes from 0x20
                // to 0x3F, then one final byte from 0x40 to 0x7E. In Esc "[0;36m" the scan passes
                // "0;36" and stops at "m".
                std::size_t j = i + 2;
                while (j < n && out[j] >= 0x20 && out[j] <= 0x3F) ++j;
                if (j >= n || out[j] < 0x40 || out[j] > 0x7E) {
                    return "malformed control sequence at " + std::to_string(i);
                }
                i = j + 1;
            } else if (c == ']') {
                // An operating system command runs up to a BEL or to Esc and a backslash, so one
                // or two bytes are stepped over at its end.
                std::size_t j = i + 2;
                while (j < n && out[j] != '\a' &&
                       !(out[j] == 0x1B && j + 1 < n && out[j + 1] == '\\'))
                    ++j;
                i = j + (j < n && out[j] == '\a' ? 1 : 2);
            } else if (c == '(' || c == ')') {
                // A character set choice has three bytes: Esc, the bracket and the set's letter.
                i += 3;
            } else if (c >= 0x20 && c <= 0x7E) {
                i += 2;
            } else {
                return "Esc followed by control byte " + std::to_string(c) + " at " +
                       std::to_string(i);
            }
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            if (b != '\r' && b != '\n' && b != '\b' && b != '\t') {
                return "control byte " + std::to_string(b) + " at " + std::to_string(i);
            }
            ++i;
            continue;
        }
        // UTF-8 writes U+0080 to U+009F as 0xC2 and a second byte from 0x80 to 0x9F, and some
        // terminals obey these as controls: C2 9B acts like Esc "[". The byte 0xC2 never occurs as
        // a continuation byte, so a match cannot start inside another character.
        if (b == 0xC2 && i + 1 < n) {
            const unsigned char c = static_cast<unsigned char>(out[i + 1]);
            if (c >= 0x80 && c <= 0x9F) return "C1 control " + std::to_string(c);
        }
        ++i;
    }
    return "";
}

// Drops escape sequences, leaving the text that was written.
std::string textOnly(const std::string& out) {
    // Line ends and other control bytes are dropped as well, and cursor movement leaves no trace,
    // so separate rows run together. Searching the result suits text that was sent in one go.
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
            // Stops on the final byte, which the loop's own step then passes.
            i += 2;
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
        } else if (out[i] == 0x1B && i + 1 < out.size() &&
                   (out[i + 1] == '(' || out[i + 1] == ')')) {
            i += 2;  // a character set choice: Esc, "(" or ")", and one byte
        } else if (out[i] == 0x1B) {
            ++i;
        } else if (static_cast<unsigned char>(out[i]) >= 0x20) {
            text.push_back(out[i]);
        }
    }
    return text;
}

// Rows and columns count from 1. Each char is a code page 437 value, not UTF-8, and nothing is
// clipped here, so the text has to fit in the row.
void put(Screen& screen, int row, int column, std::string_view text, Attribute attribute) {
    for (char c : text) screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
}

// Every byte value, control bytes and Esc included, in cells of every colour.
Screen everyByteScreen() {
    // The 2000 cells run through the 256 byte values more than seven times. Foreground changes
    // with each cell and background every 16: cell 27 holds the Esc byte in foreground 11 on
    // background 1.
    Screen screen;
    for (int i = 0; i < kRows * kColumns; ++i) {
        screen.cells[i] =
            Cell{static_cast<std::uint8_t>(i % 256), Attribute::make(i % 16, (i / 16) % 8, false)};
    }
    screen.cursorRow = 24;
    screen.cursorColumn = 1;
    return screen;
}

TEST(TerminfoTerminalTest, CellBytesNeverReachTheTerminalAsControlsAndUpdatesSendOnlyChanges) {
    // The child shows the screen, waits for a key, changes a single cell and waits again, so the
    // two stretches of output can be compared.
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen = everyByteScreen();
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        screen.at(10, 40) = Cell{'X', Attribute::make(14, 4, false)};
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    // Waiting for quiet before the key is sent keeps the first drawing apart from the second.
    const std::string first = child.readUntilQuiet();
    child.send("a");
    const std::string second = child.readUntilQuiet();
    child.send("b");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(child.reports(), (std::vector<std::string>{"a", "b"}));

    EXPECT_EQ(firstStrayControl(first), "");
    EXPECT_EQ(firstStrayControl(second), "");
    const std::string text = textOnly(first);
    // Every other byte value must turn up as its glyph, control bytes too; 0 and the space are not
    // looked for.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == ' ') continue;
        EXPECT_NE(text.find(cp437ToUtf8(static_cast<unsigned char>(byte))), std::string::npos)
            << "glyph of byte " << byte << " not shown";
    }
    EXPECT_NE(textOnly(second).find('X'), std::string::npos);
    // The update must stay under a twentieth of the full drawing: with 10000 bytes for the full
    // screen, one cell may take fewer than 500.
    EXPECT_LT(second.size() * 20, first.size());
    std::printf("full screen: %zu bytes; one changed cell: %zu bytes\n", first.size(),
                second.size());
    RecordProperty("full_screen_bytes", static_cast<int>(first.size()));
    RecordProperty("one_cell_bytes", static_cast<int>(second.size()));
}

TEST(TerminfoTerminalTest, UnchangedScreenSendsNothing) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen = everyByteScreen();
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        // The same screen again: the only thing that happened in between is the key.
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    child.readUntilQuiet();
    child.send("a");
    const std::string second = child.readUntilQuiet();
    child.send("b");
    ASSERT_EQ(child.wait(), 0);
    // Even a cursor movement would fail this, since the raw output is compared and not just its
    // text.
    EXPECT_EQ(second, "");
}

TEST(TerminfoTerminalTest, KeysArriveAsPcKeys) {
    struct Case {
        const char* sent;
        Key expected;
    };
    // Several keys come in two spellings, such as Esc "OA" and Esc "[A" for cursor up, and both
    // must give the same key. Character 3 has to arrive as a key and not as an interrupt. In
    // "\0337" the octal escape ends after three digits, so it is Esc followed by "7". The two-byte
    // and three-byte UTF-8 rows come back as single code page 437 bytes.
    const std::vector<Case> cases = {
        {"\r", keys::character(13)},
        {"\n", keys::character(13)},
        {"\x7f", keys::character(8)},
        {"\b", keys::character(8)},
        {"\t", keys::character(9)},
        {"\033", keys::character(27)},
        {"\x03", keys::character(3)},
        {"q", keys::character('q')},
        {"\033OA", keys::extended(72)},
        {"\033[A", keys::extended(72)},
        {"\033OB", keys::extended(80)},
        {"\033OD", keys::extended(75)},
        {"\033OC", keys::extended(77)},
        {"\033OH", keys::extended(71)},
        {"\033OF", keys::extended(79)},
        {"\033[1~", keys::extended(71)},
        {"\033[4~", keys::extended(79)},
        {"\033[5~", keys::extended(73)},
        {"\033[6~", keys::extended(81)},
        {"\033[2~", keys::extended(82)},
        {"\033[3~", keys::extended(83)},
        {"\033OP", keys::extended(59)},
        {"\033OS", keys::extended(62)},
        {"\033[15~", keys::extended(63)},
        {"\033[21~", keys::extended(68)},
        {"\033[23~", keys::extended(133)},
        {"\033[24~", keys::extended(134)},
        {"\033OM", keys::character(13)},
        {"\033a", keys::extended(30)},
        {"\0337", keys::extended(126)},
        {"\xc3\xa4", keys::character('\x84')},
        {"\xe2\x94\x80", keys::character('\xc4')},
        // A character code page 437 lacks gives no key; the next key still comes through.
        {"\xe2\x82\xac", ""},
    };
    std::vector<std::string> expected;
    // A row with an empty key stands for input that must be swallowed, so it adds nothing to what
    // the child should report.
    for (const Case& c : cases) {
        if (!c.expected.empty()) expected.push_back(c.expected);
    }
    expected.push_back("z");
    // The child waits for exactly this many keys: 33 rows, less the one without a key, plus the
    // closing "z" make 33. A lost key would leave it waiting until wait gives up; an extra one
    // would shift the reports.
    const int count = static_cast<int>(expected.size());
    PtyChild child(kRows, kColumns, [count](int reportFd) {
        Screen screen;
        TerminfoTerminal terminal;
        for (int i = 0; i < count; ++i) report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    // The first drawing shows that the terminal is set up. Keys sent earlier could meet the normal
    // line mode, where character 3 raises SIGINT.
    child.readUntilQuiet();
    for (const Case& c : cases) {
        child.send(c.sent);
        // Longer than the Esc delay, so that each key stands alone.
        std::this_thread::sleep_for(milliseconds(60));
    }
    child.send("z");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(child.reports(), expected);
}

TEST(TerminfoTerminalTest, EscAnswersWithoutNoticeableDelay) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    child.readUntilQuiet();
    const auto start = Clock::now();
    child.send("\033");
    std::string rest;
    // wait looks for the child's end only after some 20 ms without output, so the measured time
    // includes a little of that polling.
    ASSERT_EQ(child.wait(&rest), 0);
    const auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_EQ(child.reports(), std::vector<std::string>{"\033"});
    // The Esc delay is 25 ms; the rest is the child ending and restoring the terminal.
    EXPECT_LT(elapsed.count(), 400);
}

TEST(TerminfoTerminalTest, SmallTerminalShowsNoticeKeysStillArriveAndScreenComesBack) {
    // Too small in both directions, so the notice must give the actual size, as columns x rows.
    PtyChild child(20, 60, [](int reportFd) {
        Screen screen;
        put(screen, 1, 1, "MARK-OF-THE-SCREEN", Attribute::make(3, 0, false));
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        // A screen that writes row 25 needs 25 rows: the notice says so, on a cleared screen.
        put(screen, 25, 1, "ROW-25", Attribute::make(7, 0, false));
        report(reportFd, terminal.waitKey(screen));
        // Blanks the six cells of "ROW-25" again, which brings the needed height back to 24 rows.
        for (int column = 1; column <= 6; ++column) screen.at(25, column) = Cell{};
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    // The program's screens leave row 25 blank, so 24 rows are enough.
    const std::string small = textOnly(child.readUntilQuiet());
    EXPECT_NE(small.find("Plectra needs a terminal of 80 x 24; this one is 60 x 20"),
              std::string::npos)
        << small;
    // The screen must not be drawn in part behind the notice.
    EXPECT_EQ(small.find("MARK-OF-THE-SCREEN"), std::string::npos);
    child.send("k");
    const std::string taller = child.readUntilQuiet();
    EXPECT_NE(textOnly(taller).find("Plectra needs a terminal of 80 x 25; this one is 60 x 20"),
              std::string::npos)
        << taller;
    // Compares positions: the clearing must come before the new notice. If it were missing, find
    // would give npos, the largest value, and the comparison would fail.
    EXPECT_LT(taller.find("\x1b[2J"), taller.find("80 x 25")) << taller;
    EXPECT_EQ(textOnly(taller).find("80 x 24"), std::string::npos) << taller;
    child.send("l");
    // Takes away the drawing that follows the second key, so that what is read after the resize
    // belongs to the resize alone.
    child.readUntilQuiet(milliseconds(150));
    // No key is sent here: the waiting child has to redraw by itself when the size changes. The
    // reports at the end show that the resize was not handed on as a key.
    child.resize(30, 100);
    const std::string large = textOnly(child.readUntilQuiet());
    EXPECT_NE(large.find("MARK-OF-THE-SCREEN"), std::string::npos) << large;
    child.send("z");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(child.reports(), (std::vector<std::string>{"k", "l", "z"}));
}

TEST(TerminfoTerminalTest, BusyPollingShowsAtMostAboutSixtyFramesASecond) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        TerminfoTerminal terminal;
        int polls = 0;
        const auto end = Clock::now() + milliseconds(500);
        while (Clock::now() < end) {
            // Each poll shows a different letter in one cell.
            screen.at(1, 1).glyph = static_cast<std::uint8_t>('A' + polls % 26);
            // Nothing is typed during the loop, so any key is wrong; status 3 then fails the
            // test's check of wait.
            if (!terminal.pollKey(screen).empty()) return 3;
            ++polls;
        }
        report(reportFd, std::to_string(polls));
        // Marks the end of the timed part: the test counts letters only up to this "#", which
        // waitKey then shows.
        put(screen, 1, 1, "#", Attribute::make(7, 0, false));
        terminal.waitKey(screen);
        return 0;
    });
    // The quiet time is longer than the 500 ms of polling, so a pause between frames does not end
    // the read too soon.
    const std::string out = textOnly(child.readUntilQuiet(milliseconds(700)));
    child.send("x");
    ASSERT_EQ(child.wait(), 0);
    const auto reports = child.reports();
    ASSERT_EQ(reports.size(), 1u);
    const int polls = std::stoi(reports[0]);
    int frames = 0;
    // Only one cell changes, so each frame that was sent adds one letter: "ACF#" would be three
    // frames.
    for (char c : out.substr(0, out.find('#'))) {
        if (c >= 'A' && c <= 'Z') ++frames;
    }
    std::printf("%d polls in 500 ms, %d frames shown\n", polls, frames);
    // Shows that the polls really came far faster than the frames, so it is the drawing that is
    // limited and not the loop.
    EXPECT_GT(polls, 1000);
    EXPECT_GE(frames, 5);
    // Sixty frames a second make 30 in 500 ms; a few more are allowed for timing, and the lower
    // bound of 5 leaves room for a slow machine.
    EXPECT_LE(frames, 35);
}

TEST(TerminfoTerminalTest, PollingWithNothingNewToShowWaitsForInputInsteadOfSpinning) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        TerminfoTerminal terminal;
        int polls = 0;
        Key key;
        // Ends the loop if the key never arrives, so the test fails on the reports and does not
        // hang.
        const auto end = Clock::now() + milliseconds(5000);
        while (key.empty() && Clock::now() < end) {
            key = terminal.pollKey(screen);
            ++polls;
        }
        report(reportFd, key);
        report(reportFd, std::to_string(polls));
        return 0;
    });
    // The first drawing is over quickly, and the 400 ms of quiet after it are the idle time whose
    // polls are counted.
    child.readUntilQuiet(milliseconds(400));
    child.send("k");
    ASSERT_EQ(child.wait(), 0);
    const auto reports = child.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "k");
    // About 400 ms of polling: one poll per millisecond once idle, where spinning would give
    // hundreds of thousands.
    const int polls = std::stoi(reports[1]);
    std::printf("%d polls while idle for about 400 ms\n", polls);
    EXPECT_LT(polls, 5000);
}

TEST(TerminfoTerminalTest, EndingSignalsUnwindAndRestoreTheTerminalModes) {
    struct Case {
        int signal;
        int exitStatus;
    };
    // Each expected status is 128 plus the signal's Linux number: SIGTERM is 15 and gives 143,
    // SIGHUP is 1 and gives 129.
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGHUP, 129}, Case{SIGINT, 130},
                         Case{SIGQUIT, 131}, Case{SIGUSR1, 138}, Case{SIGUSR2, 140},
                         Case{SIGALRM, 142}, Case{SIGXCPU, 152}, Case{SIGXFSZ, 153}}) {
        PtyChild child(kRows, kColumns, [](int reportFd) {
            struct termios before {};
            struct termios after {};
            // Read before the terminal object exists, so these are the modes that have to come
            // back.
            tcgetattr(STDIN_FILENO, &before);
            int status = -1;
            {
                // The inner block makes the destructor run before the modes are read again.
                TerminfoTerminal terminal;
                try {
                    // No key is ever sent; only the exception raised for the signal can end this
                    // wait.
                    terminal.waitKey(Screen{});
                } catch (const ProgramEnd& end) {
                    status = end.exitStatus;
                }
            }
            tcgetattr(STDIN_FILENO, &after);
            // Compares the flag words and the control characters one by one.
            const bool same = before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag &&
                              before.c_lflag == after.c_lflag && before.c_cflag == after.c_cflag &&
                              std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) == 0;
            report(reportFd, std::to_string(status));
            report(reportFd, same ? "modes restored" : "modes changed");
            return 0;
        });
        child.readUntilQuiet();
        // Sent only once the screen has been drawn, when the signal handling is already in place.
        child.signal(c.signal);
        ASSERT_EQ(child.wait(), 0) << c.signal;
        EXPECT_EQ(child.reports(),
                  (std::vector<std::string>{std::to_string(c.exitStatus), "modes restored"}))
            << c.signal;
    }
}

TEST(TerminfoTerminalTest, AnExceptionNobodyCatchesStillGivesTheTerminalBack) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        // A core size limit of zero keeps the intended abort from leaving a core file behind.
        struct rlimit noCore {};
        setrlimit(RLIMIT_CORE, &noCore);
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(Screen{}));
        // Ends in abort, which runs no destructors, so the terminal has to be restored on another
        // path than the usual one.
        std::terminate();  // what an exception that escapes main comes to
        return 0;
    });
    const std::string shown = child.readUntilQuiet();
    // This sequence switches to the alternate screen; the same one ending in "l" switches back,
    // which is what the end of the test looks for.
    ASSERT_NE(shown.find("\033[?1049h"), std::string::npos);
    child.send("a");
    std::string rest;
    EXPECT_EQ(child.wait(&rest), 200 + SIGABRT);
    EXPECT_EQ(child.reports(), std::vector<std::string>{"a"});
    EXPECT_NE(rest.find("\033[?1049l"), std::string::npos);
}

TEST(TerminfoTerminalTest, FinishLeavesTheLastScreenReadableAfterTheProgramsModes) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        // Byte 0x0E is a control code in ASCII but a pair of notes in code page 437, so the
        // closing print must convert glyphs as the full screen does.
        put(screen, 1, 1, "So long \x0E", Attribute::make(3, 0, false));
        screen.cursorRow = 2;
        screen.cursorColumn = 1;
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        terminal.finish(screen);
        return 0;
    });
    child.readUntilQuiet();
    child.send("a");
    std::string rest;
    ASSERT_EQ(child.wait(&rest), 0);
    // After leaving the alternate screen comes the last screen, its newline made CR LF by the
    // terminal, which is back in its normal mode.
    const std::size_t left = rest.rfind("\033[?1049l");
    ASSERT_NE(left, std::string::npos);
    const std::string after = rest.substr(left);
    // Colour 3 is cyan in PC order and 36 in ANSI order; the black background is sent as 49, the
    // terminal's default. The three bytes after the text are the UTF-8 form of the notes.
    EXPECT_NE(after.find("\033[0;36;49mSo long \xe2\x99\xab\033[0m\r\n"), std::string::npos)
        << after;
}

TEST(TerminfoTerminalTest, ACrashGivesTheTerminalBackBeforeTheSignalsOwnAction) {
    // Each signal gets a child of its own, since none of them survives it.
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        PtyChild child(kRows, kColumns, [crash](int reportFd) {
            struct rlimit noCore {};
            setrlimit(RLIMIT_CORE, &noCore);
            TerminfoTerminal terminal;
            report(reportFd, terminal.waitKey(Screen{}));
            // The signal's default action must still follow once the terminal is restored, so the
            // child is expected to die by this same signal.
            raise(crash);
            return 0;
        });
        child.readUntilQuiet();
        child.send("a");
        std::string rest;
        const int status = child.wait(&rest);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's own handler, handed the signal on, reports and exits with 1.
        EXPECT_TRUE(status == 200 + crash || status == 1) << crash << ": " << status;
#else
        EXPECT_EQ(status, 200 + crash) << crash;
#endif
        EXPECT_NE(rest.find("\033[?1049l"), std::string::npos) << crash;
    }
}

TEST(TerminfoTerminalTest, AStopGivesTheShellItsModesAndAContinueRepaintsTheWholeScreen) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        put(screen, 3, 5, "MARK-OF-THE-SCREEN", Attribute::make(3, 0, false));
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        // Waits on the unchanged screen, which by itself sends nothing, so whatever is read after
        // the continue comes from the repaint.
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    const std::string first = child.readUntilQuiet();
    ASSERT_NE(textOnly(first).find("MARK-OF-THE-SCREEN"), std::string::npos);
    child.send("a");
    child.readUntilQuiet(milliseconds(100));
    // SIGSTOP cannot be caught: the modes stay, and the continue repaints.
    child.signal(SIGSTOP);
    // Leaves the child time to stop before it is continued.
    std::this_thread::sleep_for(milliseconds(100));
    child.signal(SIGCONT);
    const std::string repainted = child.readUntilQuiet();
    // Cursor home and a full clear: after a stop, other programs may have written on the terminal,
    // so sending only changes would not do.
    EXPECT_NE(repainted.find("\033[H\033[2J"), std::string::npos) << repainted;
    EXPECT_NE(textOnly(repainted).find("MARK-OF-THE-SCREEN"), std::string::npos) << repainted;
    child.send("b");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(child.reports(), (std::vector<std::string>{"a", "b"}));
}

TEST(TerminfoTerminalTest, ATerminalThatHasGoneWithoutAHangUpSignalEndsEveryLoopAsAHangUp) {
    // Both ways of asking for a key are tried, since a program may sit in either loop when the
    // terminal goes.
    for (const bool wait : {false, true}) {
        PtyChild child(kRows, kColumns, [wait](int reportFd) {
            // The hang-up signal never arrives: only the terminal's state tells.
            sigset_t blocked;
            // Closing the master side would normally send SIGHUP to the child. Blocking it before
            // the terminal object is made leaves the failing terminal as the only sign.
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGHUP);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            Screen screen;
            TerminfoTerminal terminal;
            // The first of three reports; the exit status and the child's own time follow it,
            // which is why the test reads the status at index 1.
            report(reportFd, "started");
            const auto start = Clock::now();
            try {
                for (int i = 0;; ++i) {
                    // A new letter on each pass gives the loop something to draw every time. The
                    // loop has no end of its own and is left only by ProgramEnd.
                    screen.at(1, 1).glyph = static_cast<std::uint8_t>('A' + i % 26);
                    if (wait) {
                        terminal.waitKey(screen);
                    } else {
                        terminal.pollKey(screen);
                    }
                }
            } catch (const ProgramEnd& end) {
                const auto took =
                    std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
                report(reportFd, std::to_string(end.exitStatus));
                report(reportFd, std::to_string(took));
            }
            return 0;
        });
        // The polling child never falls quiet, so here the limit of 400 ms ends the read.
        child.readUntilQuiet(milliseconds(200), milliseconds(400));
        const auto closed = Clock::now();
        child.closeTerminal();
        ASSERT_EQ(child.wait(), 0);
        // Measured from the closing on the test's side; the child's own figure also contains the
        // time before it.
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - closed).count();
        const auto reports = child.reports();
        ASSERT_EQ(reports.size(), 3u);
        // The same status as for a real SIGHUP: 128 + 1.
        EXPECT_EQ(reports[1], "129") << (wait ? "waiting" : "polling");
        EXPECT_LT(took, 1000) << (wait ? "waiting" : "polling");
    }
}

TEST(TerminfoTerminalTest, ATerminalOfTwentyFourRowsShowsTheScreenWhileRowTwentyFiveIsBlank) {
    // One row short of the full height, but with the full width.
    PtyChild child(kRows - 1, kColumns, [](int reportFd) {
        Screen screen;
        put(screen, 24, 1, "ROW-24", Attribute::make(7, 0, false));
        TerminfoTerminal terminal;
        report(reportFd, terminal.waitKey(screen));
        put(screen, 25, 1, "ROW-25", Attribute::make(7, 0, false));
        report(reportFd, terminal.waitKey(screen));
        for (int column = 1; column <= 6; ++column) screen.at(25, column) = Cell{};
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    const std::string fits = textOnly(child.readUntilQuiet());
    EXPECT_NE(fits.find("ROW-24"), std::string::npos) << fits;
    // The height needed depends on what the screen holds: with row 25 blank, 24 rows must be
    // enough.
    EXPECT_EQ(fits.find("Plectra needs"), std::string::npos) << fits;
    child.send("a");
    const std::string tooSmall = child.readUntilQuiet();
    EXPECT_NE(textOnly(tooSmall).find("Plectra needs a terminal of 80 x 25; this one is 80 x 24"),
              std::string::npos)
        << tooSmall;
    EXPECT_EQ(textOnly(tooSmall).find("ROW-25"), std::string::npos) << tooSmall;
    child.send("b");
    // Once row 25 is blank again, the screen must replace the notice without any resize.
    const std::string again = textOnly(child.readUntilQuiet());
    EXPECT_NE(again.find("ROW-24"), std::string::npos) << again;
    child.send("c");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(child.reports(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TerminfoTerminalTest, PresentShowsTheScreenAtOnceEvenWithinAFrame) {
    PtyChild child(kRows, kColumns, [](int reportFd) {
        Screen screen;
        TerminfoTerminal terminal;
        // Draws the first frame, so the next poll falls within the frame interval.
        terminal.pollKey(screen);
        put(screen, 2, 1, "PROGRESS-PICTURE", Attribute::make(7, 0, false));
        // A poll within the frame interval shows nothing; a present shows it all the same.
        terminal.pollKey(screen);
        terminal.present(screen);
        // Has the same 16 characters' length as the first text and covers it completely, so only
        // present could have made that one visible.
        put(screen, 2, 1, "THE-NEXT-SCREEN!", Attribute::make(7, 0, false));
        report(reportFd, terminal.waitKey(screen));
        return 0;
    });
    const std::string out = textOnly(child.readUntilQuiet());
    child.send("a");
    ASSERT_EQ(child.wait(), 0);
    const std::size_t progress = out.find("PROGRESS-PICTURE");
    ASSERT_NE(progress, std::string::npos) << out;
    // Searching from the first text's position also checks the order in which the two were shown.
    EXPECT_NE(out.find("THE-NEXT-SCREEN!", progress), std::string::npos) << out;
}

TEST(TerminfoTerminalTest, WithoutTerminalsNothingIsWrittenAndTheReasonIsNamed) {
    struct Case {
        const char* name;
        // Runs only in the child, so its changes to descriptors and environment do not reach the
        // test or the other cases.
        std::function<void()> arrange;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"input from /dev/null",
         [] {
             const int devNull = open("/dev/null", O_RDONLY);
             // Replaces standard input alone; reports travel over their own pipe and still arrive.
             dup2(devNull, STDIN_FILENO);
         },
         "standard input is not a terminal"},
        {"output to a pipe",
         [] {
             int fds[2];
             if (pipe(fds) == 0) dup2(fds[1], STDOUT_FILENO);
         },
         "standard output is not a terminal"},
        {"TERM=dumb", [] { setenv("TERM", "dumb", 1); }, "cannot move the cursor"},
        {"TERM unknown", [] { setenv("TERM", "no-such-terminal-type", 1); },
         "no terminfo entry for the terminal type 'no-such-terminal-type'"},
        {"TERM unset", [] { unsetenv("TERM"); }, "TERM is not set"},
    };
    for (const Case& c : cases) {
        // The reference stays usable in the child, because the fork copies the test's memory along
        // with it.
        PtyChild child(kRows, kColumns, [&c](int reportFd) {
            c.arrange();
            try {
                // The constructor itself must refuse, before it has sent anything to the terminal.
                TerminfoTerminal terminal;
                report(reportFd, "no error");
            } catch (const TerminalUnavailable& error) {
                report(reportFd, error.what());
            }
            return 0;
        });
        std::string out;
        ASSERT_EQ(child.wait(&out), 0) << c.name;
        // Not even a mode or clearing sequence may appear on a terminal that is then not used.
        EXPECT_EQ(out, "") << c.name;
        const auto reports = child.reports();
        ASSERT_EQ(reports.size(), 1u) << c.name;
        // Looks for the reason within the message, so other words around it are allowed.
        EXPECT_NE(reports[0].find(c.reason), std::string::npos) << c.name << ": " << reports[0];
    }
}

}  // namespace
}  // namespace plectra
