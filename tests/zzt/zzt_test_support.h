// Shared pieces of the command tests: the program run in memory, on an in-memory file system
// and string streams, with what it wrote and its exit status.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/zzt/commands.h"
#include "testing/memory_file_system.h"

namespace plectra::zzttest {

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs plectra-zzt with the arguments on the file system, with the bytes on standard input and
// the sound system given (none by default).
inline Run runZzt(testing::MemoryFileSystem& files, const std::vector<std::string>& args,
                  const std::string& standardInput = "", SoundSystem* sound = nullptr) {
    std::istringstream in(standardInput);
    std::ostringstream out;
    std::ostringstream err;
    zzt::CommandContext context{files, in, out, err, sound};
    Run run;
    run.status = zzt::runPlectraZzt(args, context);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace plectra::zzttest
