#include "front/progress.h"

#include "common/cancelkey.h"
#include "common/text.h"

#include <algorithm>
#include <regex>

namespace front {

namespace {

constexpr auto redrawEvery = std::chrono::milliseconds(80);
constexpr const char* programPrefix = "projectrelaywizard: ";
constexpr const char* commandPrefix = "drayline: ";
constexpr const char* qtPrefix = "projectrelaywizard: Qt: "; // a notice of the window system's
constexpr const char* waitingPrefix = "projectrelaywizard: waiting for the "; // a window waits

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A status text as the command shows it: the program's status line speaks to someone at its own
// window, where Esc stops a build; at the command Ctrl-C stops the run. The bare "done" of an
// export says nothing the written plan's path does not.
std::string inCommandVoice(const std::string& text)
{
    if (common::iequals(trimmed(text), "done")) return {};
    return common::withCancelKey(text, "Ctrl-C");
}

// Runs of blanks become one: the program pads its numbers ("Task:  5 of:  13").
std::string collapsed(const std::string& text)
{
    std::string out;
    for (const char c : trimmed(text)) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() == ' ') continue;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The shape of a status text: its numbers left out and its blanks run together, so that
// "Task:  5 of:  13" and "Task: 6 of: 13" are one phase. One pass: it runs for every status text.
// The command keeps the "C" locale: a digit is 0-9 and only A-Z have a lower case, so the bytes are
// told apart here without asking the locale at each (a refresh says a status text a symbol).
void phaseOf(const std::string& text, std::string& shape)
{
    shape.resize(text.size());
    size_t size = 0;
    char last = '\0'; // the shape's last byte; nothing yet
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (last == '#') continue;
            last = '#';
        } else if (c == ' ' || c == '\t') {
            if (size == 0 || last == ' ') continue;
            last = ' ';
        } else {
            last = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        shape[size++] = last;
    }
    while (size > 0 && shape[size - 1] == ' ')
        --size;
    shape.resize(size);
}

// "... 5 of: 13" gets its percent.
std::string withPercent(const std::string& text)
{
    static const std::regex count(R"((\d+)\s*of:?\s*(\d+))", std::regex::icase);
    std::smatch found;
    if (!std::regex_search(text, found, count)) return text;
    const double done = std::stod(found[1].str());
    const double all = std::stod(found[2].str());
    if (all <= 0 || done > all) return text;
    return text + "  " + std::to_string(static_cast<int>(100.0 * done / all)) + "%";
}

// Every line the command writes of what the program says starts as the command's own lines do.
std::string ownLine(const std::string& line)
{
    if (line.rfind(commandPrefix, 0) == 0) return line;
    if (line.rfind(programPrefix, 0) == 0)
        return commandPrefix + line.substr(std::string(programPrefix).size());
    return commandPrefix + line;
}

} // namespace

std::string causeOf(const std::string& message)
{
    const std::string line = trimmed(message);
    if (line.rfind("Error #:", 0) == 0) {
        const auto desc = line.find(" Desc: ");
        if (desc == std::string::npos) return line;
        std::string cause = line.substr(desc + 7);
        if (const auto source = cause.rfind(" Source: "); source != std::string::npos) cause.erase(source);
        return trimmed(cause);
    }
    if (line.rfind(programPrefix, 0) == 0) {
        std::string cause = line.substr(std::string(programPrefix).size());
        // "error 1101: <cause> (<source>)"
        static const std::regex numbered(R"(^error -?\d+: (.*) \(\S+\)$)");
        std::smatch found;
        if (std::regex_match(cause, found, numbered)) cause = found[1].str();
        return trimmed(cause);
    }
    return {};
}

Progress::Progress(std::FILE* out, Talk talk, bool terminal, int width)
    : out_(out), talk_(talk), terminal_(terminal), width_(width)
{
}

void Progress::clearLine()
{
    if (!lineOpen_) return;
    std::fputs("\r\033[K", out_);
    lineOpen_ = false;
}

void Progress::draw(const std::string& text)
{
    // At most the terminal's width less one (a full line would wrap), never a part of a character.
    const std::string shown =
        common::leftChars(withPercent(collapsed(text)), static_cast<size_t>(std::max(1, width_ - 1)));
    std::fprintf(out_, "\r%s\033[K", shown.c_str());
    std::fflush(out_);
    lineOpen_ = true;
    pending_.clear();
    lastDrawn_ = std::chrono::steady_clock::now();
}

void Progress::status(const std::string& said)
{
    // A text said again at once (a refresh says one a symbol, the line's number in it) shows nothing
    // new where only the phases are shown: its phase is shown already, or it has none.
    if (!terminal_ && talk_ != Talk::verbose) {
        if (said == lastStatus_) return;
        lastStatus_ = said;
    }
    const std::string text = inCommandVoice(said);
    if (text.empty()) return;
    switch (talk_) {
    case Talk::quiet:
        return;
    case Talk::verbose:
        if (const std::string shown = collapsed(text); !shown.empty())
            std::fprintf(out_, "%s\n", shown.c_str());
        return;
    case Talk::normal:
        break;
    }
    if (!terminal_) {
        phaseOf(text, shape_);
        if (!shape_.empty() && phasesShown_.insert(shape_).second)
            std::fprintf(out_, "%s\n", collapsed(text).c_str());
        return;
    }
    if (text.find_first_not_of(" \t") == std::string::npos) return;
    pending_ = text;
    // A new phase is shown at once, however fast the one before went; its counts are paced.
    phaseOf(text, shape_);
    if (shape_ != drawnShape_ || std::chrono::steady_clock::now() - lastDrawn_ >= redrawEvery) {
        drawnShape_ = shape_;
        draw(text);
    }
}

void Progress::answered(const std::string& question)
{
    size_t from = 0;
    while (from < question.size()) {
        const size_t end = std::min(question.find('\n', from), question.size());
        if (std::string line = trimmed(question.substr(from, end - from)); !line.empty())
            answeredLines_.push_back(std::move(line));
        from = end + 1;
    }
}

void Progress::message(const std::string& line)
{
    const std::string said = trimmed(line);
    if (said.empty()) return;
    // Qt's notices are the window system's, not the program's: shown only when asked for.
    if (said.rfind(qtPrefix, 0) == 0) {
        if (talk_ == Talk::verbose) {
            clearLine();
            std::fprintf(out_, "%s\n", ownLine(said).c_str());
        }
        return;
    }
    // A window waits for the user: said at once, even on a quiet run (else the command seems to
    // hang), and not a message of the run's.
    if (said.rfind(waitingPrefix, 0) == 0) {
        clearLine();
        std::fprintf(out_, "%s\n", ownLine(said).c_str());
        std::fflush(out_);
        return;
    }
    // A line of a question the road answered ("Drayline Studio: Create a new ...?" as the message
    // box's title leads it).
    // An unattended run tells a question as its first line and the answer it took.
    static const std::string answeredSo = " (answered so, unattended)";
    for (const auto& asked : answeredLines_) {
        if (said.ends_with(asked) && (said.size() == asked.size() || said.ends_with(": " + asked))) return;
        if (said.ends_with(answeredSo) &&
            (said.rfind(asked + " ", 0) == 0 || said.find(": " + asked + " ") != std::string::npos))
            return;
    }
    spoke_ = true;
    if (talk_ == Talk::verbose) {
        std::fprintf(out_, "%s\n", ownLine(collapsed(line)).c_str());
        return;
    }
    const std::string cause = causeOf(line);
    const std::string text = cause.empty() ? ownLine(trimmed(line)) : commandPrefix + cause;
    // The program's last word often repeats the message box before it.
    if (text == lastSaid_) return;
    lastSaid_ = text;
    if (talk_ == Talk::quiet) {
        heldBack_.push_back(text);
        return;
    }
    clearLine();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

bool Progress::finish(bool failed)
{
    if (!failed) {
        clearLine();
    } else {
        if (terminal_ && !pending_.empty()) draw(pending_);
        if (lineOpen_) {
            std::fputs("\n", out_);
            lineOpen_ = false;
        }
    }
    if (failed)
        for (const auto& text : heldBack_)
            std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    return spoke_;
}

} // namespace front
