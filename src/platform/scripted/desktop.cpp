/*
 * Stands in for a user at a desktop: what the program shows is recorded in public lists, and the
 * answers come from queues and flags that the script fills beforehand. Message boxes and file
 * dialogs each take the front entry of their own queue and fall back to a default when it is
 * empty. With echo set, messages, status texts and shown documents are printed as well. The
 * clipboard members share one busy check and one content, either a text or a picture.
 */
#include "platform/scripted/desktop.h"

#include "common/errors.h"

#include <filesystem>
#include <system_error>

namespace platform::scripted {

std::string systemTemporaryFolder()
{
    // The overload with an error code gives an empty path on failure instead of throwing.
    // ScriptedDesktop calls this in its member initializers, so a throw would stop the desktop
    // from being constructed.
    std::error_code ignored;
    const auto folder = std::filesystem::temp_directory_path(ignored);
    return folder.empty() ? std::string("/tmp") : folder.string();
}

namespace {

MessageAnswer firstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK:
    case MessageButtons::OKCancel:
        return MessageAnswer::OK;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Retry;
    }
    return MessageAnswer::OK;
}

const char* nameOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::OK:
        return "OK";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    case MessageAnswer::Retry:
        return "Retry";
    }
    return "OK";
}

} // namespace

MessageAnswer ScriptedDesktop::messageBox(const std::string& text, MessageButtons buttons,
                                          const std::string& title)
{
    // Recorded before the limit is tested: with maximumMessages at 3, the fourth box is still
    // listed and echoed, uses up a queued answer, and then ends the run.
    messages.push_back({text, buttons, title});
    MessageAnswer answer = firstButton(buttons);
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The question "Save?\r\nPress YES" titled "Plan" and answered Yes is printed as "Plan: Save?
    // Yes (answered so, unattended)".
    if (echo) {
        const char* lead = title.empty() ? "" : ": ";
        // A question is told with its answer, not with the buttons nobody here presses ("Press YES
        // if ..."): its first line and what was answered.
        if (buttons == MessageButtons::OK)
            std::fprintf(echo, "%s%s%s\n", title.c_str(), lead, text.c_str());
        else
            std::fprintf(echo, "%s%s%s %s (answered so, unattended)\n", title.c_str(), lead,
                         text.substr(0, text.find_first_of("\r\n")).c_str(), nameOf(answer));
    }
    // An unattended run must not spin for ever on a box that keeps coming back.
    if (maximumMessages && static_cast<long>(messages.size()) > *maximumMessages)
        throw common::ProgramEnd{common::EndReason::failed};
    return answer;
}

void ScriptedDesktop::checkClipboard() const
{
    if (clipboardBusy)
        throw common::AppError(common::err::clipboardBusy, "Can't open Clipboard", "Clipboard");
}

void ScriptedDesktop::setClipboardText(const std::string& text)
{
    // Tested before either member changes, so a busy clipboard keeps its old content.
    checkClipboard();
    clipboardText_ = text;
    clipboardPicture_.reset();
}

std::string ScriptedDesktop::clipboardText()
{
    checkClipboard();
    return clipboardText_;
}

void ScriptedDesktop::setClipboardPicture(const Picture& picture)
{
    checkClipboard();
    clipboardPicture_ = picture;
    clipboardText_.clear();
}

std::optional<Picture> ScriptedDesktop::clipboardPicture()
{
    checkClipboard();
    return clipboardPicture_;
}

void ScriptedDesktop::showHelp(const std::string& helpFile, long contextId)
{
    helpRequests.emplace_back(helpFile, contextId);
}

void ScriptedDesktop::showDocument(const std::string& path, bool written, long slide)
{
    shownDocuments.push_back(path);
    if (!echo) return;
    // What the run did with it, for whoever reads the unattended run's output.
    if (written)
        std::fprintf(echo, "Written for the presentation program: %s\n", path.c_str());
    else
        std::fprintf(echo, "Opened in the presentation program at slide %ld, unchanged: %s\n", slide,
                     path.c_str());
}

std::optional<std::string> ScriptedDesktop::fileOpenDialog(const std::string&, const std::string&)
{
    // An empty queue counts as Cancel, just like a queued nullopt.
    if (fileDialogAnswers.empty()) return std::nullopt;
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
}

bool ScriptedDesktop::escapePressed()
{
    ++escapePolls;
    // With escapeAfterPolls at 3, poll 3 answers true, and only once because the setting is
    // cleared. An Esc from pressEsc is not used up by that poll and stays for the next one.
    if (escapeAfterPolls && escapePolls >= *escapeAfterPolls) {
        escapeAfterPolls.reset();
        return true;
    }
    bool pending = escapePending_;
    escapePending_ = false;
    return pending;
}

void ScriptedDesktop::setStatusText(const std::string& text)
{
    statusTexts.push_back(text);
    if (echo) std::fprintf(echo, "%s\n", text.c_str());
}

} // namespace platform::scripted
