#pragma once

#include <string>
#include <string_view>

// Why a photo handed over gives no size, and what the user is told of it.
namespace photo {

enum class Refusal {
    NotAPhoto,    // no format the reader knows, or a truncated or broken header
    InvalidSize,  // a side of 0 or above 2147483647, or more than 2^40 pixels
    Folder,
    NotAFile,  // a device, a FIFO, a socket
    NotFound,
    NotLocal,    // an address that is not a local file
    Unreadable,  // no permission, an I/O error, or no answer in time
};

// The message for `refusal`, quoting `shown_name` (see ShownName), without a closing period:
//   RefusalMessage(Refusal::NotAPhoto, "a.txt")  -> "'a.txt' ist kein lesbares Foto"
//   RefusalMessage(Refusal::Folder, "Urlaub")    -> "'Urlaub' ist ein Ordner, kein Foto"
std::string RefusalMessage(Refusal refusal, std::string_view shown_name);

// Throws calc::EReadError with the message for `refusal`, and `detail` (what was wrong, for
// diagnostics).
[[noreturn]] void Refuse(Refusal refusal, std::string_view shown_name, std::string detail = {});

// A name as the user is shown it: `name` read as UTF-8, with every control character (C0, DEL
// and C1) and every byte that is no part of valid UTF-8 shown as U+FFFD.
//   ShownName("Foto.jpg") -> "Foto.jpg"     ShownName("a\nb\xff.jpg") -> "a\uFFFDb\uFFFD.jpg"
std::string ShownName(std::string_view name);

// The name of pasted image data, which has no name of its own.
inline constexpr std::string_view kPastedImageName = "Eingefügtes Bild";

}  // namespace photo
