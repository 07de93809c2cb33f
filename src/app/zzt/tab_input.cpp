// The input of import: the whole file, or standard input, up to a size no tab comes near.
#include "app/zzt/tab_input.h"

#include "files/music_input.h"

namespace plectra::zzt {

TabBytes readTabBytes(const std::string& operand, CommandContext& context) {
    TabBytes result;
    char block[1 << 16];
    if (operand == "-") {
        while (result.bytes.size() <= kMaxTabBytes && context.in) {
            context.in.read(block, sizeof block);
            result.bytes.append(block, static_cast<std::size_t>(context.in.gcount()));
        }
        if (context.in.bad()) result.error = "it cannot be read";
    } else {
        OpenResult opened = context.fileSystem.openForReading(operand);
        if (opened.status != OpenStatus::ok || !opened.handle) {
            result.error = openFailureReason(context.fileSystem, operand, opened.status);
        } else {
            while (result.bytes.size() <= kMaxTabBytes) {
                const std::optional<std::size_t> count = opened.handle->read(block, sizeof block);
                if (!count) {
                    result.error = "it cannot be read (is it a directory?)";
                    break;
                }
                if (*count == 0) break;
                result.bytes.append(block, *count);
            }
        }
    }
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
