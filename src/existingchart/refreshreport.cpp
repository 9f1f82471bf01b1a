#include "existingchart/refreshreport.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace existingchart {

namespace {

// Lines are framed CR LF, so that the report pastes as the lines it holds.
constexpr const char* kLineBreak = "\r\n";

} // namespace

std::string refreshreportpath(const std::string& documentsFolder)
{
    return (std::filesystem::path(documentsFolder) / reportFileName).string();
}

void writerefreshreport(Program& p, const std::string& line)
{
    auto& e = p.existing;
    e.reporttext += kLineBreak;
    e.reporttext += line;
    if (e.makereport == 1 && e.reportfile && e.reportfile->is_open()) {
        // One record per line: the text in quotation marks, as it stands, then CR LF.
        *e.reportfile << '"' << line << '"' << kLineBreak;
        e.reportfile->flush();
    }
}

void openrefreshreport(Program& p)
{
    auto& e = p.existing;
    closerefreshreport(p);
    auto file = std::make_unique<std::ofstream>(e.reportfilepath, std::ios::binary | std::ios::trunc);
    if (!file->is_open())
        throw common::AppError(common::err::badFile,
                               "The refresh report " + e.reportfilepath +
                                   " cannot be created: " + std::strerror(errno),
                               "refresh report");
    e.reportfile = std::move(file);
}

void closerefreshreport(Program& p)
{
    auto& e = p.existing;
    if (e.reportfile) e.reportfile->close();
    e.reportfile.reset();
}

void finishrefreshreport(Program& p)
{
    // The clipboard may be busy; the file is closed whatever it answers.
    common::ignoringErrors([&] { p.os.desktop->setClipboardText(p.existing.reporttext); });
    closerefreshreport(p);
}

void logrefresherror(Program& p, const common::AppError& error)
{
    auto& e = p.existing;
    e.reportline =
        "Refresh Interrupted due to error. Date Changes: " + common::str(static_cast<double>(e.datechanges));
    writerefreshreport(p, e.reportline);
    e.reportline =
        "error" + error.description + " number:" + std::to_string(error.number) + " source: " + error.source;
    writerefreshreport(p, e.reportline);
    finishrefreshreport(p);
}

} // namespace existingchart
