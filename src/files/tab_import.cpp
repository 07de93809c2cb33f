// An ASCII tab read and turned into the code text of its notes.
#include "files/tab_import.h"

namespace plectra {

TabImport importTab(std::string_view text, const TabImportOptions& options) {
    TabImport result;
    result.reading = readAsciiTab(text);
    result.notes = tuneNotes(result.reading.moments, options.chords, options.spacingBaseTicks);
    result.codeText = codeTextOf(result.notes);
    return result;
}

}  // namespace plectra
