// readTextField and readNumberField over arbitrary file bytes. The first byte is the plan (bit i
// says whether read i, modulo 8, is a number field); the rest is the file. The file is read
// twice, once in whole blocks and once with reads that hand over a single byte at a time, and
// both readings must give the same fields. Every read that gives a field takes at least one
// byte, so a file ends with error 62 after at most as many fields as it has bytes.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.h"
#include "files/file_errors.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "testing/memory_file_system.h"

namespace {

using plectra::fuzz::check;

// One field as read: a text, or the bits of a number.
struct Field {
    bool number = false;
    std::string text;
    std::uint32_t bits = 0;
    friend bool operator==(const Field&, const Field&) = default;
};

struct Reading {
    std::vector<Field> fields;
    int errorNumber = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
};

// Reads the file field by field, text or number as the plan's bits choose, until a fatal error
// ends the reading (error 62 at the end of the file).
Reading readAll(std::string_view bytes, std::uint8_t plan, std::optional<std::size_t> chunk) {
    plectra::testing::MemoryFileSystem fileSystem;
    fileSystem.addFile("F", bytes);
    fileSystem.limitReadChunk(chunk);
    plectra::TextFiles files(fileSystem);
    Reading reading;
    try {
        files.openForReading(1, "F");
        for (std::size_t read = 0;; ++read) {
            check(read <= bytes.size(), "a field was read without taking a byte");
            Field field;
            field.number = ((plan >> (read % 8)) & 1) != 0;
            if (field.number) {
                const float value = files.readNumberField(1);
                check(std::isfinite(value), "a number field read as infinity or NaN");
                field.bits = std::bit_cast<std::uint32_t>(value);
            } else {
                field.text = files.readTextField(1);
                check(field.text.size() <= bytes.size(), "a text field longer than the file");
            }
            reading.fields.push_back(std::move(field));
        }
    } catch (const plectra::FatalError& failure) {
        reading.errorNumber = failure.errorNumber;
    }
    files.closeAll();
    check(fileSystem.openHandles() == 0, "a file stayed open after closeAll");
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes = plectra::fuzz::bytesOf(data + 1, size - 1);
    const Reading whole = readAll(bytes, data[0], std::nullopt);
    check(whole.errorNumber == plectra::errors::kInputPastEnd,
          "reading a file to its end stopped with an error other than 62");
    std::size_t stored = 0;
    for (const Field& field : whole.fields) stored += field.text.size();
    check(stored <= bytes.size(), "the text fields hold more bytes than the file");
    const Reading trickled = readAll(bytes, data[0], std::size_t{1});
    check(whole == trickled, "reading in one-byte pieces gave other fields than in blocks");
    return 0;
}
