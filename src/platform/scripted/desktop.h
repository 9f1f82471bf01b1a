#pragma once
// The scripted desktop: for tests and unattended runs. Message boxes are recorded and answered
// from a queue (OK, or the first button, when the queue is empty).
#include "platform/desktop.h"

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform::scripted {

struct ShownMessage {
    std::string text;
    MessageButtons buttons;
    std::string title;
};

// The system's temporary folder (TMPDIR when set), "/tmp" when there is none: where a scripted
// run's documents and temporary files go unless the script says otherwise.
std::string systemTemporaryFolder();

class ScriptedDesktop : public Desktop {
  public:
    MessageAnswer messageBox(const std::string& text, MessageButtons buttons = MessageButtons::OK,
                             const std::string& title = {}) override;
    void setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    void setClipboardPicture(const Picture& picture) override;
    std::optional<Picture> clipboardPicture() override;
    void showHelp(const std::string& helpFile, long contextId) override;
    std::optional<std::string> fileOpenDialog(const std::string& title, const std::string& filter) override;
    int twipsPerPixelX() const override { return 15; }
    int twipsPerPixelY() const override { return 15; }
    bool escapePressed() override;
    void setStatusText(const std::string& text) override;
    std::string documentsFolder() const override { return documents; }
    std::string tempFolder() const override { return temp; }
    void showDocument(const std::string& path, bool written, long slide) override;

    // What a script sets up.
    std::deque<MessageAnswer> answers;   // answers for the next message boxes
    std::optional<long> maximumMessages; // past this many boxes the run ends (ProgramEnd)
    std::deque<std::optional<std::string>> fileDialogAnswers; // nullopt = Cancel
    bool clipboardBusy = false;           // every clipboard member fails with 521 while set
    std::optional<long> escapeAfterPolls; // Esc is pressed at this poll (1 = the first)
    std::string documents = systemTemporaryFolder();
    std::string temp = systemTemporaryFolder();
    FILE* echo = nullptr; // when set, messages and status texts are written here

    // What the script can look at afterwards.
    std::vector<ShownMessage> messages;
    std::vector<std::string> statusTexts;
    std::vector<std::pair<std::string, long>> helpRequests;
    std::vector<std::string> shownDocuments; // files handed to the desktop's programs
    long escapePolls = 0;

    void pressEsc() { escapePending_ = true; }

  private:
    void checkClipboard() const;
    std::string clipboardText_;
    std::optional<Picture> clipboardPicture_;
    bool escapePending_ = false;
};

} // namespace platform::scripted
