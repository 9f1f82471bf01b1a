// The README's commands as a newcomer copies them: every line of its shell blocks, in the order
// the README gives them, run in one shell from a copy of the files a clone of the repository holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the README's ```sh blocks.
std::vector<std::string> shellLines(const std::string& readme)
{
    std::vector<std::string> lines;
    std::istringstream in(readme);
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line == "```sh";
            continue;
        }
        if (inBlock && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// What the test does not run, each with its reason. An entry that no line of the README starts
// with fails the test, so the list follows the README.
const std::vector<std::pair<std::string, std::string>> notRun = {
    {"./test.sh", "the test command itself"},
    {"drayline wizard ", "the wizard needs a display"},
    {"cmake -S . -B build-sanitize", "a second build of the whole program"},
    {"LSAN_OPTIONS=", "the suite again, in the second build"},
    {"cmake -S . -B build-fuzz", "the fuzzers need clang-16"},
    {"cmake --build build-fuzz", "the fuzzers need clang-16"},
    {"mkdir -p work/fuzz-plan", "ten minutes of fuzzing"},
    {"cmake --build build --target prw_", "a benchmark runs for minutes"},
};

bool skipped(const std::string& line)
{
    for (const auto& [start, reason] : notRun)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// The files git keeps, copied from the working tree: what a clone of the repository holds.
bool copyTrackedFiles(const fs::path& from, const fs::path& to, std::string& why)
{
    const fs::path list = to.parent_path() / "tracked.txt";
    const std::string command =
        "git -C '" + from.string() + "' ls-files > '" + list.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        why = "the source folder is not a git work tree";
        return false;
    }
    std::istringstream names(readText(list));
    for (std::string name; std::getline(names, name);) {
        if (!fs::is_regular_file(from / name)) continue; // deleted in the work tree, not yet committed
        fs::create_directories((to / name).parent_path());
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
    }
    return true;
}

} // namespace

TEST(Readme, EveryCommandItShowsRunsAsWrittenFromACleanCopy)
{
    const fs::path source = PRW_SOURCE_DIR;
    const std::vector<std::string> lines = shellLines(readText(source / "README.md"));
    ASSERT_FALSE(lines.empty());
    for (const auto& [start, reason] : notRun) {
        bool found = false;
        for (const auto& line : lines)
            found = found || line.rfind(start, 0) == 0;
        EXPECT_TRUE(found) << "no command of the README starts with \"" << start << "\" any more";
    }

    const fs::path folder = fs::temp_directory_path() / ("prw-readme-" + std::to_string(::getpid()));
    const fs::path repository = folder / "repository";
    fs::remove_all(folder);
    fs::create_directories(repository);
    std::string why;
    if (!copyTrackedFiles(source, repository, why)) GTEST_SKIP() << why;

    // The set-up's packages are installed and its build is this test's own: the copy's set-up
    // only checks that the command is built there.
    fs::create_directory_symlink(PRW_BINARY_DIR, repository / "build");
    std::ofstream(repository / "setup.sh") << "#!/bin/sh\n[ -x build/src/front/drayline ]\n";
    fs::permissions(repository / "setup.sh", fs::perms::owner_all);
    // The copy is a repository of its own, so that what the commands leave in it shows as git shows
    // it to the reader (the build, a link here, stands where a clone has its folder).
    const std::string git = "git -C '" + repository.string() + "' ";
    const bool tracked =
        std::system((git + "init -q && echo /build >> '" +
                     (repository / ".git" / "info" / "exclude").string() + "' && " + git + "add -A")
                        .c_str()) == 0;

    // One shell runs the lines one after the other, as a reader would type them; each line's exit
    // code and output go to files of its own.
    std::ostringstream script;
    script << "cd '" << repository.string() << "'\n";
    std::vector<std::size_t> ran;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (skipped(lines[i])) continue;
        ran.push_back(i);
        script << "{ " << lines[i] << "\n} < /dev/null > '"
               << (folder / (std::to_string(i) + ".out")).string() << "' 2>&1; echo $? > '"
               << (folder / (std::to_string(i) + ".status")).string() << "'\n";
    }
    std::ofstream(folder / "readme.sh") << script.str();
    const fs::path home = folder / "home";
    fs::create_directories(home);
    const std::string command = "env -u DRAYLINE_SETTINGS -u DISPLAY -u WAYLAND_DISPLAY HOME='" +
                                home.string() + "' XDG_CONFIG_HOME='" + (home / ".config").string() +
                                "' DRAYLINE_DESKTOP=scripted bash '" + (folder / "readme.sh").string() + "'";
    std::system(command.c_str());

    for (std::size_t i : ran) {
        const std::string status = readText(folder / (std::to_string(i) + ".status"));
        EXPECT_EQ(status, "0\n") << "README: " << lines[i] << "\n"
                                 << readText(folder / (std::to_string(i) + ".out"));
    }
    // The commands write where git ignores: the repository is as it was cloned.
    if (tracked) {
        const fs::path changes = folder / "status.txt";
        std::system((git + "status --porcelain --untracked-files=all > '" + changes.string() + "'").c_str());
        std::istringstream entries(readText(changes));
        for (std::string entry; std::getline(entries, entry);)
            EXPECT_EQ(entry.rfind("A  ", 0), 0u)
                << "left in the repository by the README's commands: " << entry;
    }
    if (!HasFailure()) fs::remove_all(folder);
}
