/*
 * Fills numbered placeholders in one pass from left to right and copies the rest through; inserted
 * arguments are not scanned again, so braces inside them stay as they are.
 */
#include "state/player_message.hpp"

#include <charconv>

namespace bakehouse::PlayerMessage {

std::string Format(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string result;
    result.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            result += c;  // "{{" and "}}" stand for one brace
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            std::size_t index = 0;
            if (close != std::string_view::npos) {
                const auto [end, error] = std::from_chars(format.data() + i + 1, format.data() + close, index);
                // The whole text between the braces must be a number with an argument: "{0}" is
                // filled, while "{}" and "{0x}" fall through and are copied character by
                // character.
                if (error == std::errc() && end == format.data() + close && index < arguments.size()) {
                    result += *(arguments.begin() + index);
                    i = close;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

}  // namespace bakehouse::PlayerMessage
