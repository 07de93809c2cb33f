// The ncursesw terminal. The console's screen is drawn into a window of 25 x 80 at the top left;
// keys are read from a pad of their own, since reading keys from a window that has changes would
// redraw it. Only cells that differ from the screen last shown are handed to curses.
//
// Where the terminal's terminfo entry allows it, the bytes of each frame are made by a
// FrameWriter from the same terminfo entry and sent in one write, rather than by curses'
// doupdate: curses resends both colours at every colour change and returns to its normal
// attributes with a reset and both colours again after every frame, which makes a frame that
// recolours two labels three times the size it needs to be, and it writes a frame in many small
// pieces (about one write per row), each a system call here and a wake-up of the terminal, or a
// packet of its own across ssh. Curses is then told what the terminal shows, so that its own
// repaints (after a resize, after a stop and continue) stay right; terminals without what the
// writer needs are drawn by curses as before.
#include "platform/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/cp437.h"
#include "console/program_end.h"
#include "platform/cell_style.h"
#include "platform/frame_writer.h"
#include "platform/key_translation.h"

namespace plectra {

namespace {

using Clock = std::chrono::steady_clock;

// While the program is busy, the screen is shown at most once per frame interval.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// How long curses waits after Esc for the rest of an escape sequence.
constexpr int kEscapeDelayMs = 25;
// A blocked key wait looks at the signal flag at least this often.
constexpr int kWaitSliceMs = 50;
// After this many polls in a row that found no key, each with the screen unchanged since the
// frame last shown, a poll waits up to kIdlePollMs for input instead of returning at once, so
// that a program polling for a key does not keep a processor busy. A key that arrives ends the
// wait at once.
constexpr int kBusyPolls = 100;
constexpr int kIdlePollMs = 1;
// Input that is readable again and again but gives no key means the terminal has gone.
constexpr int kDeadInputLimit = 1000;

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t gSignal = 0;

// Signal handlers only note the signal; the key reading acts on it.
void noteSignal(int signal) {
    gSignal = signal;
}

bool codesetIsUtf8() {
    std::string codeset = nl_langinfo(CODESET);
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codeset == "utf-8" || codeset == "utf8";
}

// Curses shows characters beyond ASCII only under a UTF-8 character type; the user's locale is
// used when it is one, else a UTF-8 locale the system has. Only LC_CTYPE changes, so that the
// program's number formatting never depends on the locale.
bool chooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (codesetIsUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr && codesetIsUtf8()) return true;
    }
    std::setlocale(LC_CTYPE, "");
    return false;
}

// Escape sequences that some terminals send and their terminfo entries do not name, so that
// curses decodes them too (keypad Enter, the xterm and VT220 forms of the cursor keys).
void defineExtraKeys() {
    struct Definition {
        const char* sequence;
        int keyCode;
    };
    static const Definition kDefinitions[] = {
        {"\033OM", KEY_ENTER},   {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},
        {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},
        {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},    {"\033[F", KEY_END},     {"\033OH", KEY_HOME},
        {"\033OF", KEY_END},     {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},
        {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},
        {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
        {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},
        {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},
        {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},
        {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)},
        {"\033[24~", KEY_F(12)},
    };
    for (const Definition& definition : kDefinitions) {
        define_key(definition.sequence, definition.keyCode);
    }
}

// A terminfo string without its padding ("$<5>"): curses pads only below the entry's padding
// baud rate, which terminal emulators and pseudo-terminals are far above.
std::string withoutPadding(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// The raw terminfo string of a capability of the current terminal; "" when it has none.
std::string rawCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

std::string capability(const char* name) {
    return withoutPadding(rawCapability(name).c_str());
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

std::function<std::string(int)> withOneParameter(const char* name) {
    std::string pattern = rawCapability(name);
    if (pattern.empty()) return {};
    return [pattern](int value) { return withoutPadding(tiparm(pattern.c_str(), value)); };
}

// The control sequences of the terminal curses has loaded.
TerminalCodes terminalCodes() {
    TerminalCodes codes;
    if (std::string pattern = rawCapability("cup"); !pattern.empty()) {
        codes.cursorAddress = [pattern](int row, int column) {
            return withoutPadding(tiparm(pattern.c_str(), row, column));
        };
    }
    codes.columnAddress = withOneParameter("hpa");
    codes.rowAddress = withOneParameter("vpa");
    codes.cursorRight = withOneParameter("cuf");
    codes.eraseCharacters = withOneParameter("ech");
    codes.foreground = withOneParameter("setaf");
    codes.background = withOneParameter("setab");
    codes.carriageReturn = capability("cr");
    codes.resetAttributes = capability("sgr0");
    codes.bold = capability("bold");
    codes.blink = capability("blink");
    codes.reverse = capability("rev");
    codes.clearToEndOfLine = capability("el");
    codes.alternateCharsetOn = capability("smacs");
    codes.alternateCharsetOff = capability("rmacs");
    codes.autoMarginsOff = capability("rmam");
    codes.autoMarginsOn = capability("smam");
    codes.backColourErase = flag("bce");
    codes.autoMargins = flag("am");
    codes.newlineGlitch = flag("xenl");
    return codes;
}

// How curses draws a VT100 line-drawing letter on this terminal (its acsc, or ASCII).
LineDrawing lineDrawingOf(char letter) {
    const chtype value = NCURSES_ACS(letter);
    LineDrawing drawing;
    const auto character = static_cast<char>(value & A_CHARTEXT);
    drawing.character = character != '\0' ? character : '+';
    drawing.alternate = (value & A_ALTCHARSET) != 0;
    return drawing;
}

}  // namespace

struct NcursesTerminal::Impl {
    SCREEN* curses = nullptr;
    WINDOW* canvas = nullptr;  // the 25 x 80 screen; none while the terminal is too small
    WINDOW* input = nullptr;   // a pad that keys are read from
    bool active = false;       // in curses mode
    bool utf8 = false;
    ColourMode mode = ColourMode::kMonochrome;
    bool tooSmall = false;

    Screen shown;
    bool shownValid = false;
    // Draws the frames where the terminal allows; none: curses draws them.
    std::optional<FrameWriter> writer;
    Clock::time_point lastFrame{};
    int emptyPolls = 0;

    KeyTranslator translator;
    std::array<struct sigaction, kEndingSignals.size()> savedActions{};
    std::terminate_handler previousTerminate = nullptr;

    void start();
    void stop() noexcept;
    void installSignalHandlers();
    void restoreSignalHandlers() noexcept;
    void setUpColours();
    void layOut();
    void show(const Screen& screen);
    void drawCell(int row, int column, const Cell& cell);
    void writeOut(const std::string& bytes) noexcept;
    void handBack() noexcept;
    Key readKey(const Screen& screen, bool wait);
    bool waitForInput(int milliseconds);
};

namespace {

// The terminal in curses mode, for the terminate handler.
NcursesTerminal::Impl* gActive = nullptr;

// An exception that nobody catches ends the program without unwinding; the terminal is restored
// before the program aborts.
[[noreturn]] void restoreOnTerminate() {
    std::terminate_handler previous = nullptr;
    if (gActive != nullptr) {
        previous = gActive->previousTerminate;
        if (gActive->active) {
            if (gActive->writer) gActive->writeOut(gActive->writer->handBackAlways());
            endwin();
            gActive->active = false;
        }
    }
    if (previous != nullptr) previous();
    std::abort();
}

[[noreturn]] void endOnSignal(int signal) {
    gSignal = 0;
    throw ProgramEnd{128 + signal};
}

}  // namespace

void NcursesTerminal::Impl::start() {
    if (gActive != nullptr) throw std::logic_error("only one terminal can be in curses mode");
    utf8 = chooseUtf8Locale();
    // Installed before curses starts, so that curses leaves these signals to the program.
    installSignalHandlers();
    curses = newterm(nullptr, stdout, stdin);
    if (curses == nullptr) {
        restoreSignalHandlers();
        throw std::runtime_error("cannot use this terminal (is TERM set to a known terminal?)");
    }
    active = true;
    gActive = this;
    previousTerminate = std::set_terminate(restoreOnTerminate);
    try {
        set_escdelay(kEscapeDelayMs);
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        // Every frame is sent whole, even while keys are waiting.
        typeahead(-1);
        setUpColours();
        defineExtraKeys();
        if (TerminalCodes codes = terminalCodes(); FrameWriter::canDraw(codes, mode)) {
            writer.emplace(std::move(codes), mode, utf8, has_colors(), lineDrawingOf);
        }
        input = newpad(1, 1);
        if (input == nullptr) throw std::runtime_error("cannot create the key window");
        keypad(input, TRUE);
        layOut();
    } catch (...) {
        stop();
        throw;
    }
}

void NcursesTerminal::Impl::stop() noexcept {
    if (active) {
        handBack();
        endwin();
        active = false;
    }
    if (curses != nullptr) {
        if (canvas != nullptr) delwin(canvas);
        if (input != nullptr) delwin(input);
        canvas = nullptr;
        input = nullptr;
        delscreen(curses);
        curses = nullptr;
    }
    if (gActive == this) {
        std::set_terminate(previousTerminate);
        gActive = nullptr;
    }
    restoreSignalHandlers();
}

void NcursesTerminal::Impl::installSignalHandlers() {
    gSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends a blocked wait at once
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], &action, &savedActions[i]);
    }
}

void NcursesTerminal::Impl::restoreSignalHandlers() noexcept {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], &savedActions[i], nullptr);
    }
}

void NcursesTerminal::Impl::setUpColours() {
    if (has_colors()) start_color();
    mode = chooseColourMode(has_colors(), COLORS, COLOR_PAIRS);
    for (int pair = 1; pair < pairCount(mode); ++pair) {
        const auto [foreground, background] = pairColours(pair, mode);
        init_pair(static_cast<short>(pair), static_cast<short>(cursesColour(foreground)),
                  static_cast<short>(cursesColour(background)));
    }
}

// Fits the drawing to the terminal's size: the screen at the top left when it fits, else a
// centred notice saying what size is needed. Called at start and on every resize.
void NcursesTerminal::Impl::layOut() {
    const int rows = getmaxy(stdscr);
    const int columns = getmaxx(stdscr);
    if (canvas != nullptr) {
        delwin(canvas);
        canvas = nullptr;
    }
    handBack();
    tooSmall = rows < kRows || columns < kColumns;
    werase(stdscr);
    if (tooSmall) {
        const std::string notice = sizeNotice(columns, rows);
        const int column = std::max(0, (columns - static_cast<int>(notice.size())) / 2);
        mvwaddnstr(stdscr, std::max(0, rows / 2), column, notice.c_str(), std::max(0, columns));
    }
    wnoutrefresh(stdscr);
    if (!tooSmall) {
        canvas = newwin(kRows, kColumns, 0, 0);
        if (canvas == nullptr) throw std::runtime_error("cannot create the screen window");
    }
    // What the terminal shows after a resize is unknown: it is cleared and repainted.
    clearok(curscr, TRUE);
    doupdate();
    if (writer) {
        writer->forget();
        writer->setTerminalSize(rows, columns);
    }
    // The terminal, and the new canvas, now hold blanks in light grey on black.
    shown = Screen{};
    shownValid = !tooSmall;
}

void NcursesTerminal::Impl::writeOut(const std::string& bytes) noexcept {
    const int descriptor = fileno(stdout);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal has gone; the key reading ends the program
        }
    }
}

// Before curses writes to the terminal: the attributes go back to those curses left.
void NcursesTerminal::Impl::handBack() noexcept {
    if (!writer || !active) return;
    try {
        writeOut(writer->handBack());
    } catch (...) {
        writeOut(writer->handBackAlways());
    }
}

void NcursesTerminal::Impl::drawCell(int row, int column, const Cell& cell) {
    const CellStyle style = cellStyle(cell.attribute, mode);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    // Writing the bottom right cell gives ERR (the cursor cannot move on), but the cell is drawn.
    if (utf8) {
        const wchar_t text[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.glyph]), L'\0'};
        cchar_t character;
        setcchar(&character, text, attributes, static_cast<short>(style.pair), nullptr);
        mvwadd_wch(canvas, row - 1, column - 1, &character);
    } else {
        const AsciiGlyph glyph = asciiGlyph(cell.glyph);
        const chtype character =
            glyph.lineDrawing ? NCURSES_ACS(glyph.character)
                              : static_cast<chtype>(static_cast<unsigned char>(glyph.character));
        mvwaddch(canvas, row - 1, column - 1,
                 character | attributes | static_cast<chtype>(COLOR_PAIR(style.pair)));
    }
}

void NcursesTerminal::Impl::show(const Screen& screen) {
    if (tooSmall) return;  // the notice stays until the terminal is large enough
    bool changed = !shownValid || screen.cursorRow != shown.cursorRow ||
                   screen.cursorColumn != shown.cursorColumn;
    int firstChangedRow = kRows + 1;
    int lastChangedRow = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (shownValid && cell == shown.at(row, column)) continue;
            drawCell(row, column, cell);
            changed = true;
            firstChangedRow = std::min(firstChangedRow, row);
            lastChangedRow = row;
        }
    }
    if (!changed) return;
    const int cursorRow = std::clamp(screen.cursorRow, 1, kRows);
    const int cursorColumn = std::clamp(screen.cursorColumn, 1, kColumns);
    wmove(canvas, cursorRow - 1, cursorColumn - 1);
    wnoutrefresh(canvas);
    if (writer && shownValid) {
        writeOut(writer->update(shown, screen));
        // Curses' picture of the terminal is made to match what was sent.
        if (firstChangedRow <= lastChangedRow) {
            copywin(canvas, curscr, firstChangedRow - 1, 0, firstChangedRow - 1, 0,
                    lastChangedRow - 1, kColumns - 1, FALSE);
        }
    } else {
        doupdate();
        if (writer) writer->forget();
    }
    shown = screen;
    shownValid = true;
    lastFrame = Clock::now();
}

// Waits up to the given time for input; true when input is readable. A terminal that has gone
// ends the program as a hang-up does.
bool NcursesTerminal::Impl::waitForInput(int milliseconds) {
    struct pollfd descriptor {};
    descriptor.fd = fileno(stdin);
    descriptor.events = POLLIN;
    const int ready = poll(&descriptor, 1, milliseconds);
    if (ready <= 0) return false;  // timed out, or a signal came
    if ((descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) endOnSignal(SIGHUP);
    return true;
}

Key NcursesTerminal::Impl::readKey(const Screen& screen, bool wait) {
    int deadInput = 0;
    for (;;) {
        if (gSignal != 0) endOnSignal(gSignal);
        if (auto key = translator.take()) {
            emptyPolls = 0;
            return *key;
        }
        wint_t character = 0;
        wtimeout(input, 0);
        const int result = wget_wch(input, &character);
        if (result == ERR) {
            if (translator.pending()) {
                // Nothing followed the Esc at once.
                translator.idle();
                continue;
            }
            if (!wait) {
                // Only a program that keeps polling with nothing new to show is idle.
                const bool idle = shownValid && shown == screen;
                emptyPolls = idle ? emptyPolls + 1 : 0;
                if (emptyPolls > kBusyPolls) {
                    waitForInput(kIdlePollMs);
                    if (gSignal != 0) endOnSignal(gSignal);
                }
                return {};
            }
            if (waitForInput(kWaitSliceMs)) {
                if (++deadInput > kDeadInputLimit) endOnSignal(SIGHUP);
            } else {
                deadInput = 0;
            }
            continue;
        }
        deadInput = 0;
        if (result == KEY_CODE_YES && character == KEY_RESIZE) {
            // The size changed: draw the screen or the notice again at once.
            layOut();
            show(screen);
            continue;
        }
        translator.feed(result == KEY_CODE_YES
                            ? InputEvent::keyCode(static_cast<int>(character))
                            : InputEvent::character(static_cast<char32_t>(character)));
    }
}

NcursesTerminal::NcursesTerminal() : impl_(std::make_unique<Impl>()) {
    impl_->start();
}

NcursesTerminal::~NcursesTerminal() {
    impl_->stop();
}

Key NcursesTerminal::pollKey(const Screen& screen) {
    if (Clock::now() - impl_->lastFrame >= kFrameInterval) impl_->show(screen);
    return impl_->readKey(screen, false);
}

Key NcursesTerminal::waitKey(const Screen& screen) {
    impl_->show(screen);
    impl_->emptyPolls = 0;
    return impl_->readKey(screen, true);
}

void NcursesTerminal::endIfSignalled() {
    if (gSignal != 0) endOnSignal(gSignal);
}

void NcursesTerminal::finish(const Screen& screen) {
    if (impl_->active) {
        impl_->handBack();
        endwin();
        impl_->active = false;
    }
    const std::string text = lastScreenText(screen, impl_->mode, impl_->utf8);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace plectra
