// projectrelaywizard: reads its invocation values from the settings file and runs the start-up.
#include "common/errors.h"
#include "common/installation.h"
#include "common/text.h"
#include "existingchart/exportscreen.h"
#include "existingchart/refreshscreen.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/statusecho.h"
#include "platform/services.h"
#include "platform/settingsfile/settingsfile.h"
#include "platform/slides/factory.h"
#include "program/program.h"
#include "startup/startup.h"
#include "wizard/optionalsymbols.h"
#include "wizard/showing.h"
#ifdef PRW_HAVE_QT
#include "platform/qt/qtdesktop.h"
#endif

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Past this many message boxes an unattended run stops, so that a retry loop cannot spin for ever.
constexpr long unattendedMessageLimit = 50;

constexpr const char* wizardWithoutWindows =
    "The chart wizard needs windows, and this run has none to show (DRAYLINE_DESKTOP=scripted, no display, "
    "or QT_QPA_PLATFORM=offscreen or minimal, which show them on no screen). "
    "Build a chart without the wizard (drayline new PLAN.xml) instead.";

// Exit codes a script can rely on: only a road that did its work exits 0.
constexpr int exitDone = 0;
constexpr int exitUnexpected = 1;
constexpr int exitFailed = 4;

int fail(const std::string& text)
{
    std::fprintf(stderr, "projectrelaywizard: %s\n", text.c_str());
    return exitUnexpected;
}

std::string errorText(const common::AppError& error)
{
    std::string text = "error " + std::to_string(error.number) + ": " + error.description;
    if (!error.source.empty()) text += " (" + error.source + ")";
    return text;
}

int exitCodeOf(common::EndReason reason)
{
    switch (reason) {
    case common::EndReason::done:
        return exitDone;
    case common::EndReason::failed:
    case common::EndReason::cancelled:
        break;
    }
    return exitFailed;
}

// What a Cancel at the road's window left, in the words of its road.
std::string cancelledText(const platform::SettingsStore& settings)
{
    const std::string mode =
        common::lcase(settings.read("drayline", "zozuve", "ProjectInterfaceType").value_or(""));
    if (mode == "refresh" || mode.starts_with("psrefresh"))
        return "the refresh was cancelled: the chart is as it was";
    if (mode == "export") return "the export was cancelled: no plan was written";
    return "the chart wizard was cancelled: no chart was written";
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// TEMP when set, else TMPDIR, else the system's temporary folder.
std::string temporaryFolder()
{
    for (const char* name : {"TEMP", "TMPDIR"})
        if (isSet(name)) return std::getenv(name);
    return platform::scripted::systemTemporaryFolder();
}

// The status texts of an unattended run: on the descriptor its starter gave (DRAYLINE_STATUS_FD),
// else on standard error; buffered either way (the desktop flushes them now and then). Not handed
// on to programs the run starts.
FILE* statusStream()
{
    int fd = -1;
    if (const char* given = std::getenv("DRAYLINE_STATUS_FD"); given && *given) {
        char* end = nullptr;
        const long number = std::strtol(given, &end, 10);
        if (*end == '\0' && number > STDERR_FILENO && number < 1024 &&
            ::fcntl(static_cast<int>(number), F_GETFD) != -1)
            fd = static_cast<int>(number);
    }
    if (fd < 0) fd = ::dup(STDERR_FILENO);
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (stream) std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
    return stream;
}

// The system folder where `cmake --install` put it beside the program, else the build's.
std::string systemFolder()
{
    const std::string installed = common::installedFolder(PRW_INSTALLED_PROGRAM, PRW_INSTALLED_SYSTEM_FOLDER);
    return installed.empty() ? std::string(PRW_SYSTEM_FOLDER) : installed;
}

// The platform Qt takes: the first of QT_QPA_PLATFORM's choices, without its options
// ("offscreen:fontengine=freetype;xcb" -> "offscreen"); empty when none is named.
std::string qtPlatform()
{
    const char* named = std::getenv("QT_QPA_PLATFORM");
    if (!named) return {};
    std::string first(named);
    first = first.substr(0, first.find(';'));
    return common::lcase(common::trim(first.substr(0, first.find(':'))));
}

// Qt's platforms that draw their windows on no screen anyone sees (the usual way to run Qt
// programs headless): a window there waits for ever.
bool platformShowsNothing()
{
    const std::string platform = qtPlatform();
    return platform == "offscreen" || platform == "minimal";
}

// Where windows can be opened: a display, or a platform of Qt's own named.
bool windowsCanOpen()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

bool windowsAskedFor()
{
    const char* choice = std::getenv("DRAYLINE_DESKTOP");
    return choice && std::string(choice) == "qt";
}

// The scripted desktop when asked for, or when no one would see the windows: no display, or a
// platform that shows them nowhere. Windows asked for (DRAYLINE_DESKTOP=qt) open where Qt puts them.
bool unattended()
{
    const char* choice = std::getenv("DRAYLINE_DESKTOP");
    if (choice && std::string(choice) == "scripted") return true;
    if (windowsAskedFor()) return false;
    return !windowsCanOpen() || platformShowsNothing();
}

// One line on standard error when the run waits on a window: whoever started it from a terminal
// may not be looking at the display, or there may be nothing to look at.
void sayWhereTheWindowWaits(const std::string& title)
{
    if (platformShowsNothing())
        std::fprintf(stderr,
                     "projectrelaywizard: waiting for the %s window, which QT_QPA_PLATFORM=%s shows on no "
                     "screen (Ctrl-C ends the run)\n",
                     title.c_str(), qtPlatform().c_str());
    else
        std::fprintf(stderr, "projectrelaywizard: waiting for the %s window on the display\n", title.c_str());
    std::fflush(stderr);
}

std::unique_ptr<platform::Desktop> makeDesktop()
{
#ifdef PRW_HAVE_QT
    if (!unattended()) {
        platform::qt::routeQtNotices("projectrelaywizard", exitFailed);
        auto desktop = std::make_unique<platform::qt::QtDesktop>();
        desktop->onWaiting = sayWhereTheWindowWaits;
        return desktop;
    }
#endif
    // Message boxes are answered OK and written to standard error.
    auto desktop = std::make_unique<platform::scripted::StatusEchoDesktop>(statusStream());
    desktop->echo = stderr;
    desktop->temp = temporaryFolder();
    desktop->maximumMessages = unattendedMessageLimit;
    // The documents folder of an unattended run (the refresh report goes there).
    if (isSet("DRAYLINE_DOCUMENTS")) desktop->documents = std::getenv("DRAYLINE_DOCUMENTS");
    return desktop;
}

// The road that opens the wizard on the plan ("build", the mode of a store that names none).
bool wizardRoad(const platform::SettingsStore& settings)
{
    const auto mode = settings.read("drayline", "zozuve", "ProjectInterfaceType");
    return !mode || common::lcase(*mode) == "build";
}

// A new presentation goes where DRAYLINE_PRESENTATION says, else beside the chart it was made
// from, under the chart's name, never over a file already there.
platform::slides::NewPresentationPlace placeOfNewPresentation(const std::string& chartPath)
{
    if (isSet("DRAYLINE_PRESENTATION")) return {std::getenv("DRAYLINE_PRESENTATION"), true};
    if (chartPath.empty()) return {"presentation.pptx", false};
    return {std::filesystem::path(chartPath).replace_extension(".pptx").string(), false};
}

// A wizard page, the refresh dialog or the export dialog keeps the run going.
bool anyFormShown(Program& p)
{
    return wizard::anyPageShown(p) || existingchart::refreshscreenshown(p) ||
           existingchart::exportscreenshown(p);
}

// After the start-up the run lives on only through an open page.
void runThePages(Program& p, platform::Desktop& desktop)
{
    if (!anyFormShown(p)) return;
#ifdef PRW_HAVE_QT
    if (auto* qt = dynamic_cast<platform::qt::QtDesktop*>(&desktop)) {
        qt->runEventLoop();
        return;
    }
#endif
    // Nobody presses a button on an unattended run: the refresh runs with the stored settings, the
    // export with its dialog as it opens.
    if (existingchart::refreshscreenshown(p)) {
        existingchart::acceptrefreshscreen(p);
        return;
    }
    if (existingchart::exportscreenshown(p)) {
        existingchart::acceptexportscreen(p);
        return;
    }
    desktop.messageBox(wizardWithoutWindows, platform::MessageButtons::OK);
    throw common::ProgramEnd{common::EndReason::failed};
}

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// No window shows the built chart; a person at the windows is told where it was kept.
void tellWhereTheChartIs(platform::Desktop& desktop, const std::vector<std::string>& kept)
{
#ifdef PRW_HAVE_QT
    auto* qt = dynamic_cast<platform::qt::QtDesktop*>(&desktop);
    if (kept.empty() || !qt) return;
    // The build is over: its progress and Cancel do not stand behind the word that it is done.
    qt->endStatus();
    std::string text;
    for (const auto& chart : kept) {
        std::string pages = std::filesystem::absolute(chart).replace_extension(".pdf").string();
        text += "The chart was kept as " + std::filesystem::absolute(chart).string() + ", its pages as " +
                pages + ".\n";
    }
    desktop.messageBox(text, platform::MessageButtons::OK, "Drayline Project Interface");
#else
    (void)desktop;
    (void)kept;
#endif
}

int run()
{
    std::unique_ptr<platform::settingsfile::SettingsFile> settings;
    try {
        settings = std::make_unique<platform::settingsfile::SettingsFile>(
            platform::settingsfile::SettingsFile::defaultPath(),
            platform::settingsfile::SettingsFile::defaultRunSettings());
    } catch (const common::AppError& error) {
        return fail(error.description);
    }

    // Qt would complain of its platform and abort: the run ends before, in one line.
    if (windowsAskedFor() && !windowsCanOpen()) {
        fail("DRAYLINE_DESKTOP=qt asks for windows, and this run has no display (DISPLAY, WAYLAND_DISPLAY "
             "or QT_QPA_PLATFORM)");
        return exitFailed;
    }
    auto desktop = makeDesktop();
    // The wizard's windows cannot open without a form host: said before the plan is read.
    if (!desktop->formHost() && wizardRoad(*settings)) {
        desktop->messageBox(wizardWithoutWindows, platform::MessageButtons::OK);
        return exitFailed;
    }
    platform::drayline::EngineFactory drayline(*desktop, systemFolder());
    // A road says its chart is done only once it is written, and a chart that cannot be written
    // is the road's failure.
    drayline.writeKeptChartsAtOnce();
    platform::planfile::PlanFileFactory plans(desktop.get());
    std::string chartPath; // the chart of the run, known once the run is over
    platform::slides::PresentationFactory presentations(*desktop, *settings,
                                                        [&] { return placeOfNewPresentation(chartPath); });

    platform::Services os;
    os.settings = settings.get();
    os.desktop = desktop.get();
    os.drayline = &drayline;
    os.msproject = &plans;
    os.powerpoint = &presentations;

    // Every road that does its work ends the program on purpose; a run that falls out of the
    // start-up or the event loop (an unknown mode, a plan that did not open at Finish, the wizard
    // closed) did not.
    common::EndReason reason = common::EndReason::failed;
    {
        Program p(os);
        startup::fillupward(p);
        // The symbol bitmaps go however the run ends, an error message's end included.
        struct BitmapsGone {
            Program& p;
            ~BitmapsGone()
            {
                if (p.startup.tempfilesmade) wizard::KillTempFiles(p);
            }
        } bitmaps{p};
        try {
            startup::main(p);
            runThePages(p, *desktop);
        } catch (const common::ProgramEnd& end) {
            reason = end.reason;
        }
    }
    // What follows may end in a line on standard error: the status texts said so far come first.
    const auto statusSaid = [&desktop] {
        if (auto* echo = dynamic_cast<platform::scripted::StatusEchoDesktop*>(desktop.get()))
            echo->flushStatus();
    };
    // The chart first: the presentation made from it goes beside it. Both are tried.
    chartPath = drayline.lastChartPath();
    std::optional<common::AppError> failure;
    try {
        drayline.finish();
    } catch (const common::AppError& error) {
        failure = error;
    }
    try {
        presentations.finish();
    } catch (const common::AppError& error) {
        if (!failure) failure = error;
    }
    // Plans an export made and could not write itself (it ended on an error) go beside the chart.
    try {
        plans.setOutputFolder(chartPath.empty() ? std::string(".") : folderOf(chartPath));
        for (const auto& plan : plans.finish()) {
            statusSaid();
            std::fprintf(stderr, "projectrelaywizard: the plan made so far was kept as %s\n", plan.c_str());
        }
    } catch (const common::AppError& error) {
        if (!failure) failure = error;
    }
    // A chart that could not be written when the road kept it ended the road with that message; a
    // road that went on past it did not do its work either.
    if (!failure && reason == common::EndReason::done) failure = drayline.keepFailure();
    if (failure) {
        // A chart, deck or plan that cannot be written: the run did not do its work.
        statusSaid();
        fail(errorText(*failure));
        return exitFailed;
    }
    if (reason == common::EndReason::cancelled) {
        statusSaid();
        fail(cancelledText(*settings));
    }
    tellWhereTheChartIs(*desktop, drayline.keptCharts());
    return exitCodeOf(reason);
}

// A large plan is read, built, saved and drawn phase after phase, each freeing what the next one
// allocates again: the memory freed stays with the program instead of going back to the system
// and being faulted in again page by page, and blocks up to 32 MB come from the heap, not from a
// mapping of their own.
void keepFreedMemory()
{
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_TOP_PAD, 64 << 20);
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

} // namespace

int main()
{
    keepFreedMemory();
    try {
        return run();
    } catch (const common::AppError& error) {
        return fail(errorText(error));
    } catch (const std::exception& error) {
        // A library's own words ("type_error.316 ...") tell a planner nothing: the message says
        // what happened, the library's text follows for whoever reports it.
        return fail(std::string("the run stopped on a fault of its own and did not finish its work (") +
                    error.what() + ")");
    }
}
