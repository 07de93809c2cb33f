// The one tune being edited, and the values that the editor's commands share during a run.
// Numbers are single precision and hold whole numbers; texts are code page 437 byte strings.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tune/tune_content.h"

namespace plectra {

inline constexpr int kMaxColumnIndex = 50;   // New clears columns 1 to 50
inline constexpr int kTabColumns = 30;       // a tune holds at most 30 columns
inline constexpr int kTabLines = 6;          // lines 1 to 6, shown as A to F
inline constexpr char kLineCell[] = "\xC4";  // the tab's string character "─"

// Converts a single-precision index to an array index; an index outside 0..upperBound raises
// error 9 instead of touching memory outside the array.
int checkedIndex(float index, int upperBound);

// A fixed-size array with bounds 0..UpperBound whose every access is checked.
template <typename T, int UpperBound>
class BoundedArray {
  public:
    // The item at the index, or error 9 outside 0..UpperBound.
    T& operator[](float index) { return items_[checkedIndex(index, UpperBound)]; }
    const T& operator[](float index) const { return items_[checkedIndex(index, UpperBound)]; }
    // Sets every item, and gives the highest index.
    void fill(const T& value) { items_.fill(value); }
    static constexpr int upperBound() { return UpperBound; }

  private:
    std::array<T, UpperBound + 1> items_{};
};

// A column x line grid with bounds 0..50 and 0..6.
template <typename T>
class TabGrid {
  public:
    // The cell of a column and a line, or error 9 outside the grid.
    T& operator()(float column, float line) {
        return cells_[checkedIndex(column, kMaxColumnIndex)][checkedIndex(line, kTabLines)];
    }
    const T& operator()(float column, float line) const {
        return cells_[checkedIndex(column, kMaxColumnIndex)][checkedIndex(line, kTabLines)];
    }

  private:
    std::array<std::array<T, kTabLines + 1>, kMaxColumnIndex + 1> cells_{};
};

// Everything the editor keeps of the tune between commands.
struct TuneState {
    float nextColumn = 0;
    float currentLine = 0;
    std::string codeText;
    float noteOctave = 0;
    float runningOctave = 0;
    TabGrid<float> fretGrid;
    TabGrid<std::string> cellGrid;
    BoundedArray<std::string, kMaxColumnIndex> codeSnapshots;
    // The fields of an old export file while it is rewritten, from index 1; it grows to hold
    // every field of the old file, so an append never loses a line.
    std::vector<std::string> appendBuffer;
    float appendCount = 0;
    std::string appendAnswer;
    std::string lastTabName;
    std::string lastCodeName;
    // The contents of the tune files written (S) or read (L) in this run, and, while a load
    // runs, the tune as it stood when the load began: what an end the user did not choose
    // compares the tune with to tell whether it must be rescued.
    std::vector<TuneContent> filedContents;
    std::optional<TuneContent> beforeLoad;
};

}  // namespace plectra
