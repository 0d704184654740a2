/*
 * Checks, row by row from two tables, the error raised for a refused photo and the form in which a
 * file name is shown. The expectations don't stop at a mismatch, so later rows still run.
 */
#include "photo/refusal.h"

#include <gtest/gtest.h>

#include "calc/errors.h"

namespace photo {
namespace {

TEST(Refuse, ThrowsTheReadErrorWithTheMessageOfEachRefusal) {
    const struct {
        Refusal refusal;
        const char* message;
    } rows[] = {
        {Refusal::NotAPhoto, "'IMG_0001.CR2' ist kein lesbares Foto"},
        {Refusal::InvalidSize, "'IMG_0001.CR2' hat keine gültige Bildgröße"},
        {Refusal::Folder, "'IMG_0001.CR2' ist ein Ordner, kein Foto"},
        {Refusal::NotAFile, "'IMG_0001.CR2' ist keine Datei"},
        {Refusal::NotFound, "'IMG_0001.CR2' wurde nicht gefunden"},
        {Refusal::NotLocal, "'IMG_0001.CR2' ist keine lokale Datei"},
        {Refusal::Unreadable, "'IMG_0001.CR2' konnte nicht gelesen werden"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RefusalMessage(row.refusal, "IMG_0001.CR2"), row.message);
        try {
            Refuse(row.refusal, "IMG_0001.CR2", "why");
            // Reached only if Refuse returns; an exception of another type would pass the catch
            // below and end the test.
            ADD_FAILURE() << row.message << ": nothing thrown";
        } catch (const calc::EReadError& error) {
            EXPECT_EQ(error.message(), row.message);
            EXPECT_EQ(error.kind(), "EReadError");
            // The detail travels apart from the message, which stays as listed without "why".
            EXPECT_EQ(error.detail(), "why");
        }
    }
}

// A valid control character becomes one U+FFFD however many bytes it has (C2 85 gives one), but
// malformed input gives one per byte: ED A0 80 gives three.
TEST(ShownName, ShowsControlCharactersAndInvalidUtf8AsReplacementCharacters) {
    const struct {
        // A view can carry its length: the NUL row passes 8, where the literal alone would end
        // after "nul".
        std::string_view name;
        std::string_view shown;
    } rows[] = {
        {"Urlaub 2026.jpg", "Urlaub 2026.jpg"},
        {"Grüße €.jpg", "Grüße €.jpg"},
        {"😀.heic", "😀.heic"},
        {"a\nb\tc\x7F.jpg", "a\uFFFDb\uFFFDc\uFFFD.jpg"},
        {std::string_view("nul\0.jpg", 8), "nul\uFFFD.jpg"},
        {"\xC2\x85next line", "\uFFFDnext line"},                  // C1
        {"\xFF\xFE.jpg", "\uFFFD\uFFFD.jpg"},                      // no UTF-8 at all
        {"\xC3(.jpg", "\uFFFD(.jpg"},                              // cut-off sequence
        {"\xC0\xAF.jpg", "\uFFFD\uFFFD.jpg"},                      // overlong
        {"\xED\xA0\x80.jpg", "\uFFFD\uFFFD\uFFFD.jpg"},            // a surrogate
        {"\xF4\x90\x80\x80.jpg", "\uFFFD\uFFFD\uFFFD\uFFFD.jpg"},  // beyond U+10FFFF
        {"end\xE2\x82", "end\uFFFD\uFFFD"},                        // cut off at the end
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ShownName(row.name), row.shown) << row.name;
    }
}

}  // namespace
}  // namespace photo
