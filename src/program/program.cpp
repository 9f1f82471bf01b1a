// Program is made here, below every subsystem, with its upward calls unfilled: the top of the line
// fills them in (startup::fillupward), since only the top links the libraries they reach. An
// unfilled call that is made stops the program with its name, so that a test that did not ask for
// the upward calls says which one it needed.
#include "program/program.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

template <std::size_t N> struct EntryName {
    constexpr EntryName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

[[noreturn]] void unfilled(const char* entry)
{
    std::fprintf(stderr,
                 "Program::up.%s was called but never filled in: the top of the program "
                 "(startup::fillupward) or the test must fill it\n",
                 entry);
    std::fflush(stderr);
    std::abort();
}

template <typename Call, EntryName name> struct Unfilled;
template <typename Result, typename... Args, EntryName name> struct Unfilled<Result (*)(Args...), name> {
    static Result call(Args...) { unfilled(name.text); }
};

} // namespace

#define PRW_UNFILLED(entry) up.entry = Unfilled<decltype(up.entry), #entry>::call

// Every entry of the table starts unfilled: a new entry joins the list below, as it joins the top's.
constexpr std::size_t upwardEntries = 7;
static_assert(sizeof(Upward) == upwardEntries * sizeof(void (*)()), "list the new entry of Upward below");

Program::Program(platform::Services& os) : os(os)
{
    PRW_UNFILLED(logrefresherror);
    PRW_UNFILLED(PutOutValueSets);
    PRW_UNFILLED(putouttasksindicatorType2);
    PRW_UNFILLED(putouttasksindicatorType3);
    PRW_UNFILLED(KillTempFiles);
    PRW_UNFILLED(refreshbybuildingagain);
    PRW_UNFILLED(makedraylinechart);
}
