#pragma once
// The scripted desktop of an unattended run: its status texts go to a stream of their own, one a
// line, buffered and flushed at most ten times a second and before each message, so that a build
// of many tasks does not pay a write for each of them; its messages go to the echo as they come.
#include "platform/scripted/desktop.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace platform::scripted {

class StatusEchoDesktop : public ScriptedDesktop {
  public:
    // `statusStream` is the desktop's from now on (closed with it); nullptr: status texts go
    // nowhere. They are not recorded in statusTexts.
    explicit StatusEchoDesktop(FILE* statusStream);
    ~StatusEchoDesktop() override;
    StatusEchoDesktop(const StatusEchoDesktop&) = delete;
    StatusEchoDesktop& operator=(const StatusEchoDesktop&) = delete;

    MessageAnswer messageBox(const std::string& text, MessageButtons buttons = MessageButtons::OK,
                             const std::string& title = {}) override;
    void setStatusText(const std::string& text) override;
    // Writes out the status texts held, so that a line written elsewhere after them comes after them.
    void flushStatus();

  private:
    FILE* status_;
    std::string said_; // the status text said last
    std::string line_; // the line written of it
    std::chrono::steady_clock::time_point flushed_{};
};

} // namespace platform::scripted
