// H: the help file shown in pages of 20 fields, a key after each page, until the page whose
// 20th field is the end mark "~". Pages are printed below each other; the text window scrolls.
#include "files/help_viewer.h"

#include <string_view>

#include "console/message_box.h"
#include "files/file_commands.h"
#include "files/name_resolution.h"
#include "files/text_file.h"

namespace plectra {

namespace {

constexpr int kHelpFileNumber = 1;
constexpr int kPageFields = 20;
constexpr char kEndMark[] = "~";

// The name in the directory ("" the current one).
std::string pathIn(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// A path the file layer opens exactly as given: not cut to length, not refused as a pattern.
bool openableAsIs(const std::string& path) {
    return usableName(path) == path;
}

}  // namespace

std::vector<std::string> helpDirectories(FileSystem& fileSystem) {
    std::vector<std::string> directories{""};
    if (std::string beside = fileSystem.installedDataDirectory(); !beside.empty()) {
        directories.push_back(std::move(beside));
    }
    return directories;
}

std::string findHelpFile(FileSystem& fileSystem, const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        const std::string candidate = pathIn(directory, kHelpFileName);
        if (!openableAsIs(candidate)) continue;
        if (fileSystem.fileExists(resolveFileName(fileSystem, candidate))) return candidate;
    }
    return kHelpFileName;
}

void showHelp(Console& console, TextFiles& files) {
    console.clearScreen();
    files.openForReading(kHelpFileNumber,
                         findHelpFile(files.fileSystem(), helpDirectories(files.fileSystem())));
    std::string field;
    do {
        for (int i = 0; i < kPageFields; ++i) {
            field = files.readTextField(kHelpFileNumber);
            console.printText(field);
            console.endLine();
        }
        waitForKey(console);
    } while (field != kEndMark);
    files.closeFile(kHelpFileNumber);
}

}  // namespace plectra
