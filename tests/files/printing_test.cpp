// P: the confirmation, the bytes the printer receives with its line width of 80, and the
// printer faults that end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/printer_errors.h"
#include "testing/scenario.h"

namespace plectra {
namespace {

using testing::RunEnd;
using testing::Scenario;

// A code text of the given length made of the characters note entry uses, so that every
// position of a line break shows in the expected bytes.
std::string codeOfLength(std::size_t length) {
    const std::string pattern = "c#d+e-fg#ab";
    std::string code;
    while (code.size() < length) code += pattern;
    return code.substr(0, length);
}

class PrintingTest : public ::testing::Test {
  protected:
    PrintingTest() {
        s.tune.nextColumn = 1;
        s.tune.currentLine = 6;
    }

    // Runs the command loop on the keys; gives how it ended.
    RunEnd runKeys(const std::string& typed) {
        s.terminal.type(typed);
        return s.runEditor();
    }

    Scenario s;
};

struct WidthCase {
    std::size_t codeLength;
    std::string expected;  // every byte the printer receives
};

TEST_F(PrintingTest, LineWidthOf80ForEveryKindOfCodeLength) {
    const auto code = [](std::size_t from, std::size_t to) {
        return codeOfLength(to).substr(from);
    };
    const std::string crlf = "\r\n";
    const std::vector<WidthCase> cases = {
        {0, "#PLAY " + crlf},
        {1, "#PLAY " + code(0, 1) + crlf},
        {73, "#PLAY " + code(0, 73) + crlf},
        // 6 + 74 fills the line: it is ended at once, then the final line end follows.
        {74, "#PLAY " + code(0, 74) + crlf + crlf},
        // 6 + 75 would run past the line, so the code starts a line of its own.
        {75, "#PLAY " + crlf + code(0, 75) + crlf},
        {79, "#PLAY " + crlf + code(0, 79) + crlf},
        {80, "#PLAY " + crlf + code(0, 80) + crlf + crlf},
        // Longer than a line: no break before it, a break after each 80th column.
        {81, "#PLAY " + code(0, 74) + crlf + code(74, 81) + crlf},
        {154, "#PLAY " + code(0, 74) + crlf + code(74, 154) + crlf + crlf},
        {200, "#PLAY " + code(0, 74) + crlf + code(74, 154) + crlf + code(154, 200) + crlf},
    };
    for (const WidthCase& c : cases) {
        Scenario run;
        run.tune.nextColumn = 1;
        run.tune.currentLine = 6;
        run.tune.codeText = codeOfLength(c.codeLength);
        run.terminal.type("py\r");
        ASSERT_EQ(run.runEditor(), RunEnd::scriptRanOut) << c.codeLength;
        EXPECT_EQ(run.printer.printed(), c.expected) << "code of " << c.codeLength;
        EXPECT_EQ(run.printer.jobsEnded(), 1) << c.codeLength;
    }
}

TEST_F(PrintingTest, NoPrintedLineIsLongerThan80) {
    for (std::size_t length = 0; length <= 250; ++length) {
        Scenario run;
        run.tune.nextColumn = 1;
        run.tune.codeText = codeOfLength(length);
        run.terminal.type("py\r");
        ASSERT_EQ(run.runEditor(), RunEnd::scriptRanOut);
        const std::string& printed = run.printer.printed();
        ASSERT_GE(printed.size(), 2u);
        EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n") << length;
        std::size_t lineStart = 0;
        std::string withoutLineEnds;
        for (std::size_t at = printed.find("\r\n"); at != std::string::npos;
             at = printed.find("\r\n", lineStart)) {
            EXPECT_LE(at - lineStart, 80u) << length;
            withoutLineEnds += printed.substr(lineStart, at - lineStart);
            lineStart = at + 2;
        }
        EXPECT_EQ(lineStart, printed.size()) << length;
        EXPECT_EQ(withoutLineEnds, "#PLAY " + run.tune.codeText) << length;
    }
}

TEST_F(PrintingTest, TheQuestionAndTheProgressLineAsShown) {
    s.terminal.recordScreens(true);
    s.tune.codeText = "c";
    s.terminal.type("p");
    ASSERT_EQ(s.runEditor(), RunEnd::scriptRanOut);
    // Waiting for the answer: the box, and the prompt in it at row 11, column 31.
    EXPECT_EQ(testing::rowText(s.screen(), 11).substr(30, 13), "sure (y/n) ? ");
    EXPECT_EQ(s.foreground(11, 31), 14);
    EXPECT_EQ(s.background(11, 31), 4);

    // A printer that stops with a fault leaves the screen as it stood when printing began.
    Scenario failing;
    failing.tune.nextColumn = 1;
    failing.printer.failAfter(0, PrinterStatus::timeout);
    failing.terminal.type("py\r");
    ASSERT_EQ(failing.runEditor(), RunEnd::programEnded);
    EXPECT_EQ(failing.row(12).substr(0, 29), "printing in progress.....    ");
    EXPECT_EQ(failing.foreground(12, 1), 7);
    EXPECT_EQ(failing.background(12, 1), 0);
}

TEST_F(PrintingTest, AnswersOtherThanYesOrNoAskAgain) {
    struct AnswerCase {
        std::string typed;
        bool prints;
    };
    const std::vector<AnswerCase> cases =
        {
            {"y\r", true},    {"Y\r", true},    {"n\r", false},    {"N\r", false},
            {"x\ry\r", true}, {"\rn\r", false}, {"y \rY\r", true}, {"yes\rn\r", false},
            {" y\r", true},  // leading blanks are not part of a text answer
        };
    for (const AnswerCase& c : cases) {
        Scenario run;
        run.tune.nextColumn = 1;
        run.tune.codeText = "a";
        run.terminal.type("p" + c.typed);
        ASSERT_EQ(run.runEditor(), RunEnd::scriptRanOut);
        EXPECT_EQ(run.terminal.keysLeft(), 0u);
        EXPECT_EQ(run.printer.printed(), c.prints ? "#PLAY a\r\n" : "") << c.typed;
        EXPECT_EQ(run.printer.jobsEnded(), c.prints ? 1 : 0) << c.typed;
    }
}

TEST_F(PrintingTest, AnUnansweredQuestionPrintsNothing) {
    ASSERT_EQ(runKeys("py \r"), RunEnd::scriptRanOut);
    EXPECT_EQ(s.printer.printed(), "");
    EXPECT_EQ(s.row(11).substr(30, 13), "sure (y/n) ? ");
}

TEST_F(PrintingTest, PrintingChangesNothingOfTheTune) {
    s.tune.codeText = "c#d";
    s.tune.lastCodeName = "x";
    ASSERT_EQ(runKeys("py\r"), RunEnd::scriptRanOut);
    EXPECT_EQ(s.tune.codeText, "c#d");
    EXPECT_EQ(s.tune.lastCodeName, "x");
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.console.colours().foreground(), 7);
}

struct FaultCase {
    PrinterStatus fault;
    int errorNumber;
};

const std::vector<FaultCase> kFaults = {
    {PrinterStatus::outOfPaper, errors::kOutOfPaper},
    {PrinterStatus::ioError, errors::kDeviceIoError},
    {PrinterStatus::timeout, errors::kTimeout},
};

TEST_F(PrintingTest, EachFaultOnACharacterEndsTheProgramWithItsNumber) {
    for (const FaultCase& c : kFaults) {
        for (std::size_t acceptedBefore : {0u, 3u, 9u, 10u}) {
            Scenario run;
            run.tune.nextColumn = 1;
            run.tune.codeText = "c#d";
            run.printer.failAfter(acceptedBefore, c.fault);
            run.terminal.type("py\r");
            ASSERT_EQ(run.runEditor(), RunEnd::programEnded);
            EXPECT_EQ(run.exitStatus(), 1);
            const std::string report = "Error " + std::to_string(c.errorNumber) +
                                       " at pgm-ctr: " + std::to_string(locations::kPrinter);
            EXPECT_EQ(run.row(14), report) << acceptedBefore;
            EXPECT_EQ(run.printer.printed(),
                      std::string("#PLAY c#d\r\n").substr(0, acceptedBefore));
            // Nothing is sent after the fault, and the job is not ended.
            EXPECT_EQ(run.printer.refused(), 1);
            EXPECT_EQ(run.printer.jobsEnded(), 0);
        }
    }
}

TEST_F(PrintingTest, AFaultWhenTheJobEndsEndsTheProgramWithItsNumber) {
    for (const FaultCase& c : kFaults) {
        Scenario run;
        run.tune.nextColumn = 1;
        run.tune.codeText = "e";
        run.printer.failEndJob(c.fault);
        run.terminal.type("py\r");
        ASSERT_EQ(run.runEditor(), RunEnd::programEnded);
        EXPECT_EQ(run.exitStatus(), 1);
        EXPECT_EQ(run.row(14), "Error " + std::to_string(c.errorNumber) +
                                   " at pgm-ctr: " + std::to_string(locations::kPrinter));
        EXPECT_EQ(run.printer.printed(), "#PLAY e\r\n");
    }
}

}  // namespace
}  // namespace plectra
