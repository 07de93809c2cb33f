// The 80 x 25 colour text console: every screen is drawn through it, every key read through it.
// All screen rules (pending wrap, the scrolling text window, the fit rule, print zones, line
// input) live here; the Terminal only shows the result and delivers keys. The rules are in
// console.cpp, line input in line_input.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/program_end.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace plectra {

class Console {
  public:
    // Draws on and reads keys from the terminal; the screen starts blank, grey on black.
    explicit Console(Terminal& terminal) : terminal_(terminal) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Blanks every cell in the current colours and puts the cursor at row 1, column 1.
    void clearScreen();
    // Foreground 0-15, or 16-31 for blinking; background 0-15, shown modulo 8. Else error 5.
    void setColours(int foreground);
    void setColours(int foreground, int background);
    // Row 1-25, column 1-80; else error 5. Clears the pending-wrap flag.
    void moveCursor(int row, int column);
    // Writes the text as one item under the fit rule; does not end the line.
    void printText(std::string_view text);
    // Prints the number as the number-to-text rule writes it, as one item.
    void printNumber(float number);
    // Moves to the start of the next 14-column print zone, or ends the line when none is left.
    void nextZone();
    // Ends the line: the cursor goes to column 1 of the next row, scrolling the text window.
    void endLine();

    // Takes one waiting key, or "" at once.
    Key pollKey();
    // Waits for a key and takes it (the same as polling until a key comes).
    Key waitKey();
    // Shows the screen as it stands, for a picture the program moves on from at once.
    void present();

    // Line input: the prompt, "? ", the edited entry, a line end; then the entry's value.
    std::string inputText(std::optional<std::string_view> prompt = std::nullopt);
    float inputNumber(std::optional<std::string_view> prompt = std::nullopt);

    // The fatal error report, then endProgram.
    [[noreturn]] void fatalError(int errorNumber, int location);
    // Ends the program, leaving the screen as it stands.
    [[noreturn]] void endProgram(int exitStatus = 0, EndChoice choice = EndChoice::notChosen);

    // The cells and the cursor as they stand; the colours for the next character; whether the
    // last character filled column 80 of the bottom row and the wrap waits for the next one.
    const Screen& screen() const { return screen_; }
    Attribute colours() const { return colours_; }
    bool pendingWrap() const { return pendingWrap_; }

  private:
    // Echoes the prompt and "? ", then takes the edited entry up to Enter (line_input.cpp).
    std::string readEntry(std::optional<std::string_view> prompt);
    // Passes a key on, or ends the program when it is the break key.
    Key readKey(Key key);
    // Writes one character at the cursor and moves on, wrapping and scrolling as the rules say.
    void writeCharacter(unsigned char c);
    // Moves rows 2 to 24 up one row and blanks row 24; the cursor goes to its start.
    void scrollTextWindow();
    // Takes the cursor back over the last echoed character and blanks its cell.
    void eraseLastEchoed();
    // Moves the cursor one row down, scrolling the text window at its bottom.
    void advanceRow();

    Terminal& terminal_;
    Screen screen_;
    Attribute colours_ = Attribute::make(7, 0, false);
    bool pendingWrap_ = false;
};

}  // namespace plectra
