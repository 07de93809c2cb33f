// Showing the screen or the size notice, in one write per frame.
#include "platform/terminal_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "console/program_end.h"
#include "platform/cell_style.h"
#include "platform/terminal_signals.h"
#include "platform/write_all.h"

namespace plectra {

namespace {

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

// A cell that shows nothing on black.
bool blankInBlack(const Cell& cell) {
    return (cell.glyph == ' ' || cell.glyph == 0) && cell.attribute.background() == kBlack;
}

}  // namespace

TerminalOutput::TerminalOutput(int descriptor, const TerminalEntry& entry, bool utf8)
    : descriptor_(descriptor),
      writer_(entry.codes, entry.colourMode, utf8,
              [drawing = entry.lineDrawing](char letter) {
                  const auto index = static_cast<unsigned char>(letter);
                  return index < drawing.size() ? drawing[index] : LineDrawing{};
              }),
      codes_(entry.codes) {
    clear_ = entry.codes.resetAttributes;
    if (entry.colourMode != ColourMode::kMonochrome) {
        // A terminal that erases in the current colour then shows black, as the screen does.
        clear_ += entry.codes.foreground(kLightGrey) + entry.codes.background(kBlack);
    }
    clear_ +=
        entry.modes.clearScreen.empty() ? entry.codes.cursorAddress(0, 0) : entry.modes.clearScreen;
    resize();
}

void TerminalOutput::resize() {
    struct winsize size {};
    if (::ioctl(descriptor_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    }
    writer_.setTerminalSize(rows_, columns_);
    clearFirst_ = true;
}

int TerminalOutput::rowsNeeded(const Screen& screen) {
    for (int column = 1; column <= kColumns; ++column) {
        if (!blankInBlack(screen.at(kRows, column))) return kRows;
    }
    return kRows - 1;
}

void TerminalOutput::show(const Screen& screen) {
    std::string& out = frame_;
    out.clear();
    const int needed = rowsNeeded(screen);
    const bool fitting = columns_ >= kColumns && rows_ >= needed;
    // A cleared screen comes first after a resize, a continue, and between the notice and the
    // screen, so that nothing of the one stays beside the other.
    if (clearFirst_ || (fitting ? noticeShown_ : shownValid_)) {
        out += clear_;
        writer_.forget();
        clearFirst_ = false;
        noticeShown_ = false;
        shownValid_ = false;
    }
    if (!fitting) {
        const std::string notice = sizeNotice(columns_, rows_, needed);
        if (noticeShown_ && notice == notice_) return;
        if (noticeShown_) out += clear_;
        const int column = std::max(0, (columns_ - static_cast<int>(notice.size())) / 2);
        out += codes_.cursorAddress(std::max(0, rows_ / 2), column) + notice;
        write(out);
        noticeShown_ = true;
        notice_ = notice;
        return;
    }
    if (shownValid_ && shown_ == screen) return;
    writer_.appendUpdate(shownValid_ ? shown_ : Screen{}, screen, out);
    write(out);
    shown_ = screen;
    shownValid_ = true;
}

void TerminalOutput::write(const std::string& bytes) {
    // A write the terminal holds up must not hold up an ending signal.
    const std::size_t written =
        writeAll(descriptor_, bytes.data(), bytes.size(), [] { endOnPendingSignal(); });
    if (written < bytes.size()) {
        // The terminal has gone: the program ends as after a hang-up.
        writer_.forget();
        shownValid_ = false;
        throw ProgramEnd{128 + SIGHUP};
    }
}

}  // namespace plectra
