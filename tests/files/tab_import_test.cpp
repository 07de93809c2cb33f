// Ordinary ASCII tab to #PLAY text: a table of tab fragments, each with the code text it gives,
// and the lines the reader cannot place.
#include "files/tab_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plectra {
namespace {

// Six lines, top (high e) first, each a label and a body, joined by the line end.
std::string system(const std::vector<std::string>& labels, const std::vector<std::string>& bodies,
                   const std::string& lineEnd = "\n") {
    // The loop runs over the bodies, so labels must have at least as many entries. Cases with five
    // or seven lines use this helper as well, and the last line gets a line end like the others.
    std::string text;
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        text += labels[index] + bodies[index] + lineEnd;
    }
    return text;
}

// E3 A2 D0 G0 B1 e0, one string after the other from the low E up: the notes g, b, d, g, c, e
// in octave numbers 0, 0, 1, 1, 2, 2.
const std::vector<std::string> kRisingBodies = {
    "-----------0-|", "---------1---|", "-------0-----|",
    "-----0-------|", "---2---------|", "-3-----------|",
};
// The octave starts at 0 and a plus raises it by one for the notes that follow: g and b stand in
// octave 0, the first plus leads to d and g in octave 1, the second to c and e in octave 2.
const char kRisingCode[] = "gb+dg+ce";

// The C chord x32010 in one column: e0 (e, 2), B1 (c, 2), G0 (g, 1), D2 (e, 1), A3 (c, 1).
const std::vector<std::string> kChordBodies = {"-0-|", "-1-|", "-0-|", "-2-|", "-3-|", "-x-|"};

// Shortcut for checks that need the code text alone; problems and system counts are not looked at
// here.
std::string codeOf(const std::string& text, ChordChoice chords = ChordChoice::top,
                   std::optional<int> spacing = std::nullopt) {
    return importTab(text, TabImportOptions{chords, spacing}).codeText;
}

// One row of the table. The constructor supplies the defaults, so a row needs only its
// description, input and expected code unless it tests chords or rhythm.
struct Fragment {
    Fragment(const char* what_, std::string text_, std::string code_,
             ChordChoice chords_ = ChordChoice::top, std::optional<int> spacing_ = std::nullopt)
        : what(what_),
          text(std::move(text_)),
          code(std::move(code_)),
          chords(chords_),
          spacing(spacing_) {}
    const char* what;
    std::string text;
    std::string code;
    // Decides which notes of a column with several frets reach the code: for kChordBodies, top
    // gives "++e", bottom gives "+c" and arpeggio gives "+ceg+ce".
    ChordChoice chords;
    // Empty means the distance between notes is ignored and no length letters are written. A value
    // picks the length that the smallest gap gets: with 4 the code starts with i and the double
    // gap becomes q.
    std::optional<int> spacing;
};

// Runs each fragment through importTab and expects the exact code and no reported problem, so
// titles, lyrics, rulers and trailing remarks must be passed over silently.
TEST(TabImportTest, FragmentsGiveTheirCodeText) {
    // Empty labels, for systems whose lines begin directly with the body.
    const std::vector<std::string> plain = {"", "", "", "", "", ""};
    // Some rows worth tracing: two systems share one running octave, so e and c in octave 2 are
    // followed by "-g" in octave 1 and "-g" in octave 0. In the bar line row the notes start at
    // columns 0, 2, 5 and 7; without the bar the gaps are all 2, so no length letter appears. In
    // the arpeggio row the gaps are 8 and 4: c takes the base length, the last chord note e takes
    // the s of the double gap, then t returns for the rest.
    const std::vector<Fragment> fragments = {
        {"labels e| B| ...", system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies),
         kRisingCode},
        {"labels E| on both E strings", system({"E|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies),
         kRisingCode},
        {"labels with a colon", system({"e:", "B:", "G:", "D:", "A:", "E:"}, kRisingBodies),
         kRisingCode},
        {"labels in lower case, a blank, then a bar",
         system({"e |", "b |", "g |", "d |", "a |", "e |"}, kRisingBodies), kRisingCode},
        {"labels and dashes with no bar",
         system({"e", "B", "G", "D", "A", "E"},
                {"------------0-", "----------1---", "--------0-----", "------0-------",
                 "----2---------", "--3-----------"}),
         kRisingCode},
        {"no labels, bars", system({"|", "|", "|", "|", "|", "|"}, kRisingBodies), kRisingCode},
        {"no labels, no bars",
         system(plain, {"-----------0--", "---------1----", "-------0------", "-----0--------",
                        "---2----------", "-3------------"}),
         kRisingCode},
        // Drop D: the low string's D2 is octave number 0, below the E of standard tuning.
        {"drop D by the labels",
         system({"e|", "B|", "G|", "D|", "A|", "D|"},
                {"----|", "----|", "----|", "----|", "--0-|", "0---|"}),
         "da"},
        {"drop D by a tuning line and standard labels",
         "Tuning: D A D G B E\n\n" + system({"e|", "B|", "G|", "D|", "A|", "E|"},
                                            {"----|", "----|", "----|", "----|", "--0-|", "0---|"}),
         "da"},
        {"drop D named",
         "tuning = Drop D\n" + system(plain, {"----", "----", "----", "----", "--0-", "0---"}),
         "da"},
        {"half a step down, flats in the labels",
         system({"Eb|", "Bb|", "Gb|", "Db|", "Ab|", "Eb|"},
                {"----|", "----|", "----|", "----|", "----|", "-0-|"}),
         "d#"},
        {"two-digit frets, the other strings' frets under either digit",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-------12-|", "----10----|", "-----5----|", "----------|", "----------|",
                 "-12-------|"}),
         // E12 (e, 1), then B10 (a, 2) with G5 under its second digit, then e12 (e, 3).
         "+e+a+e"},
        {"frets 20 to 24 carry the octave rule on",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-20-24----|", "----------|", "----------|", "----------|", "----------|",
                 "--------0-|"}),
         "++++c+e---e"},
        {"techniques between frets",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-5h7p5-7/9-9\\7-7b9r7-5~-|", "------------------------|",
                 "------------------------|", "------------------------|",
                 "------------------------|", "------------------------|"}),
         "++abab+c#c#-bb+c#-ba"},
        {"muted strings and ghost notes are no notes",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, {"-x-------|", "-x-(12)--|", "-x-------|",
                                                       "-x-------|", "-x-3-(5)-|", "-x-----x|"}),
         "+c"},
        {"a chord, the top note by default",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, kChordBodies), "++e"},
        {"a chord, its bottom note", system({"e|", "B|", "G|", "D|", "A|", "E|"}, kChordBodies),
         "+c", ChordChoice::bottom},
        {"a chord as an arpeggio, low to high",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, kChordBodies), "+ceg+ce",
         ChordChoice::arpeggio},
        {"the top note is the highest pitch, not the top string",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0-|", "-7-|", "---|", "---|", "---|", "---|"}),
         "++f#"},  // B7 is f#, above the open e
        {"two systems with a title, lyrics and chord names around them",
         "My Song\nWords and music by Someone\n\n" +
             system({"e|", "B|", "G|", "D|", "A|", "E|"},
                    {"-0-----|", "---1---|", "-------|", "-------|", "-------|", "-------|"}) +
             "   Hel-lo  world\n\n Chorus  x2\nG          C\n" +
             system({"e|", "B|", "G|", "D|", "A|", "E|"},
                    {"-------|", "-------|", "-0-----|", "-------|", "-------|", "-----3-|"}) +
             "   good-bye\n",
         "++ec-g-g"},
        {"uneven line lengths",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0-----|", "---1", "-----", "-------|", "--", "-----3-|"}),
         "++ec--g"},
        {"a trailing comment after the last bar",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0-| x2", "---|", "---|", "---| (let ring)", "---|", "---|"}),
         "++e"},
        {"tab characters before the labels and in the lyrics",
         system({"\te|", "\tB|", "\tG|", "\tD|", "\tA|", "\tE|"}, kRisingBodies) + "\tla\tla\n",
         kRisingCode},
        {"tab characters inside the lines, at the same places",
         system({"e\t|", "B\t|", "G\t|", "D\t|", "A\t|", "E\t|"}, kRisingBodies), kRisingCode},
        {"CR LF line ends", system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies, "\r\n"),
         kRisingCode},
        {"CR line ends", system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies, "\r"),
         kRisingCode},
        {"no line end after the last line",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies)
             .substr(0, system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies).size() - 1),
         kRisingCode},
        {"a ruler of dashes right above the system",
         "------------------\n" + system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies),
         kRisingCode},
        {"two systems with no line between them",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, kChordBodies) +
             system({"e|", "B|", "G|", "D|", "A|", "E|"}, kRisingBodies),
         "++e--gb+dg+ce"},
        // The spacing read as rhythm: gaps of 4 and 8 columns are the smallest length and its
        // double; the last note of a system lasts as long as the one before it.
        {"spacing from a t",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0---0-------0-|", "---------------|", "---------------|", "---------------|",
                 "---------------|", "---------------|"}),
         "++esee", ChordChoice::top, 1},
        {"spacing from an i",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0---0-------0-|", "---------------|", "---------------|", "---------------|",
                 "---------------|", "---------------|"}),
         "i++eqee", ChordChoice::top, 4},
        {"spacing: a bar line takes no time",
         system({"e|", "B|", "G|", "D|", "A|", "E|"}, {"0-0-|0-0-|", "----|----|", "----|----|",
                                                       "----|----|", "----|----|", "----|----|"}),
         "++eeee", ChordChoice::top, 1},
        {"spacing: an arpeggio's notes the base length, its last the chord's",
         system({"e|", "B|", "G|", "D|", "A|", "E|"},
                {"-0-------0---0-|", "-1--------------|", "----------------|", "----------------|",
                 "----------------|", "----------------|"}),
         "++csetee", ChordChoice::arpeggio, 1},
    };
    for (const Fragment& fragment : fragments) {
        // Names the row in a failure message; the checks below are EXPECTs, so the remaining rows
        // still run.
        SCOPED_TRACE(fragment.what);
        const TabImport result =
            importTab(fragment.text, TabImportOptions{fragment.chords, fragment.spacing});
        EXPECT_EQ(result.codeText, fragment.code);
        // The streamed text is evaluated only when the check fails, which is when problems has a
        // first entry to show.
        EXPECT_TRUE(result.reading.problems.empty())
            << result.reading.problems.front().inputLine << ": "
            << result.reading.problems.front().message;
    }
}

// Standard labels for the tests below. A case with five or seven string lines brings its own list.
const std::vector<std::string> kLabels = {"e|", "B|", "G|", "D|", "A|", "E|"};

// A line the reader cannot place is named by its line number; the rest of the tab is read.
TEST(TabImportTest, LinesThatCannotBePlacedAreNamedAndTheRestIsRead) {
    // An input with the exact problems, the code and the number of systems that must still come
    // out of it.
    struct Case {
        const char* what;
        std::string text;
        // Line and message must both match. The line number counts from 1 over the whole input,
        // titles and blank lines included.
        std::vector<TabProblem> problems;
        std::string code;
        // Counts the systems that were read. A group with the wrong number of string lines does
        // not count, while a system that only lost a fret does.
        int systems;
    };
    // Placed around or after the faulty part to show that reading goes on behind it.
    const std::string good = system(kLabels, kChordBodies);  // "++e"
    const std::vector<Case> cases = {
        {"a fret above 24",
         "title\n" +
             system(kLabels, {"-25-0-|", "------|", "------|", "------|", "------|", "------|"}),
         {{2, "line 2, column 4: fret 25 is above 24, left out"}},
         "++e",
         1},
        {"three digits",
         system(kLabels, {"------|", "-123--|", "------|", "------|", "------|", "---0--|"}),
         {{2, "line 2, column 4: fret 123 is above 24, left out"}},
         "e",
         1},
        {"a string line missing from a system",
         good + "\n" + system({"e|", "B|", "G|", "D|", "A|"}, {"-3-", "---", "---", "---", "---"}) +
             "\n" + good,
         {{8, "line 8: 5 string lines in a row where a system has six, left out"}},
         "++ee",
         2},
        {"seven string lines with frets at both ends",
         system({"e|", "B|", "G|", "D|", "A|", "E|", "B|"},
                {"-0-", "---", "---", "---", "---", "---", "-2-"}),
         {{1, "line 1: 7 string lines in a row where a system has six, left out"}},
         "",
         0},
        {"a tuning the reader does not know",
         "Tuning: Open Sesame\n" + good,
         {{1, "line 1: a tuning the reader does not know, the tuning before it kept"}},
         "++e",
         1},
        {"a word that looks like a label before dashes is text",
         "A -- men\n" + good + "e-mail: someone\n",
         {},
         "++e",
         1},
        {"no tab at all", "Just some words.\nAnd a second line -- with dashes.\n", {}, "", 0},
        {"nothing", "", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TabImport result = importTab(c.text, TabImportOptions{});
        // An empty expected list also matters: the words that merely look like tab must cause no
        // report.
        EXPECT_EQ(result.reading.problems, c.problems);
        EXPECT_EQ(result.codeText, c.code);
        EXPECT_EQ(result.reading.systems, c.systems);
    }
    // Text without any tab gives empty code under all three kinds of line end.
    EXPECT_EQ(codeOf("line one\nline two\r\nline three\rfour\n"), "");
    // CR LF counts as one line end, and the last line counts although nothing ends it, which makes
    // four.
    EXPECT_EQ(importTab("one\ntwo\r\nthree\rfour", TabImportOptions{}).reading.inputLines, 4);
}

// Each note knows its line and fret, the pitch its tuning gives, and the input line it came
// from; a chord's notes share one moment.
TEST(TabImportTest, NotesKeepTheirPlaceInTheInput) {
    const TabReading reading = readAsciiTab(
        "x\n" + system(kLabels, {"-----|", "-1---|", "-----|", "-----|", "-3-22|", "-----|"}));
    // Stops the test here on a wrong count, because the checks below index the two moments.
    ASSERT_EQ(reading.moments.size(), 2u);
    // The values are line, fret, pitch and input line, with the upper string first. Open B is 23,
    // so fret 1 gives 24; open A is 9, so fret 3 gives 12.
    const std::vector<TabNote> chord = {{2, 1, 24, 3}, {5, 3, 12, 6}};
    EXPECT_EQ(reading.moments[0].notes, chord);
    // Measured from the start of one moment to the start of the next: the chord stands at column 1
    // of the body and the 22 begins at column 3.
    EXPECT_EQ(reading.moments[0].columnsToNext, 2);
    // The two digits form one fret, not two moments: 9 + 22 = 31.
    EXPECT_EQ(reading.moments[1].notes, (std::vector<TabNote>{{5, 22, 31, 6}}));
    // Nothing follows the last moment, which is reported as 0.
    EXPECT_EQ(reading.moments[1].columnsToNext, 0);
}

}  // namespace
}  // namespace plectra
