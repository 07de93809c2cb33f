// check: each #PLAY line against ZZT's limits (its editor's 42 characters, the cut to 50 when it
// opens an object, its interpreter's 254 music characters and 127 sounds), the octave signs
// that ZZT's 1..6 hold throws away, the characters it skips, and the sound queue that the lines
// share when they are played back to back. A table, or JSON with --json.
#include <cstdio>
#include <sstream>

#include "app/zzt/commands.h"
#include "console/cp437.h"
#include "tune/zzt_parse.h"
#include "tune/zzt_queue.h"

namespace plectra::zzt {

namespace {

constexpr std::size_t kEditorLine = 42;        // what ZZT's editor lets one type on a line
constexpr std::size_t kOpenedObjectLine = 50;  // what ZZT keeps of a line when it opens an object
constexpr double kSecondsPerTick = 65536.0 / 1193182.0;

struct LineReport {
    std::size_t length = 0;  // the whole line
    std::size_t musicLength = 0;
    std::size_t sounds = 0;  // in the music text, every character read
    std::size_t played = 0;  // what ZZT plays of them
    long long ticks = 0;     // of what ZZT plays
    std::vector<ZztLostSign> lostSigns;
    std::vector<ZztSkipped> skipped;
    bool fitsEditor = false;
    bool fitsOpenedObject = false;
    bool fitsInterpreter = false;
};

struct InputReport {
    std::string name;
    std::vector<LineReport> lines;
    ZztQueueResult queue;
    bool fits() const {
        for (const LineReport& line : lines) {
            if (!line.fitsEditor || !line.fitsOpenedObject || !line.fitsInterpreter) return false;
        }
        for (bool dropped : queue.dropped) {
            if (dropped) return false;
        }
        return true;
    }
};

// What check reports of one #PLAY line: its lengths, its sounds, what ZZT plays and how long.
LineReport reportLine(const MusicLine& line) {
    LineReport report;
    report.length = line.line.size();
    report.musicLength = line.music.size();
    const ZztMusic played = parseZztMusic(line.music, ZztLimits::applied);
    // Beyond the characters ZZT reads, the rest of the line is counted too.
    report.sounds = line.music.size() <= kZztMusicCharacters
                        ? played.soundsInText
                        : parseZztMusic(line.music, ZztLimits::none).soundsInText;
    report.played = played.sounds.size();
    report.ticks = zztTicks(played.sounds);
    report.lostSigns = played.lostSigns;
    report.skipped = played.skipped;
    report.fitsEditor = report.length <= kEditorLine;
    report.fitsOpenedObject = report.length <= kOpenedObjectLine;
    report.fitsInterpreter =
        report.musicLength <= kZztMusicCharacters && report.sounds <= kZztSoundsPerLine;
    return report;
}

// What check reports of one input: every line, and the total it plays.
InputReport reportInput(const NamedInput& input) {
    InputReport report;
    report.name = input.name;
    std::vector<std::size_t> played;
    for (const MusicLine& line : input.input.lines) {
        report.lines.push_back(reportLine(line));
        played.push_back(report.lines.back().played);
    }
    report.queue = queueZztLines(played);
    return report;
}

// The ticks as seconds, with the decimals given.
std::string seconds(long long ticks, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals,
                  static_cast<double>(ticks) * kSecondsPerTick);
    return text;
}

// The text padded with blanks on the left (right) to the width; a longer text stays whole.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string leftAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A skipped character as the table shows it.
std::string shownCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') return "blank";
    if (byte > 0x20 && byte < 0x7F) return std::string(1, c);
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Whether the line fits what ZZT reads of it: its characters and its notes.
std::string interpreterVerdict(const LineReport& line) {
    const bool tooLong = line.musicLength > kZztMusicCharacters;
    const bool tooManySounds = line.sounds > kZztSoundsPerLine;
    if (tooLong && tooManySounds) return "too long, too many notes";
    if (tooLong) return "too long";
    if (tooManySounds) return "too many notes";
    return "fits";
}

// The report as the table check prints, one row a line.
void writeTable(const InputReport& report, std::ostream& out) {
    out << report.name << ": " << report.lines.size() << " #PLAY line"
        << (report.lines.size() == 1 ? "" : "s") << "\n";
    out << "line  chars  music  notes  played  ticks  seconds  editor 42  object 50  "
           "ZZT 254/127\n";
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const LineReport& line = report.lines[i];
        out << rightAligned(std::to_string(i + 1), 4)
            << rightAligned(std::to_string(line.length), 7)
            << rightAligned(std::to_string(line.musicLength), 7)
            << rightAligned(std::to_string(line.sounds), 7)
            << rightAligned(std::to_string(line.played), 8)
            << rightAligned(std::to_string(line.ticks), 7)
            << rightAligned(seconds(line.ticks, 2), 9) << "  "
            << leftAligned(line.fitsEditor ? "fits" : "too long", 11)
            << leftAligned(line.fitsOpenedObject ? "fits" : "cut", 11) << interpreterVerdict(line)
            << "\n";
    }
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const LineReport& line = report.lines[i];
        if (!line.lostSigns.empty()) {
            out << "line " << i + 1
                << ": octave signs lost to ZZT's octaves 1..6 (at music "
                   "character):";
            for (const ZztLostSign& sign : line.lostSigns) {
                out << " " << sign.sign << " " << sign.position + 1;
            }
            out << "\n";
        }
        if (!line.skipped.empty()) {
            out << "line " << i + 1 << ": characters ZZT skips (at music character):";
            for (const ZztSkipped& skipped : line.skipped) {
                out << " " << shownCharacter(skipped.character) << " " << skipped.position + 1;
            }
            out << "\n";
        }
    }
    out << "queue: " << report.queue.soundsInLines
        << (report.queue.soundsInLines == 1 ? " note" : " notes") << " back to back, ZZT queues "
        << kZztSoundsPerLine << " at most: ";
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < report.queue.dropped.size(); ++i) {
        if (report.queue.dropped[i]) dropped.push_back(i + 1);
    }
    if (dropped.empty()) {
        out << "fits\n";
    } else {
        out << "ZZT drops line";
        out << (dropped.size() == 1 ? "" : "s");
        for (std::size_t i = 0; i < dropped.size(); ++i) out << (i == 0 ? " " : ", ") << dropped[i];
        out << " (" << report.queue.soundsQueued << " notes queued)\n";
    }
}

// A JSON string of the text. Music bytes from 0x7F up are code page 437 characters and are
// given as theirs; a file name's are passed on as they are (UTF-8 on the system).
std::string jsonString(std::string_view text, bool codePage437 = false) {
    std::string json = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || (codePage437 && byte >= 0x7F)) {
            char escaped[8];
            const unsigned codePoint =
                byte < 0x20 ? byte : static_cast<unsigned>(kCp437ToUnicode[byte]);
            std::snprintf(escaped, sizeof escaped, "\\u%04x", codePoint);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// A JSON true or false.
std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// The report as one JSON object.
void writeJsonInput(const InputReport& report, std::ostream& out) {
    out << "{\"name\": " << jsonString(report.name) << ", \"fits\": " << jsonBool(report.fits())
        << ", \"lines\": [";
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const LineReport& line = report.lines[i];
        out << (i == 0 ? "" : ", ") << "{\"line\": " << i + 1 << ", \"length\": " << line.length
            << ", \"music\": " << line.musicLength << ", \"notes\": " << line.sounds
            << ", \"played\": " << line.played << ", \"ticks\": " << line.ticks
            << ", \"seconds\": " << seconds(line.ticks, 3)
            << ", \"fitsEditor\": " << jsonBool(line.fitsEditor)
            << ", \"fitsOpenedObject\": " << jsonBool(line.fitsOpenedObject)
            << ", \"fitsInterpreter\": " << jsonBool(line.fitsInterpreter) << ", \"lostSigns\": [";
        for (std::size_t k = 0; k < line.lostSigns.size(); ++k) {
            out << (k == 0 ? "" : ", ") << "{\"position\": " << line.lostSigns[k].position + 1
                << ", \"sign\": " << jsonString(std::string(1, line.lostSigns[k].sign)) << "}";
        }
        out << "], \"skipped\": [";
        for (std::size_t k = 0; k < line.skipped.size(); ++k) {
            out << (k == 0 ? "" : ", ") << "{\"position\": " << line.skipped[k].position + 1
                << ", \"character\": "
                << jsonString(std::string(1, line.skipped[k].character), true) << "}";
        }
        out << "]}";
    }
    out << "], \"queue\": {\"notes\": " << report.queue.soundsInLines
        << ", \"queued\": " << report.queue.soundsQueued << ", \"dropped\": [";
    bool first = true;
    for (std::size_t i = 0; i < report.queue.dropped.size(); ++i) {
        if (!report.queue.dropped[i]) continue;
        out << (first ? "" : ", ") << i + 1;
        first = false;
    }
    out << "]}}";
}

}  // namespace

int runCheck(const CommandLine& line, CommandContext& context) {
    const std::vector<NamedInput> inputs = readInputs(line, context);
    const bool json = line.has(kJsonOption.name);
    bool badInput = false;
    bool allFit = true;
    std::ostringstream out;
    if (json) out << "{\"inputs\": [";
    bool firstReport = true;
    for (const NamedInput& input : inputs) {
        if (!input.input.ok()) {
            reportBadInput(input, context);
            badInput = true;
            continue;
        }
        const InputReport report = reportInput(input);
        allFit = allFit && report.fits();
        if (json) {
            out << (firstReport ? "" : ", ");
            writeJsonInput(report, out);
        } else {
            out << (firstReport ? "" : "\n");
            writeTable(report, out);
        }
        firstReport = false;
    }
    if (json) out << "], \"fits\": " << jsonBool(allFit && !badInput) << "}\n";
    context.out << out.str();
    if (badInput) return kExitBadInput;
    return allFit ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
