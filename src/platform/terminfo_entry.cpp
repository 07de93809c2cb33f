// Reading the terminfo entry: the capabilities by name (tigetstr, tigetflag, tigetnum), the
// parameterised ones formatted with tiparm when a frame needs them.
#include "platform/terminfo_entry.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "console/keys.h"
#include "platform/pc_keys.h"

namespace plectra {

namespace {

// The raw terminfo string of a capability of the loaded entry; "" when it has none.
std::string rawString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// A string capability without its padding.
std::string capability(const char* name) {
    return withoutPadding(rawString(name).c_str());
}

// A boolean capability.
bool hasFlag(const char* name) {
    return tigetflag(name) > 0;
}

// A capability with one parameter, formatted when called; empty when the entry lacks it.
std::function<std::string(int)> withOneParameter(const char* name) {
    std::string pattern = rawString(name);
    if (pattern.empty()) return {};
    return [pattern](int value) { return withoutPadding(tiparm(pattern.c_str(), value)); };
}

// The sequences the frame writer draws with.
TerminalCodes drawingCodes() {
    TerminalCodes codes;
    if (std::string pattern = rawString("cup"); !pattern.empty()) {
        codes.cursorAddress = [pattern](int row, int column) {
            return withoutPadding(tiparm(pattern.c_str(), row, column));
        };
    }
    codes.columnAddress = withOneParameter("hpa");
    codes.rowAddress = withOneParameter("vpa");
    codes.cursorRight = withOneParameter("cuf");
    codes.eraseCharacters = withOneParameter("ech");
    codes.foreground = withOneParameter("setaf");
    codes.background = withOneParameter("setab");
    codes.carriageReturn = capability("cr");
    codes.resetAttributes = capability("sgr0");
    codes.bold = capability("bold");
    codes.blink = capability("blink");
    codes.reverse = capability("rev");
    codes.clearToEndOfLine = capability("el");
    codes.alternateCharsetOn = capability("smacs");
    codes.alternateCharsetOff = capability("rmacs");
    codes.autoMarginsOff = capability("rmam");
    codes.autoMarginsOn = capability("smam");
    codes.backColourErase = hasFlag("bce");
    codes.autoMargins = hasFlag("am");
    codes.newlineGlitch = hasFlag("xenl");
    return codes;
}

// The sequences that switch the terminal's modes.
ModeCodes modeCodes() {
    ModeCodes modes;
    modes.enterAlternateScreen = capability("smcup");
    modes.leaveAlternateScreen = capability("rmcup");
    modes.keypadOn = capability("smkx");
    modes.keypadOff = capability("rmkx");
    modes.cursorVisible = capability("cnorm");
    modes.clearScreen = capability("clear");
    modes.resetAttributes = capability("sgr0");
    return modes;
}

// The keys an entry names, by capability: the plain keys, the shifted ones, and ncurses'
// extended names of modified cursor keys (kUP5 is Ctrl-Up: the suffix is the xterm modifier).
std::vector<KeyBinding> keyBindings() {
    struct Named {
        const char* name;
        NamedKey key;
        int modifier;
    };
    static const Named kPlain[] = {
        {"kcuu1", NamedKey::kUp, 1},         {"kcud1", NamedKey::kDown, 1},
        {"kcub1", NamedKey::kLeft, 1},       {"kcuf1", NamedKey::kRight, 1},
        {"khome", NamedKey::kHome, 1},       {"kend", NamedKey::kEnd, 1},
        {"kpp", NamedKey::kPageUp, 1},       {"knp", NamedKey::kPageDown, 1},
        {"kich1", NamedKey::kInsert, 1},     {"kdch1", NamedKey::kDelete, 1},
        {"ka1", NamedKey::kHome, 1},         {"ka3", NamedKey::kPageUp, 1},
        {"kb2", NamedKey::kKeypadCentre, 1}, {"kc1", NamedKey::kEnd, 1},
        {"kc3", NamedKey::kPageDown, 1},     {"kent", NamedKey::kEnter, 1},
        {"kcbt", NamedKey::kTab, 2},         {"kLFT", NamedKey::kLeft, 2},
        {"kRIT", NamedKey::kRight, 2},       {"kHOM", NamedKey::kHome, 2},
        {"kEND", NamedKey::kEnd, 2},         {"kIC", NamedKey::kInsert, 2},
        {"kDC", NamedKey::kDelete, 2},       {"kNXT", NamedKey::kPageDown, 2},
        {"kPRV", NamedKey::kPageUp, 2},
    };
    static const Named kExtended[] = {
        {"kUP", NamedKey::kUp, 0},        {"kDN", NamedKey::kDown, 0},
        {"kLFT", NamedKey::kLeft, 0},     {"kRIT", NamedKey::kRight, 0},
        {"kHOM", NamedKey::kHome, 0},     {"kEND", NamedKey::kEnd, 0},
        {"kIC", NamedKey::kInsert, 0},    {"kDC", NamedKey::kDelete, 0},
        {"kNXT", NamedKey::kPageDown, 0}, {"kPRV", NamedKey::kPageUp, 0},
    };
    std::vector<KeyBinding> bindings;
    auto add = [&bindings](const std::string& name, NamedKey key, int modifier) {
        std::string sequence = capability(name.c_str());
        if (!sequence.empty())
            bindings.push_back({std::move(sequence), pcKey(key, modifiersOf(modifier))});
    };
    for (const Named& named : kPlain) add(named.name, named.key, named.modifier);
    for (const Named& named : kExtended) {
        for (int modifier = 3; modifier <= 8; ++modifier) {
            add(named.name + std::to_string(modifier), named.key, modifier);
        }
    }
    // F1 to F12; entries disagree on what F13 and above are, so the built-in forms decide those.
    for (int number = 1; number <= 12; ++number) {
        add("kf" + std::to_string(number), *functionKey(number), 1);
    }
    return bindings;
}

// The ASCII shape a VT100 line-drawing letter gets where the entry has no alternate set for it.
char asciiShape(char letter) {
    switch (letter) {
        case 'q':
        case 'o':
        case 's': return '-';
        case 'x': return '|';
        case 'a':
        case '0':
        case 'h':
        case 'i': return '#';
        case '~': return 'o';
        case '`': return '+';
        case 'f': return '\'';
        case 'g': return '#';
        case ',':
        case 'y': return '<';
        case '+':
        case 'z': return '>';
        case '-': return '^';
        case '.': return 'v';
        case '{': return '*';
        case '|': return '!';
        case '}': return 'f';
        default: return '+';
    }
}

// How each line-drawing letter is drawn: the entry's alternate set (acsc), else an ASCII shape.
std::vector<LineDrawing> lineDrawing() {
    std::vector<LineDrawing> drawing(128);
    for (int letter = 0; letter < 128; ++letter) {
        drawing[static_cast<std::size_t>(letter)].character = asciiShape(static_cast<char>(letter));
    }
    const std::string pairs = capability("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(pairs[i]);
        if (letter >= 128 || pairs[i + 1] == '\0') continue;
        drawing[letter] = LineDrawing{pairs[i + 1], true};
    }
    return drawing;
}

// The colours the entry offers, as a colour mode.
ColourMode colourModeOf(const TerminalCodes& codes) {
    const bool hasColours = tigetnum("colors") > 0 && codes.foreground && codes.background;
    return chooseColourMode(hasColours, tigetnum("colors"), tigetnum("pairs"));
}

}  // namespace

std::string withoutPadding(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

TerminalEntry readTerminalEntry(int descriptor) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        throw TerminalUnavailable("TERM is not set, so the terminal's type is unknown");
    }
    int error = 0;
    if (setupterm(type, descriptor, &error) != OK) {
        if (error == -1) throw TerminalUnavailable("the terminfo database cannot be found");
        throw TerminalUnavailable("no terminfo entry for the terminal type '" + std::string(type) +
                                  "' (TERM)");
    }
    TerminalEntry entry;
    entry.codes = drawingCodes();
    if (!entry.codes.cursorAddress) {
        throw TerminalUnavailable("terminal '" + std::string(type) +
                                  "' cannot move the cursor (its terminfo entry has no cup)");
    }
    if (entry.codes.resetAttributes.empty()) {
        throw TerminalUnavailable("terminal '" + std::string(type) +
                                  "' cannot reset attributes (its terminfo entry has no sgr0)");
    }
    entry.modes = modeCodes();
    entry.keys = keyBindings();
    entry.colourMode = colourModeOf(entry.codes);
    entry.lineDrawing = lineDrawing();
    return entry;
}

}  // namespace plectra
