// The command line of plectra: which arguments start the program, which are answered on
// standard output, and which are usage errors; what reaches each stream when it is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/plectra_options.h"

namespace plectra {
namespace {

// Checks how plectra answers its arguments, first as plain data and then as bytes on real streams.
// Each ErrorCase row becomes one parameterised test of answerCommandLine, which must give a
// message line, the usage text and the usage status. The stream tests go through the handle
// helper, which builds argv and passes temporary files to handleCommandLine, and then compare what
// those files hold with what answerCommandLine gives for the same arguments.
struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string firstLine;
};

// Names the case in failure messages.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// A text without a line break comes back whole, because find then gives npos and substr runs to
// the end.
std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(CommandLine, NoArgumentsStartTheProgramAndPrintNothing) {
    const CommandLineAnswer answer = answerCommandLine({});
    EXPECT_TRUE(answer.runProgram);
    EXPECT_EQ(answer.standardOutput, "");
    EXPECT_EQ(answer.standardError, "");
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
    const CommandLineAnswer answer = answerCommandLine({"--help"});
    EXPECT_FALSE(answer.runProgram);
    EXPECT_EQ(answer.exitStatus, 0);
    EXPECT_EQ(answer.standardOutput, usageText());
    EXPECT_EQ(answer.standardError, "");
    EXPECT_EQ(firstLineOf(usageText()), "Usage: plectra [--help | --version]");
    EXPECT_NE(usageText().find("--version"), std::string::npos);
}

TEST(CommandLine, VersionPrintsTheProgramsNameAndVersion) {
    const CommandLineAnswer answer = answerCommandLine({"--version"});
    EXPECT_FALSE(answer.runProgram);
    EXPECT_EQ(answer.exitStatus, 0);
    // The comparison is with the full text, so the answer must be the name, one blank, the version
    // and a single line end.
    EXPECT_EQ(answer.standardOutput, std::string("plectra ") + PLECTRA_TEST_VERSION + "\n");
    EXPECT_EQ(answer.standardError, "");
}

// Adds nothing to the base class; it only ties the ErrorCase type to the suite so that GetParam
// returns a row.
class CommandLineError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineError, PrintsOneLineAndTheUsageOnStandardErrorWithStatus2) {
    const ErrorCase& c = GetParam();
    const CommandLineAnswer answer = answerCommandLine(c.arguments);
    EXPECT_FALSE(answer.runProgram);
    EXPECT_EQ(answer.exitStatus, kExitUsage);
    EXPECT_EQ(answer.standardOutput, "");
    EXPECT_EQ(answer.standardError, c.firstLine + "\n" + usageText());
}

// A row's name becomes part of its test's name, so it must be unique and hold only letters, digits
// and underscores. The rows with two arguments fix which one is reported: --help followed by foo
// complains about foo, while song.tun followed by --help complains about song.tun.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineError,
    ::testing::Values(
        ErrorCase{"operand", {"foo"}, "plectra: unexpected argument 'foo'"},
        ErrorCase{"unknown_long_option", {"--verbose"}, "plectra: unknown option '--verbose'"},
        ErrorCase{"short_option", {"-h"}, "plectra: unknown option '-h'"},
        ErrorCase{"abbreviation", {"--hel"}, "plectra: unknown option '--hel'"},
        ErrorCase{"option_in_capitals", {"--HELP"}, "plectra: unknown option '--HELP'"},
        ErrorCase{"lone_dash", {"-"}, "plectra: unexpected argument '-'"},
        ErrorCase{"double_dash", {"--"}, "plectra: unknown option '--'"},
        ErrorCase{"empty_argument", {""}, "plectra: unexpected argument ''"},
        ErrorCase{"help_with_more", {"--help", "foo"}, "plectra: unexpected argument 'foo'"},
        ErrorCase{
            "version_and_help", {"--version", "--help"}, "plectra: unexpected argument '--help'"},
        ErrorCase{"file_name_then_help",
                  {"song.tun", "--help"},
                  "plectra: unexpected argument 'song.tun'"},
        // A terminal would act on these bytes; they are shown, not sent.
        ErrorCase{"control_bytes",
                  {"a\nb\x1b]0;x\a"},
                  "plectra: unexpected argument 'a\\x0ab\\x1b]0;x\\x07'"},
        ErrorCase{"bytes_above_ascii",
                  {"\xc3\xa9\x7f"},
                  "plectra: unexpected argument '\\xc3\\xa9\\x7f'"}),
    [](const ::testing::TestParamInfo<ErrorCase>& c) { return c.param.name; });

// A temporary file standing in for a standard stream, read back after the answer.
class StreamFile {
  public:
    // tmpfile opens a file for writing and reading that disappears when closed. On failure it
    // gives null, which get() passes on so that a test can assert on it.
    StreamFile() : file_(std::tmpfile()) {}
    ~StreamFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    // The object owns its file; a copy would close the same one a second time.
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    std::FILE* get() { return file_; }

    // Everything written to it so far.
    std::string text() {
        // A stream open for both needs a flush or a repositioning between writing and reading.
        // Rewinding first also lets text() be called again with the same result.
        std::fflush(file_);
        std::rewind(file_);
        std::string out;
        // The character is held as an int so that a byte 0xFF is not taken for EOF.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            out += static_cast<char>(c);
        }
        return out;
    }

  private:
    std::FILE* file_;
};

// Runs handleCommandLine as main would, with argv[0] "plectra".
std::optional<int> handle(const std::vector<std::string>& arguments, std::FILE* out,
                          std::FILE* err) {
    // The pointers refer to the strings in arguments, which must therefore outlive the call;
    // nothing is copied.
    std::vector<const char*> argv{"plectra"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    // argv ends with a null pointer that argc does not count: for one argument the vector holds 3
    // entries and argc is 2.
    argv.push_back(nullptr);
    return handleCommandLine(static_cast<int>(argv.size() - 1), argv.data(), out, err);
}

TEST(HandleCommandLine, WritesEachAnswerToItsStreamAndGivesItsStatus) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        bool onOutput;
    };
    for (const Case& c : {Case{{"--help"}, 0, true}, Case{{"--version"}, 0, true},
                          Case{{"foo"}, kExitUsage, false}}) {
        StreamFile out;
        StreamFile err;
        ASSERT_NE(out.get(), nullptr);
        ASSERT_NE(err.get(), nullptr);
        const std::optional<int> status = handle(c.arguments, out.get(), err.get());
        ASSERT_TRUE(status.has_value()) << c.arguments[0];
        EXPECT_EQ(*status, c.status) << c.arguments[0];
        const CommandLineAnswer expected = answerCommandLine(c.arguments);
        EXPECT_EQ(out.text(), expected.standardOutput) << c.arguments[0];
        EXPECT_EQ(err.text(), expected.standardError) << c.arguments[0];
        // Guards against a comparison of two empty texts, which would pass above without showing
        // that anything was written.
        EXPECT_EQ((c.onOutput ? out : err).text().empty(), false) << c.arguments[0];
    }
}

TEST(HandleCommandLine, NoArgumentsWriteNothingAndLeaveTheProgramToRun) {
    StreamFile out;
    StreamFile err;
    EXPECT_EQ(handle({}, out.get(), err.get()), std::nullopt);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "");
}

// A version check whose output cannot be written must not report success.
TEST(HandleCommandLine, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
    // Writes to this device fail for lack of space, but a buffered stream may show that only when
    // it is flushed. Systems without the device skip the test.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    for (const std::string option : {"--help", "--version"}) {
        StreamFile err;
        EXPECT_EQ(handle({option}, full, err.get()), kExitOutputFailed) << option;
        EXPECT_EQ(err.text(), "plectra: cannot write to standard output\n") << option;
        // The error mark stays on the stream after a failed write; clearing it makes the second
        // option fail by its own output.
        std::clearerr(full);
    }
    std::fclose(full);
}

}  // namespace
}  // namespace plectra
