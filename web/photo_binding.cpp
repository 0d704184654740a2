// The web page's way into the photo size reader, as C functions of a WebAssembly module of its
// own (photo.wasm, which the page loads once a photo is handed to it). The page reads one file
// at a time: it begins it with the file's size and name, then asks which bytes are wanted,
// reads them from the file (a Blob) and gives them, until none are wanted; then it asks for
// the result. Calls answer as those of calc.wasm do (web/answer.h): 0 with lines, or 1 with the
// text of the error box.
//
// These names are known to the page in one place only: web/photos.js.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calc/print_size.h"
#include "handlers/photo.h"
#include "photo/photo_size.h"
#include "photo/refusal.h"
#include "web/answer.h"

namespace {

std::unique_ptr<photo::SizeReader> g_reader;
std::string g_shown_name;  // of the file that g_reader reads

std::string_view Text(const char* bytes, std::size_t length) {
    return {bytes, length};
}

std::string FormatText(const std::optional<calc::Format>& format) {
    if (!format) {
        return "";
    }
    return *format == calc::Format::ThreeToTwo ? "3:2" : "4:3";
}

}  // namespace

extern "C" {

// Begins to read a file of `size` bytes (a whole number, as JavaScript gives a Blob's size)
// named `name` in UTF-8, or, where `pasted` is not 0, pasted image data, which has no name.
EMSCRIPTEN_KEEPALIVE int tarvimo_photo_begin(double size, const char* name, std::size_t length,
                                             int pasted) {
    return web::Answer([&] {
        const std::string shown = pasted != 0 ? std::string(photo::kPastedImageName)
                                              : photo::ShownName(Text(name, length));
        g_reader = std::make_unique<photo::SizeReader>(static_cast<std::uint64_t>(size), shown);
        g_shown_name = shown;
        return std::string();
    });
}

// Where the bytes wanted next start, as a whole number; -1 where none are wanted.
EMSCRIPTEN_KEEPALIVE double tarvimo_photo_wanted_offset() {
    const auto wanted = g_reader ? g_reader->Wanted() : std::nullopt;
    return wanted ? static_cast<double>(wanted->offset) : -1;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t tarvimo_photo_wanted_length() {
    const auto wanted = g_reader ? g_reader->Wanted() : std::nullopt;
    return wanted ? wanted->length : 0;
}

// The bytes wanted: all of them, or fewer where the file has become shorter.
EMSCRIPTEN_KEEPALIVE void tarvimo_photo_give(const std::uint8_t* bytes, std::size_t length) {
    if (g_reader) {
        g_reader->Give({bytes, length});
    }
}

// Once no bytes are wanted: 0 with three lines, the pixel field's text, the format ("3:2",
// "4:3", or an empty line where it stays) and the notice of what was taken; or 1 with the
// error box's text.
EMSCRIPTEN_KEEPALIVE int tarvimo_photo_result() {
    return web::Answer([] {
        std::unique_ptr<photo::SizeReader> reader = std::move(g_reader);
        if (!reader) {
            photo::Refuse(photo::Refusal::NotAPhoto, "", "no file begun");
        }
        const handlers::TakenPhoto taken = handlers::TakePhoto(reader->Result(), g_shown_name);
        return taken.pixels + "\n" + FormatText(taken.format) + "\n" + taken.notice + "\n";
    });
}

// What the page finds itself: 1 with the error box's text for refusal number `refusal` (in
// the order of photo::Refusal) of the file named `name` in UTF-8, or of the address `name`.
EMSCRIPTEN_KEEPALIVE int tarvimo_photo_refuse(int refusal, const char* name, std::size_t length) {
    return web::Answer([&]() -> std::string {
        const int last = static_cast<int>(photo::Refusal::Unreadable);
        const auto why = refusal >= 0 && refusal <= last ? static_cast<photo::Refusal>(refusal)
                                                         : photo::Refusal::Unreadable;
        photo::Refuse(why, photo::ShownName(Text(name, length)));
    });
}

}  // extern "C"
