// What the tab export and the code export share: the name and the "Add to old file(y/n)"
// question, the re-read of the old file up to its end marker, the rewrite that puts the old
// lines back first, and the end marker.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_file.h"
#include "tune/tune_state.h"

namespace plectra {

// The old file is read as file 1 and closed before the new content is written as file 2.
inline constexpr int kOldExportFile = 1;
inline constexpr int kNewExportFile = 2;
inline constexpr char kEndMarker[] = "*";

// Writes the new content of an export (the lines between the old ones and the end marker)
// to the given file number.
using ExportContent = std::function<void(TextFiles& files, int fileNumber)>;

// Runs one export into the file named by what the user types followed by the extension.
// Under the same name as lastName (the last export of this kind) the user is asked whether to
// add to the old file; only an exact "y" keeps its lines. lastName becomes the typed name.
// Leaves appendAnswer "" and appendCount 0; draws nothing after the questions.
void runExport(TuneState& tune, Console& console, TextFiles& files, std::string& lastName,
               std::string_view extension, const ExportContent& writeContent);

// Reads the fields of the open file up to and including the end marker into appendBuffer
// (from index 1; the buffer grows as far as the file needs) and sets appendCount to their
// number. A file without an end marker stops with error 62 when its fields run out.
void readOldExport(TuneState& tune, TextFiles& files, int fileNumber);

}  // namespace plectra
