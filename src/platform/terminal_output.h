// What the terminal shows: the program's screen, drawn by a FrameWriter in one write per frame
// (changed cells only), or the size notice alone on a cleared screen while the terminal is too
// small for the screen. A terminal of 24 rows is large enough while row 25 holds only blanks in
// black, which is all the program ever leaves there.
#pragma once

#include <string>

#include "console/screen.h"
#include "platform/frame_writer.h"
#include "platform/terminfo_entry.h"

namespace plectra {

class TerminalOutput {
  public:
    TerminalOutput(int descriptor, const TerminalEntry& entry, bool utf8);

    // Reads the terminal's size; the next show starts from a cleared screen.
    void resize();
    // What the terminal shows is unknown (after a stop): the next show clears and repaints.
    void repaint() { clearFirst_ = true; }
    // Shows the screen, sending only what changed since the last show; the notice instead while
    // the terminal is too small. Throws ProgramEnd{129} when the terminal has gone.
    void show(const Screen& screen);
    // True when the terminal shows exactly this screen.
    bool shows(const Screen& screen) const { return shownValid_ && shown_ == screen; }

  private:
    // The rows the terminal must have for the screen: 24 while row 25 holds only blanks in
    // black, else 25 (see the top of this file).
    static int rowsNeeded(const Screen& screen);
    // Writes all the bytes; a failure is the terminal gone (ProgramEnd{129}).
    void write(const std::string& bytes);

    int descriptor_;
    FrameWriter writer_;
    TerminalCodes codes_;
    std::string frame_;  // the bytes of one frame; its room is kept for the next
    std::string clear_;  // attributes reset to light grey on black, then the screen cleared
    int rows_ = kRows;
    int columns_ = kColumns;
    bool clearFirst_ = true;
    bool noticeShown_ = false;
    std::string notice_;  // the notice the terminal shows, while noticeShown_
    Screen shown_;
    bool shownValid_ = false;
};

}  // namespace plectra
