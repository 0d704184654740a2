#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photo/byte_range.h"

namespace photo::internal {

// Bytes of the file, valid until the next read of the same Input.
using Bytes = std::span<const std::uint8_t>;

// A size as a header declares it, before it is checked: counts of pixels, wide enough for
// every field a format has.
struct Extent {
    std::uint64_t width;
    std::uint64_t height;
};

// The limits of reading one file, whatever it declares.
inline constexpr std::uint64_t kMaxBytesRead = 64 * 1024;   // in all
inline constexpr std::uint32_t kMaxReadLength = 16 * 1024;  // at once
inline constexpr int kMaxSteps = 2000;  // segments, boxes, chunks and directory entries looked at

// The file as the steps of a format see it: its size, and bytes at any place, fetched as a
// step asks for them. Each read counts against the limits above; going past one refuses the
// file as no photo that can be read.
class Input {
public:
    Input(std::uint64_t size, std::string shown_name);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    std::uint64_t Size() const { return size_; }

    // co_await in.Read(offset, length): the bytes from `offset`, `length` of them, or fewer
    // where the file ends before (none past its end). Where they have to be fetched, `ahead`
    // bytes from `offset` are fetched where that is more, so that the next reads close by (the
    // boxes of a container) find their bytes at hand.
    class Reading {
    public:
        bool await_ready() const noexcept { return input_.Holds(wanted_); }
        void await_suspend(std::coroutine_handle<> waiting) noexcept {
            input_.pending_ = Pending{fetched_, waiting};
        }
        Bytes await_resume() const { return input_.View(wanted_); }

    private:
        friend class Input;
        Reading(Input& input, ByteRange wanted, ByteRange fetched)
            : input_(input), wanted_(wanted), fetched_(fetched) {}

        Input& input_;
        ByteRange wanted_;
        ByteRange fetched_;
    };
    Reading Read(std::uint64_t offset, std::uint32_t length, std::uint32_t ahead = 0);

    // Counts one more segment, box, chunk or entry looked at.
    void CountStep();

    // Refuses the file: no photo that can be read, because of `why` (for diagnostics).
    [[noreturn]] void NotAPhoto(std::string_view why) const;
    // Refuses the size it declares.
    [[noreturn]] void InvalidSize(std::string_view why) const;

    // The file's name as the user is shown it.
    const std::string& ShownName() const { return shown_name_; }

    // For the reader: the read a step waits for, and giving it its bytes.
    struct Pending {
        ByteRange range;
        std::coroutine_handle<> waiting;
    };
    const std::optional<Pending>& Waiting() const { return pending_; }
    // The bytes of the waiting read, fewer where the file has become shorter; resumes the
    // step that waits.
    void Give(std::span<const std::uint8_t> bytes);
    std::uint64_t BytesRead() const { return bytes_read_; }

private:
    bool Holds(ByteRange range) const;
    Bytes View(ByteRange range) const;

    std::uint64_t size_;
    std::string shown_name_;
    std::optional<Pending> pending_;
    std::uint64_t window_offset_ = 0;
    std::vector<std::uint8_t> window_;  // the bytes of the last read
    std::uint64_t bytes_read_ = 0;
    int steps_ = 0;
};

// Whether `length` bytes from `at` end by `end`, without overflow.
inline bool RoomFor(std::uint64_t at, std::uint64_t end, std::uint64_t length) {
    return at <= end && end - at >= length;
}

// n / d rounded half up; d is not 0.
std::uint64_t RoundedQuotient(std::uint64_t n, std::uint64_t d);

}  // namespace photo::internal
