#pragma once
// The refresh report: one line per change a refresh makes, kept as one text that ends on the
// clipboard, and written line by line to "drayrefreshfile.txt" when "Create Report" is on.
#include "common/errors.h"

#include <string>

struct Program;

namespace existingchart {

inline constexpr const char* reportFileName = "drayrefreshfile.txt";

// The report file's path in a documents folder.
std::string refreshreportpath(const std::string& documentsFolder);
// Adds one line to the report text and, while the file is open, to the file.
void writerefreshreport(Program& p, const std::string& line);
// Creates (or empties) the report file; fails with a message that names the file.
void openrefreshreport(Program& p);
// Closes the report file; later lines only reach the text.
void closerefreshreport(Program& p);
// Puts the report on the clipboard and closes the file: the end of every refresh that ran.
void finishrefreshreport(Program& p);
// Writes the error into the refresh report, puts the report on the clipboard and closes it.
void logrefresherror(Program& p, const common::AppError& error);

} // namespace existingchart
