/*
 * Keeps the paper sizes as texts in list order; both sides are in inches even where the name gives
 * centimetres, so A4's 29.7 by 21 cm stands as 11.69 by 8.27.
 */
#include "wizard/papersizes.h"

namespace wizard {

std::span<const PaperSize> papersizes()
{
    // Static, because the returned span only points at these entries.
    static constexpr PaperSize table[] = {
        {"Letter Size(11 by 8.5 in)", "11.0", "8.5"}, {"Legal Size(14 by 8.5 in)", "14.0", "8.5"},
        {"Ansi B(17 by 11 in)", "17.0", "11.0"},      {"Ansi C(22 by 27 in)", "22.0", "27.0"},
        {"Ansi D(34 by 22 in)", "34.0", "22.0"},      {"Ansi E(44 by 34 in)", "44.0", "34.0"},
        {"A4(29.7 by 21 cm)", "11.69", "8.27"},       {"A3(42 by 29.7 cm)", "16.53", "11.69"},
        {"A2(59.4 by 43 cm)", "23.38", "16.93"},      {"A1(84.1 by 59.4 cm)", "33.11", "23.38"},
        {"A0(118 by 84.1 cm)", "46.46", "33.11"},     {"Executive Size(10.75 by 7.25 in)", "10.75", "7.25"},
    };
    return table;
}

} // namespace wizard
