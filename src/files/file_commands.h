// The editor commands that read and write files or print.
#pragma once

#include "console/console.h"
#include "files/printer.h"
#include "files/text_file.h"
#include "tune/tune_state.h"

namespace plectra {

// S: writes the tune to a ".tun" file.
void saveTune(TuneState& tune, Console& console, TextFiles& files);
// Main menu "2" and L: reads a ".tun" file into the tune.
void loadTune(TuneState& tune, Console& console, TextFiles& files);
// V: writes the tab to a ".tab" file, optionally after the blocks already in it.
void exportTab(TuneState& tune, Console& console, TextFiles& files);
// Z: writes the "#PLAY " line to a ".txt" file, optionally after the lines already in it.
void exportCode(TuneState& tune, Console& console, TextFiles& files);
// P: prints the "#PLAY " line after a confirmation.
void printCode(TuneState& tune, Console& console, Printer& printer);
// H: shows the help file page by page.
void showHelp(Console& console, TextFiles& files);

}  // namespace plectra
