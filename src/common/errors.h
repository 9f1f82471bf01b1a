#pragma once
// The one failure type of the program, and the way the program ends.
#include <stdexcept>
#include <string>

namespace common {

// An automation-style failure: what a failing member, conversion or server raises.
struct AppError : std::runtime_error {
    AppError(long number, std::string description, std::string source = {})
        : std::runtime_error(description), number(number), description(std::move(description)),
          source(std::move(source))
    {
    }
    long number;
    std::string description;
    std::string source;
};

// Error numbers the program's own rules look at.
namespace err {
inline constexpr long overflow = 6;
inline constexpr long subscriptOutOfRange = 9;
inline constexpr long typeMismatch = 13;
inline constexpr long fileNotFound = 53;
inline constexpr long fileAlreadyOpen = 55;
inline constexpr long objectRequired = 424;
inline constexpr long cannotCreateObject = 429;
inline constexpr long unknownMember = 438;
inline constexpr long clipboardBusy = 521;
inline constexpr long badFile = 1101;
} // namespace err

// Why a run ends; app/main turns it into the exit code a script can rely on.
enum class EndReason {
    done,      // the road did its work
    failed,    // the run ended on an error message without doing its work
    cancelled, // the person at its windows cancelled the road before it wrote anything
};

// Thrown to end the program; app/main and the tests catch it.
struct ProgramEnd {
    EndReason reason = EndReason::done;
};

// Runs one step of a procedure that goes on past every failure of its steps.
template <typename F> bool ignoringErrors(F&& step)
{
    try {
        step();
        return true;
    } catch (const AppError&) {
        return false;
    }
}

} // namespace common
