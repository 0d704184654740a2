/*
 * Converts the window's texts to integers and hands them to the calculations, catching nothing
 * itself.
 */
#include "handlers/main_window.h"

#include "calc/number_text.h"
#include "calc/resolution_divisors.h"

namespace handlers {

std::vector<std::string> ListResolutions(ResolutionChoice choice, std::string_view free_value) {
    const std::int32_t resolution = choice ? *choice : calc::StrToInt(free_value);
    return calc::ResolutionDivisors(resolution);
}

PrintCaptions MeasurePrint(std::string_view dpi, std::string_view pixels, calc::Format format) {
    // Two separate statements keep the conversions in order; as arguments of one call they could
    // run either way round.
    const std::int32_t resolution = calc::StrToInt(dpi);
    const std::int32_t pixel_count = calc::StrToInt(pixels);
    const calc::PrintDimensions size = calc::PrintSize(resolution, pixel_count, format);
    // Both results exist: only now are the captions written, together.
    return {calc::FloatToStr(size.width), calc::FloatToStr(size.height)};
}

}  // namespace handlers
