// The frame writer: the cells that changed between two screens, sent with the fewest bytes
// its terminal's codes allow. It counts rows and columns from 0, as the terminal's cursor
// addressing does; the Screen counts them from 1, and cellAt is the one place that converts.
#include "platform/frame_writer.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"

namespace plectra {

namespace {

// Cells passed over that may be rewritten instead of moving the cursor over them.
constexpr int kMostCellsRewritten = 4;

// The cell at a terminal row and column (both from 0).
const Cell& cellAt(const Screen& screen, int row, int column) {
    return screen.at(row + 1, column + 1);
}

}  // namespace

FrameWriter::FrameWriter(TerminalCodes codes, ColourMode mode, bool utf8,
                         std::function<LineDrawing(char letter)> lineDrawing)
    : codes_(std::move(codes)), mode_(mode), utf8_(utf8) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        if (utf8_) {
            glyphs_[b] = cp437ToUtf8(b);
            continue;
        }
        const AsciiGlyph glyph = asciiGlyph(b);
        if (glyph.lineDrawing) {
            const LineDrawing drawing = lineDrawing ? lineDrawing(glyph.character) : LineDrawing{};
            const bool canSwitch =
                !codes_.alternateCharsetOn.empty() && !codes_.alternateCharsetOff.empty();
            // A letter of the alternate set shown as itself would be wrong; "+" is a fair shape.
            glyphs_[b] = std::string(1, drawing.alternate && !canSwitch ? '+' : drawing.character);
            alternateGlyph_[b] = drawing.alternate && canSwitch;
        } else {
            glyphs_[b] = std::string(1, glyph.character);
        }
    }
}

bool FrameWriter::canDraw(const TerminalCodes& codes, ColourMode mode) {
    if (!codes.cursorAddress || codes.resetAttributes.empty()) return false;
    return mode == ColourMode::kMonochrome || (codes.foreground && codes.background);
}

void FrameWriter::setTerminalSize(int rows, int columns) {
    terminalRows_ = rows;
    terminalColumns_ = columns;
    drawnRows_ = std::clamp(rows, 0, kRows);
}

void FrameWriter::forget() {
    penKnown_ = false;
    cursorKnown_ = false;
}

FrameWriter::Pen FrameWriter::penFor(const Cell& cell) const {
    const CellStyle style = cellStyle(cell.attribute, mode_);
    Pen pen;
    pen.bold = style.bold;
    pen.blink = style.blink;
    pen.reverse = style.reverse;
    if (mode_ != ColourMode::kMonochrome) {
        const auto [foreground, background] = pairColours(style.pair, mode_);
        pen.foreground = cursesColour(foreground);
        pen.background = cursesColour(background);
    }
    pen.alternate = alternateGlyph_[cell.glyph];
    return pen;
}

bool FrameWriter::isBlank(const Cell& cell) const {
    return cell.glyph == ' ' || cell.glyph == 0;
}

bool FrameWriter::looksSame(const Cell& a, const Cell& b) const {
    return a.attribute == b.attribute && (a.glyph == b.glyph || (isBlank(a) && isBlank(b)));
}

const std::string& FrameWriter::glyphBytes(const Cell& cell) const {
    return glyphs_[cell.glyph];
}

void FrameWriter::setPen(std::string& out, const Pen& pen) {
    if (penKnown_ && pen_ == pen) return;
    // Attributes can only be switched off all at once, colours with them.
    const bool reset = !penKnown_ || (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) ||
                       (pen_.reverse && !pen.reverse);
    if (reset) {
        out += codes_.resetAttributes;
        pen_ = Pen{};
        penKnown_ = true;
    }
    if (pen.bold && !pen_.bold) out += codes_.bold;
    if (pen.blink && !pen_.blink) out += codes_.blink;
    if (pen.reverse && !pen_.reverse) out += codes_.reverse;
    if (mode_ != ColourMode::kMonochrome) {
        if (pen.foreground >= 0 && pen.foreground != pen_.foreground) {
            out += codes_.foreground(pen.foreground);
        }
        if (pen.background >= 0 && pen.background != pen_.background) {
            out += codes_.background(pen.background);
        }
    }
    if (pen.alternate != pen_.alternate) {
        out += pen.alternate ? codes_.alternateCharsetOn : codes_.alternateCharsetOff;
    }
    pen_ = pen;
}

void FrameWriter::moveTo(std::string& out, int row, int column, const Screen& after) {
    out += bestMove(row, column, after);
    cursorKnown_ = true;
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string FrameWriter::bestMove(int row, int column, const Screen& after) const {
    if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return {};
    std::string best = codes_.cursorAddress(row, column);
    const auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursorKnown_) {
        if (row == cursorRow_) {
            if (column == 0) consider(codes_.carriageReturn);
            if (codes_.columnAddress) consider(codes_.columnAddress(column));
            if (column > cursorColumn_) {
                if (codes_.cursorRight) consider(codes_.cursorRight(column - cursorColumn_));
                // The cells passed over are shown already; written again with the current pen
                // they stay as they are.
                if (column - cursorColumn_ <= kMostCellsRewritten && penKnown_ &&
                    row < drawnRows_ && column <= kColumns) {
                    std::string cells;
                    bool same = true;
                    for (int c = cursorColumn_; same && c < column; ++c) {
                        const Cell& cell = cellAt(after, row, c);
                        same = penFor(cell) == pen_;
                        cells += glyphBytes(cell);
                    }
                    if (same) consider(std::move(cells));
                }
            }
        } else if (column == cursorColumn_) {
            if (codes_.rowAddress) consider(codes_.rowAddress(row));
        } else if (column == 0 && codes_.rowAddress && !codes_.carriageReturn.empty()) {
            consider(codes_.carriageReturn + codes_.rowAddress(row));
        }
    }
    return best;
}

void FrameWriter::writeCell(std::string& out, int row, int column, const Cell& cell,
                            const Screen& after) {
    const bool lastCell = row == terminalRows_ - 1 && column == terminalColumns_ - 1;
    // A terminal that wraps at once would scroll after its last cell; it is written with the
    // margins off, or left alone where they cannot be switched off.
    const bool wrapsAtOnce = lastCell && codes_.autoMargins && !codes_.newlineGlitch;
    if (wrapsAtOnce && (codes_.autoMarginsOff.empty() || codes_.autoMarginsOn.empty())) return;
    moveTo(out, row, column, after);
    setPen(out, penFor(cell));
    if (wrapsAtOnce) out += codes_.autoMarginsOff;
    out += glyphBytes(cell);
    if (wrapsAtOnce) out += codes_.autoMarginsOn;
    if (column == terminalColumns_ - 1) {
        cursorKnown_ = false;  // at the margin terminals differ
    } else {
        ++cursorColumn_;
    }
}

bool FrameWriter::eraseRowEnd(std::string& out, int row, int column, const Screen& before,
                              const Screen& after) {
    if (codes_.clearToEndOfLine.empty() || !codes_.backColourErase) return false;
    const Pen blank = penFor(cellAt(after, row, column));
    if (blank.reverse) return false;
    // Beyond the screen the terminal shows blanks in the normal colours; the erase must not
    // colour them.
    if (terminalColumns_ > kColumns && blank.background > 0) return false;
    int changed = 0;
    for (int c = column; c < kColumns; ++c) {
        const Cell& cell = cellAt(after, row, c);
        if (!isBlank(cell)) return false;
        const Pen pen = penFor(cell);
        if (pen.reverse || pen.background != blank.background) return false;
        if (!looksSame(cellAt(before, row, c), cell)) ++changed;
    }
    // An erase costs little more than two blanks, and it leaves the cursor where it was, often
    // right above the next change.
    if (changed < static_cast<int>(codes_.clearToEndOfLine.size()) - 1) return false;
    // The erase may as well start further left, over blanks of the same look, where the cursor
    // gets to more cheaply (the start of the row, say).
    int start = column;
    while (start > 0) {
        const Cell& cell = cellAt(after, row, start - 1);
        if (!isBlank(cell) || !looksSame(cellAt(before, row, start - 1), cell)) break;
        const Pen pen = penFor(cell);
        if (pen.reverse || pen.background != blank.background) break;
        --start;
    }
    if (start < column &&
        bestMove(row, start, after).size() < bestMove(row, column, after).size()) {
        column = start;
    }
    moveTo(out, row, column, after);
    Pen pen = penKnown_ ? pen_ : blank;
    pen.background = blank.background;
    pen.reverse = false;
    setPen(out, pen);
    out += codes_.clearToEndOfLine;
    return true;
}

int FrameWriter::eraseCells(std::string& out, int row, int column, const Screen& before,
                            const Screen& after) {
    if (!codes_.eraseCharacters || !codes_.backColourErase) return 0;
    const Pen blank = penFor(cellAt(after, row, column));
    if (blank.reverse) return 0;
    // The blanks of the same look from here, up to the last changed one among them.
    int end = column;  // one past the last changed blank
    for (int c = column; c < kColumns; ++c) {
        const Cell& cell = cellAt(after, row, c);
        if (!isBlank(cell)) break;
        const Pen pen = penFor(cell);
        if (pen.reverse || pen.background != blank.background) break;
        if (!looksSame(cellAt(before, row, c), cell)) end = c + 1;
    }
    const int count = end - column;
    // Written, the blanks cost a byte each and leave the cursor after them; erased, the erase
    // and a move past them.
    const std::string erase = codes_.eraseCharacters(count);
    const std::string past = codes_.cursorRight ? codes_.cursorRight(count) : std::string();
    if (erase.empty() || past.empty() || static_cast<int>(erase.size() + past.size()) >= count) {
        return 0;
    }
    moveTo(out, row, column, after);
    Pen pen = penKnown_ ? pen_ : blank;
    pen.background = blank.background;
    pen.reverse = false;
    setPen(out, pen);
    out += erase;
    return count;
}

std::string FrameWriter::update(const Screen& before, const Screen& after) {
    std::string out;
    appendUpdate(before, after, out);
    return out;
}

void FrameWriter::appendUpdate(const Screen& before, const Screen& after, std::string& out) {
    for (int row = 0; row < drawnRows_; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Cell& cell = cellAt(after, row, column);
            if (looksSame(cellAt(before, row, column), cell)) continue;
            if (isBlank(cell)) {
                if (eraseRowEnd(out, row, column, before, after)) break;
                if (const int erased = eraseCells(out, row, column, before, after); erased > 0) {
                    column += erased - 1;
                    continue;
                }
            }
            writeCell(out, row, column, cell, after);
        }
    }
    moveTo(out, std::clamp(after.cursorRow, 1, std::max(drawnRows_, 1)) - 1,
           std::clamp(after.cursorColumn, 1, kColumns) - 1, after);
}

}  // namespace plectra
