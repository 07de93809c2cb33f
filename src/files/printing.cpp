// P: the "#PLAY " line on the line printer, after a confirmation. The printer side keeps a
// column count and a line width of 80: an item that would run past the line starts a new
// one (unless it is longer than a line itself), and a full line is ended at once.
#include <string>
#include <string_view>

#include "console/message_box.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/printer_errors.h"

namespace plectra {

namespace {

constexpr int kPrinterWidth = 80;

// A printer fault ends the program through the fatal error report.
[[noreturn]] void printerFault(PrinterStatus status) {
    int errorNumber = errors::kTimeout;
    switch (status) {
        case PrinterStatus::outOfPaper: errorNumber = errors::kOutOfPaper; break;
        case PrinterStatus::ioError: errorNumber = errors::kDeviceIoError; break;
        case PrinterStatus::timeout:
        case PrinterStatus::accepted: errorNumber = errors::kTimeout; break;
    }
    throw FatalError{errorNumber, locations::kPrinter};
}

// Goes on when the printer accepted, else ends the program with its fault.
void check(PrinterStatus status) {
    if (status != PrinterStatus::accepted) printerFault(status);
}

// The output side of one print: characters, the line width and the line ends.
class PrinterLine {
  public:
    explicit PrinterLine(Printer& printer) : printer_(printer) {}

    void sendText(std::string_view item) {
        const auto length = static_cast<int>(item.size());
        if (length <= kPrinterWidth && column_ + length > kPrinterWidth) sendLineEnd();
        for (char c : item) {
            const auto byte = static_cast<unsigned char>(c);
            check(printer_.put(byte));
            if (byte >= 32) ++column_;
            if (column_ == kPrinterWidth) sendLineEnd();
        }
    }

    void sendLineEnd() {
        check(printer_.put('\r'));
        check(printer_.put('\n'));
        column_ = 0;
    }

  private:
    Printer& printer_;
    int column_ = 0;
};

}  // namespace

void printCode(TuneState& tune, Console& console, Printer& printer) {
    if (!askSure(console)) return;
    console.printText("printing in progress.....");
    console.endLine();
    PrinterLine line(printer);
    line.sendText("#PLAY ");
    line.sendText(tune.codeText);
    line.sendLineEnd();
    check(printer.endJob());
}

}  // namespace plectra
