// The frame writer against a small model of a terminal: whatever screens follow one another,
// the bytes it writes must leave the terminal showing exactly the screen, on terminals with
// and without back-colour erase, with the different wrapping rules at the right margin, in
// every colour mode and without UTF-8; and they must carry only what changed.
#include "platform/frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "platform/cell_style.h"

namespace plectra {
namespace {

// Runs the FrameWriter against a simulated terminal and compares the result cell by cell. A
// Profile describes one kind of terminal; codesFor turns it into the sequences the writer may use,
// and ModelTerminal behaves by the same profile when it is fed the bytes. expectShows then
// compares the model's cells with expectedLook, which works from the PC attribute without going
// through cellStyle. The writer and the model both carry colours and cursor from one frame to the
// next, so the bytes of each update have to be fed in order, and the first screen given to update
// must be the one the terminal shows.
std::string csi(int value, char final) {
    return "\x1b[" + std::to_string(value) + final;
}

// One kind of terminal. The defaults describe the fullest one, so a profile changes only what it
// lacks. The writer's codes and the model have to be made from the same profile, or the writer
// would be told of abilities that the model doesn't have. The model understands the moves and the
// margin switch in any case; those two flags only decide whether the writer is offered them.
struct Profile {
    const char* name;
    ColourMode mode = ColourMode::kSixteenColours;
    bool utf8 = true;
    // Erased cells take the current background instead of the terminal's default.
    bool backColourErase = true;
    // Writing in the last column carries on to the next row.
    bool autoMargins = true;
    // With automatic margins, the wrap waits until another glyph arrives instead of happening at
    // once.
    bool newlineGlitch = true;
    bool marginSwitch = true;  // rmam and smam
    bool moves = true;         // hpa, vpa, cuf, cr besides cup
    int rows = kRows;
    int columns = kColumns;
};

// xterm's sequences, as far as the profile has them.
TerminalCodes codesFor(const Profile& profile) {
    TerminalCodes codes;
    // Terminfo counts rows and columns from 0 and the sequences count from 1, so the top left
    // corner (0, 0) becomes 1;1. The other absolute moves below add 1 for the same reason;
    // cursorRight is a distance and doesn't.
    codes.cursorAddress = [](int row, int column) {
        return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    // Without these the writer has to reach every place by cursorAddress alone.
    if (profile.moves) {
        codes.columnAddress = [](int column) { return csi(column + 1, 'G'); };
        codes.rowAddress = [](int row) { return csi(row + 1, 'd'); };
        codes.cursorRight = [](int count) { return csi(count, 'C'); };
        codes.carriageReturn = "\r";
    }
    codes.eraseCharacters = [](int count) { return csi(count, 'X'); };
    if (profile.mode != ColourMode::kMonochrome) {
        codes.foreground = [](int colour) {
            // Colours 0 to 7 are sent as 30 to 37 and 8 to 15 as 90 to 97: bright green, 10, gives
            // 82 + 10 = 92. Backgrounds need no second range because PC backgrounds end at 7.
            return csi(colour < 8 ? 30 + colour : 82 + colour, 'm');
        };
        codes.background = [](int colour) { return csi(40 + colour, 'm'); };
    }
    codes.resetAttributes = "\x1b[m";
    codes.bold = "\x1b[1m";
    codes.blink = "\x1b[5m";
    codes.reverse = "\x1b[7m";
    codes.clearToEndOfLine = "\x1b[K";
    codes.alternateCharsetOn = "\x0e";
    codes.alternateCharsetOff = "\x0f";
    if (profile.marginSwitch) {
        codes.autoMarginsOff = "\x1b[?7l";
        codes.autoMarginsOn = "\x1b[?7h";
    }
    codes.backColourErase = profile.backColourErase;
    codes.autoMargins = profile.autoMargins;
    codes.newlineGlitch = profile.newlineGlitch;
    return codes;
}

// The VT100 letters drawn in the alternate character set on the model terminal.
LineDrawing testLineDrawing(char letter) {
    // The letter stays as it is, so the glyph stored by the model can be compared directly with
    // the character from asciiGlyph.
    return LineDrawing{letter, true};
}

// What a cell looks like on the model terminal.
struct Look {
    std::string glyph = " ";
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool alternate = false;

    // A character from the alternate set is not taken for a blank, whatever its code.
    bool blank() const { return glyph == " " && !alternate; }
    // Blanks show only their background (or reverse video).
    bool sameAs(const Look& other) const {
        // This leaves the writer free to erase a stretch or to keep an old foreground where only
        // blanks follow: a blank in yellow on blue equals one in grey on blue. The default
        // background, -1, is still not the same as black, 0, so erasing with the wrong background
        // shows up.
        if (blank() && other.blank()) {
            return background == other.background && reverse == other.reverse;
        }
        return glyph == other.glyph && foreground == other.foreground &&
               background == other.background && bold == other.bold && blink == other.blink &&
               reverse == other.reverse && alternate == other.alternate;
    }
};

std::string describe(const Look& look) {
    return "'" + look.glyph + "' fg " + std::to_string(look.foreground) + " bg " +
           std::to_string(look.background) + (look.bold ? " bold" : "") +
           (look.blink ? " blink" : "") + (look.reverse ? " reverse" : "") +
           (look.alternate ? " alternate" : "");
}

// How the screen's cell should look on a terminal of the profile, worked out from the PC
// attribute directly.
Look expectedLook(const Cell& cell, const Profile& profile) {
    Look look;
    const int foreground = cell.attribute.foreground();
    const int background = cell.attribute.background();
    // Blink is expected in every mode, monochrome included.
    look.blink = cell.attribute.blink();
    switch (profile.mode) {
        case ColourMode::kSixteenColours:
            look.foreground = cursesColour(foreground);
            look.background = cursesColour(background);
            break;
        case ColourMode::kEightColours:
            // Foreground 14 becomes 14 & 7 = 6, brown, which is the terminal's yellow, 3, and is
            // shown bold.
            look.foreground = cursesColour(foreground & 7);
            look.background = cursesColour(background);
            look.bold = foreground >= 8;
            break;
        case ColourMode::kMonochrome:
            // Every foreground but light grey and black stands out in bold.
            look.bold = foreground != 7 && foreground != 0;
            // The colours stay at -1 in this mode, as no colour sequence is available.
            look.reverse = background != 0;
            break;
    }
    if (profile.utf8) {
        look.glyph = cp437ToUtf8(cell.glyph);
    } else {
        const AsciiGlyph glyph = asciiGlyph(cell.glyph);
        look.glyph = std::string(1, glyph.character);
        look.alternate = glyph.lineDrawing;
    }
    return look;
}

// A terminal that understands the profile's sequences and keeps its cells.
class ModelTerminal {
  public:
    // The cells start as an empty Screen looks in this profile, with a real black background in
    // the colour modes, which matches the Screen{} that the first update is compared with. The
    // pen, in contrast, starts with the default colours, so the writer has to set even black
    // itself.
    explicit ModelTerminal(const Profile& profile)
        : profile_(profile),
          cells_(static_cast<std::size_t>(profile.rows * profile.columns),
                 expectedLook(Cell{}, profile)) {}

    // Takes the bytes one unit at a time: an escape sequence, a control byte or a glyph. A
    // sequence has to be complete within one call; one cut off at the end is reported as a
    // failure, not continued by the next call.
    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                i = controlSequence(bytes, i);
            } else if (byte == '\r') {
                column_ = 0;
                // Moving the cursor calls off a waiting wrap, here and in the sequences that move
                // it.
                pending_ = false;
                ++i;
            } else if (byte == 0x0E || byte == 0x0F) {
                pen_.alternate = byte == 0x0E;
                ++i;
            } else if (byte < 0x20) {
                // A PC byte such as 0x01 or 0x0A is a picture on the screen; if it arrives raw,
                // the writer has failed to translate it.
                ADD_FAILURE() << "stray control byte " << int{byte};
                ++i;
            } else {
                std::size_t length = 1;
                if (profile_.utf8) {
                    length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                }
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

    // Counts from 0, unlike Screen::at, which counts from 1.
    const Look& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * profile_.columns + column)];
    }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool scrolled() const { return scrolled_; }
    // The counters run on from the start of the terminal, so a test that wants the cost of one
    // frame has to subtract the values from before it.
    int cellsWritten() const { return cellsWritten_; }
    int colourChanges() const { return colourChanges_; }
    int resets() const { return resets_; }

  private:
    Look& cell(int row, int column) {
        return cells_[static_cast<std::size_t>(row * profile_.columns + column)];
    }

    // On the last row nothing is moved up; the flag is enough, since no test allows the terminal
    // to scroll.
    void lineFeed() {
        if (row_ == profile_.rows - 1) {
            scrolled_ = true;
        } else {
            ++row_;
        }
    }

    void put(const std::string& glyph) {
        // A wrap left over from the last column happens only now, before the new glyph is placed.
        if (pending_) {
            pending_ = false;
            column_ = 0;
            lineFeed();
        }
        Look look = pen_;
        look.glyph = glyph;
        cell(row_, column_) = look;
        ++cellsWritten_;
        if (column_ < profile_.columns - 1) {
            // Only the last column needs care. With margins off the cursor stays there; otherwise
            // the wrap waits or happens at once. In the last row a wrap at once scrolls the
            // terminal, which is why that corner is hard to draw.
            ++column_;
        } else if (margins_ && profile_.autoMargins) {
            if (profile_.newlineGlitch) {
                pending_ = true;
            } else {
                column_ = 0;
                lineFeed();
            }
        }
    }

    // The look of a cell after erasing. Without back-colour erase it gets the default background,
    // -1, which differs from every colour the screen can ask for, so in the colour modes a writer
    // that erases there is caught.
    Look erased() const {
        Look look;
        look.background = profile_.backColourErase ? pen_.background : -1;
        return look;
    }

    // Reads one sequence whose escape byte is at i, carries it out and returns the index of the
    // byte after it. On an unknown escape only the escape byte is skipped, so feed goes on with
    // the next one.
    std::size_t controlSequence(const std::string& bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "unknown escape at " << i;
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool isPrivate = j < bytes.size() && bytes[j] == '?';
        if (isPrivate) ++j;
        std::vector<int> values;
        std::string number;
        while (j < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
            if (bytes[j] == ';') {
                // A number left out before a semicolon counts as 0.
                values.push_back(number.empty() ? 0 : std::stoi(number));
                number.clear();
            } else {
                number.push_back(bytes[j]);
            }
            ++j;
        }
        if (!number.empty()) values.push_back(std::stoi(number));
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished sequence";
            return j;
        }
        const char final = bytes[j];
        const int first = values.empty() ? 0 : values[0];
        if (isPrivate) {
            // The only private mode expected is 7, the automatic margins: 'h' turns them on, and
            // any other ending turns them off.
            EXPECT_EQ(first, 7);
            margins_ = final == 'h';
            return j + 1;
        }
        switch (final) {
            case 'H':
                // Back from counting at 1 to counting at 0: 5;10 leads to row 4, column 9. Without
                // a second number the column is the first one.
                row_ = first - 1;
                column_ = (values.size() > 1 ? values[1] : 1) - 1;
                pending_ = false;
                break;
            case 'G':
                column_ = first - 1;
                pending_ = false;
                break;
            case 'd':
                row_ = first - 1;
                pending_ = false;
                break;
            case 'C':
                // The cursor stops at the right edge and doesn't go on to the next row.
                column_ = std::min(profile_.columns - 1, column_ + first);
                pending_ = false;
                break;
            case 'K':
                // Erasing leaves the cursor where it is, here and for 'X', so the writer must not
                // count the erased cells as passed.
                for (int c = column_; c < profile_.columns; ++c) cell(row_, c) = erased();
                pending_ = false;
                break;
            case 'X':
                for (int c = column_; c < std::min(profile_.columns, column_ + first); ++c) {
                    cell(row_, c) = erased();
                }
                pending_ = false;
                break;
            case 'm':
                // The short form without a number means 0, a reset; codesFor sends it for
                // resetAttributes.
                if (values.empty()) values.push_back(0);
                for (int value : values) sgr(value);
                break;
            default: ADD_FAILURE() << "unknown sequence ending in " << final;
        }
        // Checked after every sequence other than the margin switch, so a move off the terminal
        // fails at once, even if a later move would bring the cursor back.
        EXPECT_TRUE(row_ >= 0 && row_ < profile_.rows && column_ >= 0 &&
                    column_ < profile_.columns);
        return j + 1;
    }

    void sgr(int value) {
        if (value == 0) {
            // A reset takes the background back to the default as well, so black has to be sent
            // again before a cell that needs it.
            pen_ = Look{};
            ++resets_;
        } else if (value == 1) {
            pen_.bold = true;
        } else if (value == 5) {
            pen_.blink = true;
        } else if (value == 7) {
            pen_.reverse = true;
        } else if (value >= 30 && value <= 37) {
            pen_.foreground = value - 30;
            // Foreground and background count separately: setting both adds two.
            ++colourChanges_;
        } else if (value >= 90 && value <= 97) {
            // The reverse of codesFor: 93 gives 93 - 82 = 11, bright yellow.
            pen_.foreground = value - 82;
            ++colourChanges_;
        } else if (value >= 40 && value <= 47) {
            pen_.background = value - 40;
            ++colourChanges_;
        } else {
            ADD_FAILURE() << "unknown SGR " << value;
        }
    }

    Profile profile_;
    std::vector<Look> cells_;
    // What glyphs are drawn with; its background also fills erased cells on terminals with
    // back-colour erase.
    Look pen_;
    int row_ = 0;
    int column_ = 0;
    // Set after a glyph in the last column while the wrap is still waiting; the cursor then still
    // reports that column.
    bool pending_ = false;
    bool margins_ = true;
    // Never cleared, so a scroll in any earlier frame is still seen.
    bool scrolled_ = false;
    int cellsWritten_ = 0;
    int colourChanges_ = 0;
    int resets_ = 0;
};

// Checks that the terminal shows the screen, and nothing but blanks beyond it.
void expectShows(const ModelTerminal& terminal, const Screen& screen, const Profile& profile,
                 const std::string& when, bool lastCellDrawn = true) {
    // Goes over the terminal's size, not the screen's, so cells to the right of and below the
    // screen on a larger terminal are checked to be empty, and rows that a shorter one lacks are
    // left out. A mismatch ends only this function; a caller that goes on to more frames has to
    // check for it.
    for (int row = 0; row < profile.rows; ++row) {
        for (int column = 0; column < profile.columns; ++column) {
            const bool inside = row < kRows && column < kColumns;
            // The bottom right cell is passed over when the writer had good reason not to draw it.
            if (inside && !lastCellDrawn && row == profile.rows - 1 &&
                column == profile.columns - 1) {
                continue;
            }
            const Look expected =
                expectedLook(inside ? screen.at(row + 1, column + 1) : Cell{}, profile);
            const Look& shown = terminal.at(row, column);
            ASSERT_TRUE(shown.sameAs(expected))
                << profile.name << ", " << when << ": row " << row + 1 << ", column " << column + 1
                << " shows " << describe(shown) << ", expected " << describe(expected);
        }
    }
    // A terminal shorter than the screen has the cursor on its last row at the lowest.
    EXPECT_EQ(terminal.cursorRow(), std::min(screen.cursorRow, profile.rows) - 1)
        << profile.name << ", " << when;
    EXPECT_EQ(terminal.cursorColumn(), screen.cursorColumn - 1) << profile.name << ", " << when;
    EXPECT_FALSE(terminal.scrolled()) << profile.name << ", " << when;
}

// Screens that follow one another: text in colours, box characters, control glyphs, blanks in
// colours, whole rows cleared, the last cell written, and random changes of every size.
class ScreenSequence {
  public:
    explicit ScreenSequence(unsigned seed) : random_(seed) {}

    // Changes a copy of the previous screen, so that most steps leave much of it as it was and the
    // writer has something to skip. Six kinds of change take turns by the step number, and the
    // cursor moves to a random place each time.
    Screen next(const Screen& previous, int step) {
        Screen screen = previous;
        switch (step % 6) {
            case 0:  // a few cells, as a key's redraw changes
                for (int i = 0; i < 4; ++i) screen.at(row(), column()) = randomCell();
                break;
            case 1:  // many cells, as (W)ait draws between two frames
                for (int i = 0; i < 600; ++i) screen.at(row(), column()) = randomCell();
                break;
            case 2: {  // a row cleared from some column on, in one colour
                const int r = row();
                const Attribute attribute = randomAttribute();
                // These blanks are spaces and the ones in the next case are byte 0; the writer has
                // to treat both alike.
                for (int c = column(); c <= kColumns; ++c) screen.at(r, c) = Cell{' ', attribute};
                break;
            }
            case 3: {  // a stretch of blanks inside a row
                const int r = row();
                const int start = column();
                const Attribute attribute = randomAttribute();
                // At most 21 cells, cut off at the right edge: from column 70 it covers 70 to 80.
                for (int c = start; c <= std::min(kColumns, start + 20); ++c) {
                    screen.at(r, c) = Cell{0, attribute};
                }
                break;
            }
            case 4:  // the edges
                // The bottom right cell is the one that can scroll the terminal.
                screen.at(kRows, kColumns) = randomCell();
                screen.at(1, kColumns) = randomCell();
                screen.at(kRows, 1) = randomCell();
                break;
            case 5:  // everything cleared
                // Each cell gets an attribute of its own, so neighbouring blanks often differ in
                // background and can't be erased in one go.
                for (Cell& cell : screen.cells) cell = Cell{' ', randomAttribute()};
                break;
        }
        screen.cursorRow = row();
        screen.cursorColumn = column();
        return screen;
    }

  private:
    int row() { return std::uniform_int_distribution<int>(1, kRows)(random_); }
    int column() { return std::uniform_int_distribution<int>(1, kColumns)(random_); }
    Attribute randomAttribute() {
        // The low four bits are the foreground and the next three the background. Blink is set
        // only when those three are all set, so it always comes with background 7, in about one
        // cell of eight.
        const int value = std::uniform_int_distribution<int>(0, 255)(random_);
        // Mostly the plain colours, sometimes blinking.
        const bool blink = (value & 0x70) == 0x70;
        return Attribute::make(value & 0x0F, (value >> 4) & 0x07, blink);
    }
    Cell randomCell() {
        // Besides letters, blanks and box lines this has bytes that would steer a terminal if sent
        // as they are: shift out, escape, carriage return, line feed, delete and 0x9B, a one-byte
        // form of escape and bracket.
        static constexpr std::uint8_t kGlyphs[] = {' ',  0,    'A',  'z',  '5',  0x01, 0x02,
                                                   0x0E, 0x1B, 0x7F, 0xC4, 0xCD, 0xC9, 0xBA,
                                                   0xDB, 0xB0, 0xFF, '\r', '\n', 0x9B};
        // Both ends of the distribution are included, hence the - 1.
        std::uniform_int_distribution<std::size_t> index(0, std::size(kGlyphs) - 1);
        return Cell{kGlyphs[index(random_)], randomAttribute()};
    }

    // One generator serves all the choices, so adding or removing a draw anywhere changes every
    // screen after it.
    std::mt19937 random_;
};

// Apart from the first, each profile departs from the full terminal in one respect, so a failure
// points to the ability concerned. The list is built once, on first use.
const std::vector<Profile>& profiles() {
    static const std::vector<Profile> kProfiles = [] {
        std::vector<Profile> all;
        all.push_back({"xterm-256color"});
        Profile noErase{"no back-colour erase"};
        noErase.backColourErase = false;
        all.push_back(noErase);
        Profile eightColours{"8 colours"};
        eightColours.mode = ColourMode::kEightColours;
        all.push_back(eightColours);
        Profile monochrome{"monochrome"};
        monochrome.mode = ColourMode::kMonochrome;
        all.push_back(monochrome);
        Profile ascii{"no UTF-8"};
        ascii.utf8 = false;
        all.push_back(ascii);
        Profile wrapsAtOnce{"wraps at once, margins switchable"};
        wrapsAtOnce.newlineGlitch = false;
        all.push_back(wrapsAtOnce);
        Profile noMargins{"no automatic margins"};
        noMargins.autoMargins = false;
        all.push_back(noMargins);
        Profile onlyAddressing{"cursor addressing only"};
        onlyAddressing.moves = false;
        all.push_back(onlyAddressing);
        Profile larger{"larger terminal"};
        larger.rows = 30;
        larger.columns = 100;
        all.push_back(larger);
        Profile shorter{"24 rows"};
        shorter.rows = kRows - 1;
        all.push_back(shorter);
        return all;
    }();
    return kProfiles;
}

TEST(FrameWriterTest, EverySequenceOfScreensEndsUpOnTheTerminalExactly) {
    for (const Profile& profile : profiles()) {
        FrameWriter writer(codesFor(profile), profile.mode, profile.utf8, testLineDrawing);
        // Needed before the first update where the terminal isn't 80 x 25; the tests that keep to
        // that size leave it out.
        writer.setTerminalSize(profile.rows, profile.columns);
        ModelTerminal terminal(profile);
        // The same seed for every profile, so all of them are put through the same screens.
        ScreenSequence sequence(12345);
        Screen shown;  // the terminal starts cleared, as the adapter leaves it
        for (int step = 0; step < 120; ++step) {
            const Screen next = sequence.next(shown, step);
            terminal.feed(writer.update(shown, next));
            expectShows(terminal, next, profile, "step " + std::to_string(step));
            // An assertion inside expectShows only leaves that function, so the loop has to stop
            // here itself; otherwise every later step would report the same damage.
            if (::testing::Test::HasFatalFailure()) return;
            shown = next;
            if (step % 40 == 39) {
                // Something else was written in between (a resize, say): the writer starts afresh.
                writer.forget();
            }
        }
    }
}

TEST(FrameWriterTest, TheLastCellOfATerminalThatWouldScrollIsLeftAloneWithoutMarginControl) {
    Profile profile{"wraps at once, no margin switch"};
    profile.newlineGlitch = false;
    profile.marginSwitch = false;
    FrameWriter writer(codesFor(profile), profile.mode, profile.utf8);
    ModelTerminal terminal(profile);
    Screen screen;
    // Every cell is filled, so the corner has something to draw and staying blank is the writer's
    // decision.
    for (Cell& cell : screen.cells) cell = Cell{'#', Attribute::make(14, 1, false)};
    terminal.feed(writer.update(Screen{}, screen));
    // Everything but the corner must be there, and the terminal must not have scrolled.
    expectShows(terminal, screen, profile, "full screen", false);
    EXPECT_TRUE(terminal.at(kRows - 1, kColumns - 1).blank());
}

// Line C chosen instead of line F: two labels change colour and nothing else.
Screen editorLabels(int greenRow) {
    Screen screen;
    for (int row = 3; row <= 8; ++row) {
        // Rows 3 to 8 carry the letters A to F, so row 5 is C and row 8 is F. The letter and the
        // first dash take the label's colour while the second dash stays grey, so moving the green
        // changes two cells in each of two rows.
        const Attribute attribute = Attribute::make(row == greenRow ? 2 : 7, 0, false);
        screen.at(row, 1) = Cell{static_cast<std::uint8_t>('A' + row - 3), attribute};
        screen.at(row, 2) = Cell{0xC4, attribute};
        screen.at(row, 3) = Cell{0xC4, Attribute::make(7, 0, false)};
    }
    screen.cursorRow = 24;
    screen.cursorColumn = 1;
    return screen;
}

TEST(FrameWriterTest, ARecolouredLabelSendsItsCellsAndOneColourEach) {
    const Profile profile{"xterm-256color"};
    FrameWriter writer(codesFor(profile), profile.mode, profile.utf8);
    ModelTerminal terminal(profile);
    const Screen lineF = editorLabels(8);
    terminal.feed(writer.update(Screen{}, lineF));
    // The first frame draws the whole screen; taking the counts after it leaves only the cost of
    // the change.
    const int cellsBefore = terminal.cellsWritten();
    const int coloursBefore = terminal.colourChanges();
    const int resetsBefore = terminal.resets();

    const Screen lineC = editorLabels(5);
    const std::string bytes = writer.update(lineF, lineC);
    terminal.feed(bytes);
    expectShows(terminal, lineC, profile, "line C chosen");
    // Two cells each for C and F; the grey dash beside them is not sent again.
    EXPECT_EQ(terminal.cellsWritten() - cellsBefore, 4) << bytes;
    // Green for C, light grey for F; the black background is never sent again.
    EXPECT_EQ(terminal.colourChanges() - coloursBefore, 2) << bytes;
    // Going from one plain colour to another needs no reset, which would also drop the black
    // background and force it to be sent again.
    EXPECT_EQ(terminal.resets() - resetsBefore, 0) << bytes;

    // Back again: the light grey set last for F carries on into this frame, so C needs no
    // colour and only F's green is sent.
    const std::string back = writer.update(lineC, lineF);
    terminal.feed(back);
    expectShows(terminal, lineF, profile, "line F chosen again");
    // Two from the frame before and one for F's green.
    EXPECT_EQ(terminal.colourChanges() - coloursBefore, 3) << back;
}

TEST(FrameWriterTest, AnUnchangedScreenSendsNothing) {
    const Profile profile{"xterm-256color"};
    FrameWriter writer(codesFor(profile), profile.mode, profile.utf8);
    const Screen screen = editorLabels(8);
    writer.update(Screen{}, screen);
    // Not even a cursor move is sent when the cursor is where it was.
    EXPECT_EQ(writer.update(screen, screen), "");
    // Byte 0 is shown as a blank, as the blank is.
    Screen zero = screen;
    zero.at(12, 40) = Cell{0, zero.at(12, 40).attribute};
    EXPECT_EQ(writer.update(screen, zero), "");
}

TEST(FrameWriterTest, ATerminalOfTwentyFourRowsGetsRowsOneToTwentyFourAndTheCursorWithin) {
    Profile profile{"24 rows"};
    profile.rows = kRows - 1;
    profile.newlineGlitch = false;  // the last cell of row 24 would scroll this terminal
    FrameWriter writer(codesFor(profile), profile.mode, profile.utf8);
    writer.setTerminalSize(profile.rows, profile.columns);
    ModelTerminal terminal(profile);
    Screen screen;
    for (Cell& cell : screen.cells) cell = Cell{'#', Attribute::make(14, 1, false)};
    screen.cursorRow = kRows;
    screen.cursorColumn = 7;
    const std::string bytes = writer.update(Screen{}, screen);
    terminal.feed(bytes);
    EXPECT_FALSE(terminal.scrolled());
    for (int column = 0; column < kColumns; ++column) {
        // The whole row is drawn, its last cell included, although this terminal wraps at once:
        // unlike in the test without a margin switch, the margins can be turned off for that cell.
        EXPECT_EQ(terminal.at(kRows - 2, column).glyph, "#") << column;
    }
    // The screen's cursor is on row 25, which this terminal doesn't have, so it is held on row 24,
    // 23 when counted from 0.
    EXPECT_EQ(terminal.cursorRow(), kRows - 2);
    EXPECT_EQ(terminal.cursorColumn(), 6);
    // Nothing is addressed below the terminal's last row.
    EXPECT_EQ(bytes.find("\x1b[25"), std::string::npos);
}

TEST(FrameWriterTest, DrawsOnlyWithCursorAddressingAnAttributeResetAndColoursWhereShown) {
    TerminalCodes codes = codesFor(Profile{"xterm-256color"});
    EXPECT_TRUE(FrameWriter::canDraw(codes, ColourMode::kSixteenColours));
    TerminalCodes noColours = codes;
    // An empty function stands for an ability the terminal lacks. Missing colours rule out the
    // colour modes only, as monochrome never sends any.
    noColours.foreground = {};
    EXPECT_FALSE(FrameWriter::canDraw(noColours, ColourMode::kEightColours));
    EXPECT_TRUE(FrameWriter::canDraw(noColours, ColourMode::kMonochrome));
    TerminalCodes noAddressing = codes;
    noAddressing.cursorAddress = {};
    EXPECT_FALSE(FrameWriter::canDraw(noAddressing, ColourMode::kSixteenColours));
    TerminalCodes noReset = codes;
    noReset.resetAttributes.clear();
    EXPECT_FALSE(FrameWriter::canDraw(noReset, ColourMode::kMonochrome));
}

}  // namespace
}  // namespace plectra
