#pragma once
// How the command shows what the program says while it runs: its status texts as one line
// rewritten in place on a terminal, as the phases only elsewhere; its messages once, errors in
// one line (the detail only when asked for).
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace front {

enum class Talk {
    quiet,   // nothing but errors
    normal,  // progress and messages
    verbose, // every status text and every message as the program writes it
};

// One error message box of the program reduced to its cause ("Error #: 1101 Desc: The plan ...
// Source: ... Function: ..." -> "The plan ..."); a line that is no error comes back empty.
std::string causeOf(const std::string& message);

class Progress {
  public:
    // `terminal`: `out` is a terminal of `width` columns, on which one line is rewritten.
    Progress(std::FILE* out, Talk talk, bool terminal, int width);

    void status(const std::string& text);
    void message(const std::string& line);
    // A question of the program's that the road answers itself (the command line named what it
    // asks): its lines are not shown.
    void answered(const std::string& question);
    // The run is over: the progress line goes when the run did its work (the paths written say the
    // rest) and stays when it failed; the messages a quiet run held back are shown when it failed.
    // True when the program said anything besides its status texts and Qt's notices.
    bool finish(bool failed);

  private:
    void draw(const std::string& text);
    void clearLine();

    std::FILE* out_;
    Talk talk_;
    bool terminal_;
    int width_;
    std::set<std::string> phasesShown_;
    std::string shape_;                 // the phase of the status text at hand
    std::string drawnShape_;            // the phase of the text on the line
    std::vector<std::string> heldBack_; // a quiet run's messages, shown only when it fails
    std::string pending_;               // the latest status text not drawn yet
    bool lineOpen_ = false;             // the progress line is on the terminal
    bool spoke_ = false;
    std::string lastSaid_;
    std::string lastStatus_; // the status text said last, where only the phases are shown
    std::vector<std::string> answeredLines_;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

} // namespace front
