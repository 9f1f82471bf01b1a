#include "builder/dependencies.h"

#include "builder/taskloop.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <array>

namespace builder {

namespace {

constexpr size_t kMaxSuccessors = 5;

// The key and link type of one piece of the task's "UniqueIDSuccessors" text: the plan file and
// the unique id, or the piece itself for a link to another plan; the link code and any lag after
// it are dropped. The codes are looked for in the piece only, never in the folder of the plan.
std::pair<std::string, std::string> successorkeyof(const std::string& taskprojectfile,
                                                   const std::string& piece)
{
    bool otherplan = piece.find(".mpp") != std::string::npos;
    std::string key = otherplan ? piece : taskprojectfile + "\\" + piece;
    size_t ownpart = otherplan ? key.find(".mpp") + 4 : taskprojectfile.size() + 1;
    std::string linktype = "1";
    static constexpr std::array<std::pair<const char*, const char*>, 4> codes{
        {{"FS", "1"}, {"SS", "2"}, {"SF", "3"}, {"FF", "4"}}};
    for (const auto& [code, type] : codes) {
        // At least one character of the id comes before the code.
        size_t at = key.find(code, ownpart + 1);
        if (at != std::string::npos) {
            key.resize(at);
            linktype = type;
        }
    }
    return {key, linktype};
}

// The lookup from line key to line, made once for the drawing pass.
void buildlinekeyindex(Program& p)
{
    auto& b = p.builder;
    b.linekeyindex.clear();
    b.linekeyindex.reserve(static_cast<size_t>(std::max(0L, b.tasksputout)));
    long last = std::min<long>(b.tasksputout, static_cast<long>(b.lineuniquekeys.size()) - 1);
    for (long line = 1; line <= last; ++line) {
        const std::string& key = b.lineuniquekeys[static_cast<size_t>(line)];
        if (!key.empty())
            b.linekeyindex.emplace(common::lcase(key), line); // the first line with a key keeps it
    }
}

// Whether the symbol's tag names the word after its task's tag value (never at its start).
bool tagnames(const std::string& tag, const char* word)
{
    const size_t at = tag.find(word);
    return at != std::string::npos && at > 0;
}

int symbolindexwith(Program& p, long line, int count, const char* word)
{
    auto& chart = *p.builder.objdrayline;
    for (int i = 1; i <= count; ++i)
        if (tagnames(chart.getsymbolproperty(line, i, "symboltag").toText(), word)) return i;
    return 0;
}

// The line's first start symbol and first finish symbol (0 where none is), as the two walks of
// GetStartSymbolIndex and GetFinishSymbolIndex find them, in one walk that reads each tag once.
std::pair<int, int> startandfinishsymbols(Program& p, long line, int count)
{
    auto& chart = *p.builder.objdrayline;
    int start = 0, finish = 0;
    for (int i = 1; i <= count && (start == 0 || finish == 0); ++i) {
        const std::string tag = chart.getsymbolproperty(line, i, "symboltag").toText();
        if (start == 0 && tagnames(tag, ",start")) start = i;
        if (finish == 0 && tagnames(tag, ",finish")) finish = i;
    }
    return {start, finish};
}

} // namespace

void GetSuccessors(Program& p, platform::Task& task, long& /*tasknumber*/)
{
    auto& b = p.builder;
    p.startup.statustext = "Start";
    try {
        long line = b.currentline;
        growlinetables(p);
        auto index = static_cast<size_t>(line);
        // Lines are found by their task's unique id, whatever field tags the chart.
        b.lineuniquekeys[index] = b.taskprojectfile + "\\" + task.get("UniqueID").toText();

        long count = std::min<long>(task.SuccessorTasks()->count(), kMaxSuccessors);
        std::vector<std::string> pieces;
        if (!task.get("Successors").toText().empty()) {
            std::string separator = b.objproject ? b.objproject->application()->listseparator() : ",";
            pieces = common::split(task.get("UniqueIDSuccessors").toText(), separator);
            if (count == 0) count = 1; // a link the successor collection does not count (another plan)
        }
        // Only the pieces the text holds can be recorded.
        count = std::min<long>(count, static_cast<long>(pieces.size()));
        b.successorcount[index] = static_cast<int>(count);
        for (long i = 0; i < count; ++i) {
            auto [key, linktype] =
                successorkeyof(b.taskprojectfile, common::trim(pieces[static_cast<size_t>(i)]));
            b.successorkey[index][static_cast<size_t>(i)] = key;
            b.successortype[index][static_cast<size_t>(i)] = linktype;
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void DoSuccessors(Program& p)
{
    auto& b = p.builder;
    if (b.skipdependencies == 1) return;
    const std::string& filter = p.wizard.taskfilterfield;
    if (common::charCount(filter) > 3 && common::keyOf(filter) != "alltasks")
        return; // links of a filtered chart are not drawn
    common::ignoringErrors(
        [&] { b.objdrayline->SetShowLinks(p.wizard.showdependencies != 0 ? "on" : "off"); });
    buildlinekeyindex(p);
    long last = std::min<long>(b.tasksputout, static_cast<long>(b.successorcount.size()) - 1);
    for (long line = 1; line <= b.tasksputout; ++line) {
        common::ignoringErrors([&] {
            startup::showstatus(p, "Pass 2. Task: " + common::str(static_cast<double>(line)) +
                                       " Of: " + common::str(static_cast<double>(b.tasksputout)));
        });
        if (line > last) continue;
        int count = b.successorcount[static_cast<size_t>(line)];
        for (int k = 1; k <= count; ++k) {
            common::ignoringErrors([&] {
                long target = targettask(p, line, k);
                if (target >= 1)
                    AddVerticalConnector(p, line, k, b.successortype[static_cast<size_t>(line)][k - 1],
                                         target);
            });
        }
    }
    p.startup.statustext = "finish";
}

long targettask(Program& p, long line, int successor)
{
    auto& b = p.builder;
    if (successor < 1 || successor > static_cast<int>(kMaxSuccessors) || line < 1 ||
        line >= static_cast<long>(b.successorkey.size()))
        return -1;
    const std::string& key = b.successorkey[static_cast<size_t>(line)][static_cast<size_t>(successor - 1)];
    if (key.empty()) return -1;
    auto found = b.linekeyindex.find(common::lcase(key));
    return found == b.linekeyindex.end() ? -1 : found->second;
}

void AddVerticalConnector(Program& p, long line, int successor, const std::string& linktype, long target)
{
    auto& chart = *p.builder.objdrayline;
    p.startup.statustext = "Start";
    try {
        int sourcecount = common::clng(chart.getnumberofsymbolsinline(line));
        int targetcount = common::clng(chart.getnumberofsymbolsinline(target));
        auto [sourcestart, sourcefinish] = startandfinishsymbols(p, line, sourcecount);
        auto [targetstart, targetfinish] = startandfinishsymbols(p, target, targetcount);
        if (sourcefinish == 0) sourcefinish = sourcestart;
        if (targetfinish == 0) targetfinish = targetstart;

        bool critical = false;
        for (int i = 1; i <= sourcecount && !critical; ++i) {
            long type = common::clng(chart.getsymbolproperty(line, i, "symboltype"));
            critical = type >= 13 && type <= 17;
        }

        if (sourcefinish != 0 && sourcestart != 0 && targetfinish != 0) {
            int sourcesymbol = 0;
            int targetsymbol = 0;
            int connector = 0;
            if (linktype == "1") {
                sourcesymbol = sourcefinish, targetsymbol = targetstart, connector = 1;
            } else if (linktype == "2") {
                sourcesymbol = sourcestart, targetsymbol = targetstart, connector = 3;
            } else if (linktype == "3") {
                sourcesymbol = sourcestart, targetsymbol = targetfinish, connector = 4;
            } else if (linktype == "4") {
                sourcesymbol = sourcefinish, targetsymbol = targetfinish, connector = 5;
            }
            if (sourcesymbol != 0) {
                if (critical) connector = 2;
                chart.setsymbolproperty(line, sourcesymbol, "VerticalConnectionLineIndex", target, successor);
                chart.setsymbolproperty(line, sourcesymbol, "VerticalConnectionSymbolIndex", targetsymbol,
                                        successor);
                // The type goes with this connection's slot, so that each link of a symbol keeps its own.
                chart.setsymbolproperty(line, sourcesymbol, "VerticalConnectorType", connector, successor);
            }
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

int GetStartSymbolIndex(Program& p, long line, int count)
{
    return symbolindexwith(p, line, count, ",start");
}

int GetFinishSymbolIndex(Program& p, long line, int count)
{
    return symbolindexwith(p, line, count, ",finish");
}

} // namespace builder
