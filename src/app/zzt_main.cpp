// plectra-zzt's entry: the real file system and the standard streams, handed to the commands.
#include <cstdio>
#include <exception>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/zzt/commands.h"
#include "app/zzt/printable_stream.h"
#include "platform/posix_file_system.h"
#include "platform/sound/platform_sound_system.h"

int main(int argc, char** argv) {
    using namespace plectra;
    try {
        PosixFileSystem fileSystem;
        PlatformSoundSystem sound;
        // Messages repeat names and arguments the user gave: their control bytes are shown.
        zzt::PrintableStreamBuf shownErrors(*std::cerr.rdbuf());
        std::ostream errors(&shownErrors);
        zzt::CommandContext context{fileSystem, std::cin, std::cout, errors, &sound};
        const std::vector<std::string> args(argv + 1, argv + argc);
        const int status = zzt::runPlectraZzt(args, context);
        std::cout.flush();
        return std::cout ? status : zzt::kExitProblem;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plectra-zzt: unexpected failure: %s\n", e.what());
        return zzt::kExitProblem;
    }
}
