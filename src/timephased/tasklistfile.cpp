// The task list file: the unique ID and name of every task of a plan, written into the temporary
// folder under a name that is the same in every run, so that the reader outside finds it.
#include "timephased/tasklistfile.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/objects.h"
#include "startup/registry.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace timephased {

namespace {

constexpr long fileAccessError = 75; // "Path/File access error"

[[noreturn]] void fileerror(const std::string& path, const char* what)
{
    throw common::AppError(fileAccessError, std::string(what) + " " + path + ": " + std::strerror(errno),
                           "tasklistfile");
}

// A new file beside the name, made for this run alone (never an existing file or link), then
// renamed over the name: a link planted under the name is replaced, never followed.
void replacefile(const std::string& path, const std::string& content)
{
    std::string side = path + ".XXXXXX";
    const int fd = ::mkstemp(side.data());
    if (fd < 0) fileerror(path, "Cannot create a file beside");
    // mkstemp makes the file for its owner alone; the list is a file of the user's like any other,
    // with the mode the umask leaves.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(side.c_str());
        errno = saved;
        fileerror(path, "Cannot create a file beside");
    }
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(side.c_str());
            errno = saved;
            fileerror(path, "Cannot write");
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(side.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(side.c_str());
        errno = saved;
        fileerror(path, "Cannot write");
    }
}

// The digits of the name: fractions of a 24-bit linear congruential generator that starts from
// the same state in every run, so that every run writes the same name.
class NameDigits {
  public:
    double next()
    {
        state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
        return static_cast<double>(state_) / 16777216.0;
    }

  private:
    std::uint32_t state_ = 327680u;
};

} // namespace

std::string tasklistfolder(Program& p)
{
    std::string folder = p.os.desktop ? p.os.desktop->tempFolder() : std::string();
    if (common::trim(folder).empty()) folder = std::filesystem::temp_directory_path().string();
    return folder;
}

std::string maketempfilename(Program& p, const std::string& extension)
{
    startup::setcurrentfunction(p, "maketempfilename");
    p.startup.statustext = "start";
    try {
        std::string name = tasklistfolder(p);
        if (name.empty() || name.back() != '/') name += "/";
        NameDigits digits;
        for (int i = 0; i < 8; ++i) {
            const long n = static_cast<long>(common::roundHalfEven(10.0 * digits.next()));
            name += std::to_string(n).front();
        }
        const std::string fullname = common::trim(name) + "." + extension;
        // The folder can be written: the name now holds a probe line, replaced by the list.
        replacefile(fullname, "This is a Temp file\r\n");
        p.startup.statustext = "finish";
        return fullname;
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return {};
    }
}

void WriteOuttasks(Program& p)
{
    auto& b = p.builder;
    const std::string planfile = startup::getregistrysetting(p, "msprojectfilename", "none").toText();
    try {
        b.objproject = startup::projectFactory(p).bindDocument(planfile);
        if (!b.objproject) throw common::AppError(common::err::objectRequired, "Object required", planfile);
    } catch (const common::AppError&) {
        p.os.desktop->messageBox("The plan file " + planfile +
                                     " could not be opened; no task list was written.",
                                 platform::MessageButtons::OK);
        startup::Endprogram(p, common::EndReason::failed);
    }

    startup::setcurrentfunction(p, "WriteOuttasks");
    p.startup.statustext = "start";
    const std::string filename = maketempfilename(p, "txt");
    // The folder could not be written: the message was shown, and there is nothing to write into.
    if (filename.empty()) startup::Endprogram(p, common::EndReason::failed);
    try {
        std::string records;
        for (auto task : b.objproject->tasks()) {
            if (!task) continue;
            b.objtask = task;
            // A task that cannot be read is left out of the list.
            common::ignoringErrors([&] {
                const std::string record =
                    common::str(task->get("UniqueID").toDouble()) + "," + task->get("Name").toText();
                records += record;
            });
        }
        replacefile(filename, records);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
    p.startup.statustext = "finish";
    // The reader outside looks for the file by its name; the path is kept for a caller that asks.
    common::ignoringErrors([&] { startup::saveregistrysetting(p, "tasklistfile", filename); });
    startup::Endprogram(p, common::EndReason::done);
}

} // namespace timephased
