// The ASCII tab reader on arbitrary text, with each chord choice and with the spacing read as
// rhythm: whatever the text, every note it finds is on a line 1 to 6 at a fret 0 to 24 and
// stands on a line of the input, every problem names a line of the input, and the code text
// holds one note letter per note, every one of which ZZT's parser reads as a sound.
#include <cstdint>
#include <optional>

#include "files/ascii_tab_writer.h"
#include "files/tab_import.h"
#include "fuzz/fuzz_support.h"
#include "tune/zzt_parse.h"

namespace {

using plectra::fuzz::check;

// Checks the notes and the code text of one import.
void checkImport(const plectra::TabImport& result) {
    const plectra::TabReading& reading = result.reading;
    for (const plectra::TabMoment& moment : reading.moments) {
        check(!moment.notes.empty(), "a moment without notes");
        check(moment.columnsToNext >= 0, "a negative spacing");
        for (const plectra::TabNote& note : moment.notes) {
            check(note.line >= 1 && note.line <= 6, "a note off the six strings");
            check(note.fret >= 0 && note.fret <= 24, "a fret outside 0 to 24");
            check(note.inputLine >= 1 && note.inputLine <= reading.inputLines,
                  "a note on no line of the input");
        }
    }
    for (const plectra::TabProblem& problem : reading.problems) {
        check(problem.inputLine >= 1 && problem.inputLine <= reading.inputLines,
              "a problem on no line of the input");
        check(!problem.message.empty(), "a problem without a message");
    }
    check(reading.systems > 0 || reading.moments.empty(), "notes without a system");
    check(plectra::notesInCodeText(result.codeText) == static_cast<int>(result.notes.size()),
          "the code text does not hold one note letter per note");
    const plectra::ZztMusic music =
        plectra::parseZztMusic(result.codeText, plectra::ZztLimits::none);
    check(music.sounds.size() == result.notes.size(), "ZZT reads another number of sounds");
    check(music.skipped.empty(), "the code text holds characters ZZT skips");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = plectra::fuzz::bytesOf(data, size);
    for (plectra::ChordChoice chords : {plectra::ChordChoice::top, plectra::ChordChoice::bottom,
                                        plectra::ChordChoice::arpeggio}) {
        checkImport(plectra::importTab(text, plectra::TabImportOptions{chords, std::nullopt}));
    }
    checkImport(plectra::importTab(text, plectra::TabImportOptions{plectra::ChordChoice::top, 4}));
    return 0;
}
