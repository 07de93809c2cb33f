// plectra-zzt's reader and check on arbitrary bytes, as a file and as standard input: the input
// is read or refused with a reason (status 2), never both; check and split of what was read
// end with a status of their own and keep their promises (split lines within the width).
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/zzt/commands.h"
#include "files/music_input.h"
#include "fuzz/fuzz_support.h"
#include "testing/memory_file_system.h"

namespace {

using plectra::fuzz::check;

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs plectra-zzt with the arguments on the in-memory files; gives its status and output.
Run runZzt(plectra::testing::MemoryFileSystem& files, const std::vector<std::string>& args,
           std::string_view standardInput) {
    std::istringstream in{std::string(standardInput)};
    std::ostringstream out;
    std::ostringstream err;
    plectra::zzt::CommandContext context{files, in, out, err};
    Run run;
    run.status = plectra::zzt::runPlectraZzt(args, context);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = plectra::fuzz::bytesOf(data, size);
    const plectra::MusicInput input = plectra::readMusicBytes(bytes);
    check(input.ok() == !input.lines.empty(), "an input both read and refused, or neither");
    check(input.ok() || !input.error.empty(), "a refusal without a reason");
    for (const plectra::MusicLine& line : input.lines) {
        check(line.line.size() >= line.music.size() &&
                  line.line.compare(line.line.size() - line.music.size(), std::string::npos,
                                    line.music) == 0,
              "a line's music is not the end of the line");
        check(line.music.size() <= plectra::kMaxMusicInputLine, "a line beyond the longest read");
    }

    plectra::testing::MemoryFileSystem files;
    files.addFile("F.TXT", bytes);
    const Run fromFile = runZzt(files, {"check", "F.TXT"}, "");
    const Run fromStdin = runZzt(files, {"check", "--json", "-"}, bytes);
    for (const Run* run : {&fromFile, &fromStdin}) {
        if (input.ok()) {
            check(run->status == 0 || run->status == 1, "check of a read input: status 0 or 1");
        } else {
            check(run->status == 2, "check of a refused input: status 2");
        }
        check(input.ok() == run->err.empty(), "standard error does not match the reading");
    }
    check(fromFile.status == fromStdin.status, "file and standard input differ");

    if (input.ok()) {
        const Run split = runZzt(files, {"split", "--width", "16", "F.TXT"}, "");
        check(split.status == 0 || split.status == 1, "split of a read input: status 0 or 1");
        std::size_t at = 0;
        while (split.status == 0 && at < split.out.size()) {
            const std::size_t end = split.out.find("\r\n", at);
            check(end != std::string::npos, "a split line without CR LF");
            check(end - at <= 16, "a split line longer than the width");
            at = end + 2;
        }
    }
    return 0;
}
