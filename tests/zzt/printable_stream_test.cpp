// The message filter of plectra-zzt: control bytes reach the terminal as \xNN, text as it is.
#include "app/zzt/printable_stream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace plectra::zzt {
namespace {

struct ShownCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    // A std::string with an explicit length can carry a NUL byte, where a plain C string would
    // end.
    std::string written;
    std::string shown;
};

class PrintableStreamTest : public testing::TestWithParam<ShownCase> {};

TEST_P(PrintableStreamTest, ShowsControlBytesAsHex) {
    std::ostringstream target;
    PrintableStreamBuf filter(*target.rdbuf());
    std::ostream out(&filter);
    // The flush comes before target is read, so nothing can still be waiting in the filter.
    out << GetParam().written << std::flush;
    EXPECT_EQ(target.str(), GetParam().shown);
}

// Byte 0x1b becomes the four characters \x1B, with capital hex digits; newline, tab and bytes
// above 0x7f pass unchanged. The UTF-8 literals are split before "e", which would otherwise be
// read as another digit of \x9f.
INSTANTIATE_TEST_SUITE_P(
    Messages, PrintableStreamTest,
    testing::Values(ShownCase{"plain_line", "plectra-zzt: no such file\n",
                              "plectra-zzt: no such file\n"},
                    ShownCase{"title_sequence", "\"a\x1b]0;x\a\"", "\"a\\x1B]0;x\\x07\""},
                    ShownCase{"carriage_return_and_del", "a\rb\x7f", "a\\x0Db\\x7F"},
                    ShownCase{"tab_kept", "a\tb", "a\tb"},
                    ShownCase{"utf8_kept",
                              "Gr\xc3\xbc\xc3\x9f"
                              "e.TXT",
                              "Gr\xc3\xbc\xc3\x9f"
                              "e.TXT"},
                    ShownCase{"nul", std::string("a\0b", 3), "a\\x00b"}),
    [](const testing::TestParamInfo<ShownCase>& shown) { return shown.param.name; });

TEST(PrintableStreamTest, SingleCharactersAreFilteredToo) {
    std::ostringstream target;
    PrintableStreamBuf filter(*target.rdbuf());
    std::ostream out(&filter);
    // put() hands over one character through sputc, a different stream buffer path from the sputn
    // that writes whole strings.
    out.put('\x1b');
    out.put('x');
    out << std::flush;
    EXPECT_EQ(target.str(), "\\x1Bx");
}

}  // namespace
}  // namespace plectra::zzt
