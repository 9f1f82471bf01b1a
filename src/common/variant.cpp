/*
 * Turns a held value into text, a number, a truth value or a date, according to its kind. The
 * numeric conversions rest on cdbl, so True gives -1, empty gives 0, and a date throws a type
 * mismatch.
 */
#include "common/variant.h"

#include "common/errors.h"
#include "common/text.h"

namespace common {

std::string Variant::toText() const
{
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Bool:
        return boolean() ? "True" : "False";
    case Kind::Integer:
        return std::to_string(integer());
    case Kind::Double:
        return numberText(real());
    case Kind::Date: {
        DateTime when = date();
        // Only the hour and minute are tested, so seconds alone do not bring out the time part.
        if (hourOf(when) == 0 && minuteOf(when) == 0)
            return formatDate(when, "mm/dd/yyyy");
        return formatDate(when, "mm/dd/yyyy hh:nn");
    }
    case Kind::Text:
        return text();
    }
    return {};
}

double Variant::toDouble() const { return cdbl(*this); }

std::int16_t Variant::toShort() const { return cint(*this); }

std::int32_t Variant::toLong() const { return clng(*this); }

bool Variant::toBool() const
{
    switch (kind()) {
    case Kind::Empty:
        return false;
    case Kind::Bool:
        return boolean();
    case Kind::Text: {
        if (iequals(trim(text()), "true") || iequals(trim(text()), "yes"))
            return true;
        if (iequals(trim(text()), "false") || iequals(trim(text()), "no"))
            return false;
        // Any other text must be a number: "0" gives false, "2" true, while "maybe" or an empty
        // text throws.
        return cdbl(*this) != 0;
    }
    default:
        return cdbl(*this) != 0;
    }
}

DateTime Variant::toDate() const
{
    if (isDate())
        return date();
    if (isText()) {
        if (auto parsed = parseDate(text()))
            return *parsed;
    }
    // Numbers, bools and empty end here too: none is converted to a date.
    throw AppError(err::typeMismatch, "Type mismatch", "common");
}

} // namespace common
