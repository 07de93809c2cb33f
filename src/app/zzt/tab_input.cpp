// The input of import: the whole file, or standard input, up to a size no tab comes near.
#include "app/zzt/tab_input.h"

#include <utility>

#include "files/bounded_read.h"

namespace plectra::zzt {

TabBytes readTabBytes(const std::string& operand, CommandContext& context) {
    BoundedBytes read = operand == "-" ? readStreamBounded(context.in, kMaxTabBytes)
                                       : readFileBounded(context.fileSystem, operand, kMaxTabBytes);
    TabBytes result{std::move(read.bytes), std::move(read.error)};
    if (result.error.empty() && result.bytes.size() > kMaxTabBytes) {
        result.error = "it is larger than 16 MiB, far more than any tab";
    }
    return result;
}

std::optional<std::size_t> firstBinaryByte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != '\f' &&
            byte != 0x1A) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace plectra::zzt
