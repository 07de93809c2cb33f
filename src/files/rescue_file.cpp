// Writing the rescue file through the safe replacement, under a name that must be new.
#include "files/rescue_file.h"

#include <string_view>

#include "files/file_replacement.h"
#include "files/name_resolution.h"
#include "files/tune_file.h"

namespace plectra {

namespace {

constexpr char kRescueStem[] = "RESCUE";
constexpr char kRescueExtension[] = ".TUN";

enum class Attempt { written, nameTaken, placeRefused };

// Writes the bytes under the path, which must be new.
Attempt writeNew(FileSystem& fileSystem, const std::string& path, const std::string& bytes) {
    OpenResult out = openReplacement(fileSystem, path, ReplaceMode::createNew);
    if (out.status == OpenStatus::nameTaken) return Attempt::nameTaken;
    if (out.status != OpenStatus::ok || !out.handle) return Attempt::placeRefused;
    if (out.handle->write(bytes.data(), bytes.size()) != bytes.size()) {
        return Attempt::placeRefused;
    }
    const OpenStatus committed = out.handle->commit();
    if (committed == OpenStatus::ok) return Attempt::written;
    return committed == OpenStatus::nameTaken ? Attempt::nameTaken : Attempt::placeRefused;
}

// The first rescue name in the directory ("" is the current one) that nothing has, written.
std::optional<std::string> writeIn(FileSystem& fileSystem, const std::string& directory,
                                   const std::string& bytes) {
    const std::string prefix =
        directory.empty() || directory.back() == '/' ? directory : directory + "/";
    for (int number = 0; number <= kMaxRescueNumber; ++number) {
        const std::string path =
            prefix + kRescueStem + (number == 0 ? "" : std::to_string(number)) + kRescueExtension;
        // Nor is a second file made beside one whose name differs only in case, as the file
        // layer never makes one.
        if (fileSystem.fileExists(path) || resolveFileName(fileSystem, path) != path) continue;
        switch (writeNew(fileSystem, path, bytes)) {
            case Attempt::written: return path;
            case Attempt::nameTaken: continue;
            case Attempt::placeRefused: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeRescueFile(FileSystem& fileSystem, const TuneContent& content) {
    try {
        const std::string bytes = tuneFileText(content);
        if (std::optional<std::string> path = writeIn(fileSystem, "", bytes)) return path;
        const std::string state = fileSystem.stateDirectory();
        if (state.empty() || !fileSystem.createDirectories(state)) return std::nullopt;
        return writeIn(fileSystem, state, bytes);
    } catch (...) {
        // Whatever fails here (memory, a second signal) must not stop the program's way out.
        return std::nullopt;
    }
}

std::string rescueNotice(const std::string& path) {
    // The name to type at the load: the path without its extension, the file's own name in
    // small letters (the load capitalises it again).
    std::string name = path.substr(0, path.size() - std::string_view(kRescueExtension).size());
    const std::size_t slash = name.rfind('/');
    for (std::size_t i = slash == std::string::npos ? 0 : slash + 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return "plectra: the tune is kept in " + path + "; to load it, choose 2 and type: " + name +
           "\n";
}

}  // namespace plectra
