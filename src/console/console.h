// The 80 x 25 colour text console: every screen is drawn through it, every key read through it.
// All screen rules (pending wrap, the scrolling text window, the fit rule, print zones, line
// input) live here; the Terminal only shows the result and delivers keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

namespace plectra {

class Console {
  public:
    explicit Console(Terminal& terminal) : terminal_(terminal) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void clearScreen();
    // Foreground 0-15, or 16-31 for blinking; background 0-15, shown modulo 8. Else error 5.
    void setColours(int foreground);
    void setColours(int foreground, int background);
    // Row 1-25, column 1-80; else error 5. Clears the pending-wrap flag.
    void moveCursor(int row, int column);
    // Writes the text as one item under the fit rule; does not end the line.
    void printText(std::string_view text);
    void printNumber(float number);
    void nextZone();
    void endLine();

    // Takes one waiting key, or "" at once.
    Key pollKey();
    // Waits for a key and takes it (the same as polling until a key comes).
    Key waitKey();

    // Line input: the prompt, "? ", the edited entry, a line end; then the entry's value.
    std::string inputText(std::optional<std::string_view> prompt = std::nullopt);
    float inputNumber(std::optional<std::string_view> prompt = std::nullopt);

    // The fatal error report, then endProgram.
    [[noreturn]] void fatalError(int errorNumber, int location);
    // Ends the program, leaving the screen as it stands.
    [[noreturn]] void endProgram(int exitStatus = 0);

    const Screen& screen() const { return screen_; }
    Attribute colours() const { return colours_; }
    bool pendingWrap() const { return pendingWrap_; }

  private:
    std::string readEntry(std::optional<std::string_view> prompt);
    Key readKey(Key key);
    void writeCharacter(unsigned char c);
    void scrollTextWindow();
    void eraseLastEchoed();
    void advanceRow();

    Terminal& terminal_;
    Screen screen_;
    Attribute colours_ = Attribute::make(7, 0, false);
    bool pendingWrap_ = false;
};

// The number-to-text rule: sign position, up to 7 significant digits, one trailing blank.
std::string numberToText(float number);

// Lower-cases A-Z and the code page 437 capitals Ä Ö Ü É Ñ Å Ç; every other byte stays.
std::string lowerCase(std::string_view text);

// The values of a line-input entry.
std::string textValue(std::string_view entry);
float numericValue(std::string_view entry);

// Reads the number spelt by the leading part of text (sign, digits, point, E/D exponent), as
// single precision; gives 0 when none can be read. Shared by line input and file fields.
float decimalValue(std::string_view text);

}  // namespace plectra
