// A stream buffer that passes text on to another one with every control byte shown as \xNN,
// so that what a message repeats of the user's input (a name, an argument, a line of a file)
// reaches the terminal as visible characters, never as a control sequence.
#pragma once

#include <streambuf>

namespace plectra::zzt {

class PrintableStreamBuf : public std::streambuf {
  public:
    // Writes through to `target`, which must outlive this buffer.
    explicit PrintableStreamBuf(std::streambuf& target) : target_(target) {}

  protected:
    // Passes one character on, a control byte as its four-character \xNN form.
    int_type overflow(int_type ch) override;
    // Passes a run of characters on, each as overflow does.
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Flushes the target.
    int sync() override;

  private:
    std::streambuf& target_;
};

// True for the bytes passed on as they are: line feeds, tabs, printable ASCII and the bytes of
// UTF-8 characters (128 and above); false for the other C0 controls and DEL.
bool isShownAsItIs(unsigned char byte);

}  // namespace plectra::zzt
