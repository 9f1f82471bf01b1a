#include "platform/scripted/statusecho.h"

#include "common/cancelkey.h"

namespace platform::scripted {

namespace {

constexpr auto flushEvery = std::chrono::milliseconds(100);

} // namespace

StatusEchoDesktop::StatusEchoDesktop(FILE* statusStream) : status_(statusStream) {}

StatusEchoDesktop::~StatusEchoDesktop()
{
    if (status_) std::fclose(status_);
}

MessageAnswer StatusEchoDesktop::messageBox(const std::string& text, MessageButtons buttons,
                                            const std::string& title)
{
    // What the status line said before the message comes first.
    flushStatus();
    return ScriptedDesktop::messageBox(text, buttons, title);
}

void StatusEchoDesktop::flushStatus()
{
    if (status_) std::fflush(status_);
}

void StatusEchoDesktop::setStatusText(const std::string& text)
{
    // Not kept as well: a large plan's fill of time-phased values says hundreds of thousands.
    // A bare "done" (an export's last word) says nothing the road's own message does not.
    if (!status_ || text == "done") return;
    // Nothing watches Esc on an unattended run: Ctrl-C is what ends it. A refresh says the same
    // text for each symbol of a line: the line written last is written again.
    if (text != said_ || line_.empty()) {
        said_ = text;
        line_ = common::withCancelKey(text, "Ctrl-C").c_str(); // up to a NUL, as the stream takes it
        line_ += '\n';
    }
    std::fwrite(line_.data(), 1, line_.size(), status_);
    const auto now = std::chrono::steady_clock::now();
    if (now - flushed_ >= flushEvery) {
        std::fflush(status_);
        flushed_ = now;
    }
}

} // namespace platform::scripted
