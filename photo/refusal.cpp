/*
 * Words the refusal of a photo, throws it as calc::EReadError, and makes file names fit to be
 * shown. ShownName walks a name one UTF-8 sequence at a time, replacing what ValidSequenceLength
 * rejects or IsControl reports. RefusalMessage quotes its name unchanged, so a raw name has to go
 * through ShownName first.
 */
#include "photo/refusal.h"

#include <cstdint>
#include <utility>

#include "calc/errors.h"

namespace photo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of `text`, 0 where there is none.
std::size_t ValidSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    // `text` must not be empty; the loop in ShownName sees to that.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        // C0 and C1 are left out of the lead bytes, as they could only begin overlong two-byte
        // forms; hence the overlong test below covers just lengths 3 and 4.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, which is
        // U+20AC.
        code = (code << 6) | (byte(at) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not valid UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool IsControl(std::string_view sequence) {
    const auto first = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) {
        return first < 0x20 || first == 0x7F;
    }
    // U+0080 to U+009F: C2 80 to C2 9F.
    return sequence.size() == 2 && first == 0xC2 && static_cast<std::uint8_t>(sequence[1]) < 0xA0;
}

}  // namespace

std::string RefusalMessage(Refusal refusal, std::string_view shown_name) {
    std::string message = "'";
    message += shown_name;
    switch (refusal) {
        case Refusal::NotAPhoto:
            return message + "' ist kein lesbares Foto";
        case Refusal::InvalidSize:
            return message + "' hat keine gültige Bildgröße";
        case Refusal::Folder:
            return message + "' ist ein Ordner, kein Foto";
        case Refusal::NotAFile:
            return message + "' ist keine Datei";
        case Refusal::NotFound:
            return message + "' wurde nicht gefunden";
        case Refusal::NotLocal:
            return message + "' ist keine lokale Datei";
        case Refusal::Unreadable:
            // Shares the closing message with any value that is not an enumerator.
            break;
    }
    return message + "' konnte nicht gelesen werden";
}

void Refuse(Refusal refusal, std::string_view shown_name, std::string detail) {
    throw calc::EReadError(RefusalMessage(refusal, shown_name), std::move(detail));
}

std::string ShownName(std::string_view name) {
    std::string shown;
    // Only a first estimate: U+FFFD takes 3 bytes, so replacing single bytes makes the result
    // longer than the name.
    shown.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = ValidSequenceLength(name);
        if (length == 0) {
            shown += kReplacement;
            // Dropping one byte, not the length its lead promised, keeps readable text that
            // follows: E2 82 41 becomes two U+FFFD and "A".
            name.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = name.substr(0, length);
        // A control character of two bytes, such as C2 85, becomes a single U+FFFD.
        shown += IsControl(sequence) ? kReplacement : sequence;
        name.remove_prefix(length);
    }
    return shown;
}

}  // namespace photo
