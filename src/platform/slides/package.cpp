/*
 * Unpacks a presentation's zip into a list of named parts in memory and writes such a list back as
 * a zip. Reading measures all entries against the limits before it unpacks the first. Changes made
 * through set and remove touch only the list; the disk changes in write, which builds the whole
 * new file before it replaces the old one. Failures while reading are thrown as errors that name
 * the presentation and the cause.
 */
#include "platform/slides/package.h"

#include "common/errors.h"
#include "platform/files/backup.h"
#include "platform/files/replacingfile.h"
#include "platform/slides/zipwriter.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace platform::slides {

namespace fs = std::filesystem;

namespace {

std::string megabytes(zip_uint64_t bytes)
{
    // Whole megabytes, rounded down: 1572864 bytes read as "1 MB", while 1000 stay "1000 bytes".
    return bytes >= (zip_uint64_t(1) << 20) ? std::to_string(bytes >> 20) + " MB"
                                            : std::to_string(bytes) + " bytes";
}

// Pictures that are packed already: deflating them again costs time and saves nothing.
bool packedAlready(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    for (auto& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif";
}

[[noreturn]] void unreadable(const std::string& path, const std::string& why)
{
    throw common::AppError(common::err::badFile, "The presentation " + path + " cannot be read: " + why + ".",
                           "PowerPoint");
}

[[noreturn]] void unwritable(const std::string& path, const std::string& why)
{
    throw common::AppError(common::err::badFile,
                           "The presentation " + path + " cannot be written: " + why + ".", "PowerPoint");
}

struct ZipCloser {
    // The archive is opened only for reading, so it is discarded, which frees it without any
    // attempt to write.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

// The name alone decides, by its extension. Write makes the same choice for parts that were not
// packed ahead.
PackedBytes packedPart(const std::string& name, std::string_view bytes)
{
    return packedAlready(name) ? storedBytes(std::string(bytes)) : deflatedBytes(bytes);
}

Package Package::read(const std::string& path, const PackageLimits& limits)
{
    std::error_code ec;
    if (!fs::exists(path, ec)) unreadable(path, "the file does not exist");
    if (fs::is_directory(path, ec)) unreadable(path, "it is a folder");
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) unreadable(path, "it is not a zip package");
        unreadable(path, zipErrorText(code));
    }
    Package package;
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    // libzip gives -1 for the count of a null archive; the clamp keeps a negative count from
    // becoming a huge size.
    std::vector<zip_stat_t> stats(static_cast<size_t>(std::max<zip_int64_t>(entries, 0)));
    zip_uint64_t total = 0;
    // Every part is measured before any is unpacked.
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t& stat = stats[static_cast<size_t>(i)];
        zip_stat_init(&stat);
        // libzip flags which fields it filled in; the name and both sizes are all used below, so
        // an entry lacking one is refused.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_COMP_SIZE))
            unreadable(path, "an entry of the zip is damaged");
        const std::string part = std::string("its part ") + stat.name;
        if (stat.size > limits.part)
            unreadable(path, part + " unpacks to " + megabytes(stat.size) + ", more than the " +
                                 megabytes(limits.part) + " a part may hold");
        // Small parts are exempt up to ratioFrom. A packed size of 0 is taken as 1 to avoid
        // dividing by zero, and the division drops the remainder, so with a ratio of 100 a part at
        // 100.9 times would still pass.
        if (stat.size > limits.ratioFrom &&
            stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits.ratio)
            unreadable(path, part + " unpacks to more than " + std::to_string(limits.ratio) +
                                 " times its packed size, as no part of a presentation does");
        total += stat.size;
        // Tested after each addition, so the sum never runs far past the limit before it is
        // noticed.
        if (total > limits.total)
            unreadable(path, "its parts unpack to more than the " + megabytes(limits.total) +
                                 " a presentation may hold");
    }
    for (zip_int64_t i = 0; i < entries; ++i) {
        const zip_stat_t& stat = stats[static_cast<size_t>(i)];
        std::string bytes(static_cast<size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!file) unreadable(path, std::string("the part ") + stat.name + " cannot be opened");
        const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
        // A part that holds more than its entry says is damaged too.
        char beyond = 0;
        // Anything but 0 is a fault: 1 means there was a byte too many, -1 that reading failed, as
        // when the checksum tested at the end of the data does not match.
        const zip_int64_t more = zip_fread(file, &beyond, 1);
        zip_fclose(file);
        if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size || more != 0)
            unreadable(path, std::string("the part ") + stat.name + " is damaged");
        package.parts_.push_back({stat.name, std::move(bytes)});
    }
    return package;
}

const std::string* Package::find(const std::string& name) const
{
    // The pointer returned looks into the list, so it holds only until parts are added or removed.
    for (const auto& part : parts_)
        if (part.name == name) return &part.bytes;
    return nullptr;
}

void Package::set(const std::string& name, std::string bytes)
{
    // An existing part keeps its place in the list, and so in the written zip; a new one goes to
    // the end.
    for (auto& part : parts_)
        if (part.name == name) {
            part.bytes = std::move(bytes);
            return;
        }
    parts_.push_back({name, std::move(bytes)});
}

void Package::remove(const std::string& name)
{
    std::erase_if(parts_, [&](const PackagePart& part) { return part.name == name; });
}

void Package::write(const std::string& path, const std::map<std::string, PackedBytes>& packed) const
{
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec))
        unwritable(path, "its folder does not exist");
    // Written whole under a temporary name beside the file it replaces (through a link, the file
    // the link points to), which a killed run's successor clears away.
    // A file that cannot be written is named with its cause by the replacing file.
    files::ReplacingFile file(path);
    ZipWriter zip(file);
    for (const auto& part : parts_) {
        // Bytes packed ahead are taken by name without comparing them to the part, so the caller
        // must drop an entry once its part has changed.
        auto found = packed.find(part.name);
        if (found != packed.end())
            zip.add(part.name, found->second, path);
        else
            zip.add(part.name, packedPart(part.name, part.bytes), path);
    }
    zip.finish(path);
    file.finishWriting();
    // The file it replaces is kept as .bak, whole, before it is replaced.
    files::keepBackupOf(path);
    // The replacement comes last: an exception from packing, finishing or the backup leaves this
    // function before the old file is touched.
    file.commit();
}

} // namespace platform::slides
