/*
 * Steps see the file through one window of bytes in memory. A step awaiting Read goes on at once
 * when the window holds its range; otherwise the range and the coroutine handle are parked in
 * pending_ until Give replaces the window and resumes the step. Passing a byte or step limit ends
 * in Refuse.
 */
#include "photo/input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "photo/refusal.h"
#include "photo/step.h"

namespace photo::internal {

Input::Input(std::uint64_t size, std::string shown_name)
    : size_(size), shown_name_(std::move(shown_name)) {}

Input::Reading Input::Read(std::uint64_t offset, std::uint32_t length, std::uint32_t ahead) {
    // Nothing past the end of the file is asked for, and nothing beyond the budget.
    const std::uint64_t in_file = offset < size_ ? size_ - offset : 0;
    const std::uint64_t left = kMaxBytesRead - std::min(kMaxBytesRead, bytes_read_);
    const ByteRange wanted{offset,
                           static_cast<std::uint32_t>(std::min<std::uint64_t>(length, in_file))};
    // Checked after clipping to the file, so a request for 20000 bytes passes where only 100
    // remain.
    if (wanted.length > kMaxReadLength) {
        NotAPhoto("a header longer than " + std::to_string(kMaxReadLength) + " bytes");
    }
    // Bytes at hand cost no budget, so this comes before the check of what is left.
    if (Holds(wanted)) {
        return Reading(*this, wanted, wanted);
    }
    if (wanted.length > left) {
        NotAPhoto("more than " + std::to_string(kMaxBytesRead) + " bytes of headers");
    }
    // The checks above keep this from falling below wanted.length. With length 32, ahead 4096 and
    // 1000 bytes to the end, 1000 are fetched if the budget allows.
    const std::uint64_t fetched = std::min(
        {std::uint64_t{std::max(length, ahead)}, in_file, std::uint64_t{kMaxReadLength}, left});
    return Reading(*this, wanted, {offset, static_cast<std::uint32_t>(fetched)});
}

void Input::CountStep() {
    if (++steps_ > kMaxSteps) {
        NotAPhoto("more than " + std::to_string(kMaxSteps) + " segments, boxes or entries");
    }
}

void Input::NotAPhoto(std::string_view why) const {
    Refuse(Refusal::NotAPhoto, shown_name_, std::string(why));
}

void Input::InvalidSize(std::string_view why) const {
    Refuse(Refusal::InvalidSize, shown_name_, std::string(why));
}

void Input::Give(std::span<const std::uint8_t> bytes) {
    const Pending pending = *pending_;
    // Cleared before the step resumes, since the step may park its next read here before Run
    // returns.
    pending_.reset();
    const std::size_t taken = std::min<std::size_t>(bytes.size(), pending.range.length);
    window_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    window_offset_ = pending.range.offset;
    bytes_read_ += taken;
    if (taken < pending.range.length) {
        // The file has become shorter than it was: it ends here now.
        size_ = pending.range.offset + taken;
    }
    Scheduler::Run(pending.waiting);
}

bool Input::Holds(ByteRange range) const {
    return range.length == 0 || (range.offset >= window_offset_ &&
                                 range.offset - window_offset_ + range.length <= window_.size());
}

Bytes Input::View(ByteRange range) const {
    if (range.length == 0) {
        return {};
    }
    const std::uint64_t start = range.offset - window_offset_;
    const std::uint64_t length = std::min<std::uint64_t>(range.length, window_.size() - start);
    return Bytes(window_).subspan(static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(length));
}

std::uint64_t RoundedQuotient(std::uint64_t n, std::uint64_t d) {
    // Comparing with d - remainder avoids doubling the remainder, which could overflow: 7 / 2 has
    // 1 >= 1 and gives 4, 7 / 3 has 1 < 2 and gives 2.
    const std::uint64_t remainder = n % d;
    return n / d + (remainder >= d - remainder ? 1 : 0);
}

}  // namespace photo::internal
