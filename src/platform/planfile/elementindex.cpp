/*
 * Finds the XML elements that hold an owner's fields and remembers each answer as one 64-bit word,
 * in a column per field with a place per owner index. The first question about an owner walks its
 * children once for the fields that have joined the walk and fills their columns together; later
 * questions only decode a word. Numbers and dates are kept by value, other kinds as a pointer to
 * the element whose text is read at each question, so the XML document must outlive the index.
 */
#include "platform/planfile/elementindex.h"

#include "platform/planfile/mspdireader.h"
#include "platform/planfile/plandocument.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace platform::planfile {

namespace {

// The kinds read to one number, kept as read.
bool keptAsNumber(Kind kind)
{
    switch (kind) {
    case Kind::Number:
    case Kind::Cost:
    case Kind::Duration:
    case Kind::Tenths:
    case Kind::Thousandths:
    case Kind::Date:
        return true;
    default:
        return false;
    }
}

// Marks no value has: quiet NaNs with payloads no reading of a number gives (a text "nan" reads
// to the plain quiet NaN), and for elements pointers no element has.
constexpr std::uint64_t unasked = 0x7ff8'dead'0000'0001, absent = 0x7ff8'dead'0000'0002,
                        notADate = 0x7ff8'dead'0000'0003;
constexpr std::uint64_t unaskedNode = 1, absentNode = 0;

// valueOfWord undoes this, so a change to how a kind is stored must be made in both.
std::uint64_t wordOf(Kind kind, pugi::xml_node element)
{
    // A missing element has a null pointer here, which is absentNode, so this branch needs no test
    // of its own.
    if (!keptAsNumber(kind)) return reinterpret_cast<std::uintptr_t>(element.internal_object());
    if (!element) return absent;
    const common::Variant value = valueOf(kind, element.child_value());
    if (value.isDate())
        return std::bit_cast<std::uint64_t>(static_cast<double>(value.date().time_since_epoch().count()));
    // Keeps a date field whose text gives no date apart from one whose element is missing: the
    // first reads back as "NA", the second as no value.
    if (kind == Kind::Date) return notADate;
    return std::bit_cast<std::uint64_t>(value.toDouble());
}

std::uint64_t unaskedOf(Kind kind)
{
    return keptAsNumber(kind) ? unasked : unaskedNode;
}

// The fields an element finder finds.
bool findable(const FieldInfo& field)
{
    return field.source == Source::Baseline || (field.source == Source::Element && !field.element.empty());
}

std::optional<common::Variant> valueOfWord(Kind kind, std::uint64_t word)
{
    if (!keptAsNumber(kind)) {
        if (word == absentNode) return std::nullopt;
        return valueOf(kind, pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(word)).child_value());
    }
    if (word == absent) return std::nullopt;
    if (word == notADate) return common::Variant("NA");
    const double number = std::bit_cast<double>(word);
    if (kind == Kind::Date)
        return common::Variant(common::DateTime(std::chrono::minutes(static_cast<long>(number))));
    return common::Variant(number);
}

} // namespace

pugi::xml_node childNamed(pugi::xml_node node, const char* name)
{
    // Text nodes report an empty name, so the loop below would take one as a match for an empty
    // name; pugixml's own search handles that case.
    if (!*name) return node.child(name);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const char* own = child.name();
        if (own[0] == name[0] && std::strcmp(own, name) == 0) return child;
    }
    return {};
}

pugi::xml_node elementOf(pugi::xml_node owner, const FieldInfo& field)
{
    if (field.source == Source::Element) return childNamed(owner, field.element.c_str());
    for (pugi::xml_node baseline : owner.children("Baseline")) {
        // A Baseline without a readable Number counts as number 0. One with the right number that
        // lacks the element does not end the search, since a later one of the same number may hold
        // it.
        if (wholeNumberText(baseline.child_value("Number")).value_or(0) != field.baseline) continue;
        if (pugi::xml_node child = baseline.child(field.element.c_str())) return child;
    }
    return {};
}

ElementFinder::ElementFinder(std::vector<const FieldInfo*> fields) : fields_(std::move(fields))
{
    // Bit i of each mask stands for fields_[i], so one 64-bit word sets the limit. joinWalk stops
    // adding fields at the same number.
    if (fields_.size() > 64) throw std::logic_error("an element finder finds at most 64 fields");
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldInfo& field = *fields_[i];
        if (field.source == Source::Baseline)
            baselines_ |= std::uint64_t{1} << i;
        else if (field.source == Source::Element && !field.element.empty())
            byFirstLetter_[static_cast<unsigned char>(field.element[0])] |= std::uint64_t{1} << i;
        else
            throw std::logic_error("an element finder finds elements only");
    }
}

void ElementFinder::find(pugi::xml_node owner, std::vector<pugi::xml_node>& found, std::uint64_t wanted) const
{
    // The result runs parallel to the fields; a field that is not wanted or not found keeps an
    // empty node.
    found.assign(fields_.size(), pugi::xml_node());
    std::uint64_t open = 0; // the fields not found yet
    for (std::size_t i = 0; i < fields_.size(); ++i)
        open |= std::uint64_t{1} << i;
    open &= wanted;
    // The first child of each name, as childNamed finds it; a baseline's field in the first
    // Baseline of its number that holds it, as elementOf takes it.
    for (pugi::xml_node child = owner.first_child(); child && open; child = child.next_sibling()) {
        const char* name = child.name();
        for (std::uint64_t candidates = byFirstLetter_[static_cast<unsigned char>(name[0])] & open;
             candidates; candidates &= candidates - 1) {
            // The lowest set bit is the next field, and the loop's step clears it: from binary
            // 0110 come fields 1 and 2. All candidates are tried, as two fields may name the same
            // element.
            const auto i = static_cast<std::size_t>(std::countr_zero(candidates));
            if (std::strcmp(name, fields_[i]->element.c_str()) == 0) {
                found[i] = child;
                // Closing the field makes the first child of that name win, and lets the walk end
                // once no wanted field is open.
                open &= ~(std::uint64_t{1} << i);
            }
        }
        if (!(open & baselines_) || std::strcmp(name, "Baseline") != 0) continue;
        const long number = wholeNumberText(child.child_value("Number")).value_or(0);
        for (std::uint64_t candidates = open & baselines_; candidates; candidates &= candidates - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(candidates));
            if (fields_[i]->baseline != number) continue;
            // The field stays open when this Baseline lacks the element, so that a later Baseline
            // of the same number can still supply it.
            if (pugi::xml_node element = child.child(fields_[i]->element.c_str())) {
                found[i] = element;
                open &= ~(std::uint64_t{1} << i);
            }
        }
    }
}

std::optional<common::Variant> ElementIndex::value(const FieldInfo& field, std::size_t index,
                                                   pugi::xml_node owner)
{
    // Columns are keyed by the address of the field description, so callers must pass the same
    // object each time, and it must live as long as the index.
    auto [at, added] = columns_.try_emplace(&field);
    Column& column = at->second;
    const bool walked = joinWalk(field, column, added);
    // Growing the column comes before taking the reference to its word. readAt grows columns as
    // well, but finds this one long enough, so the reference stays valid and shows what readAt
    // wrote.
    if (index >= column.size()) column.resize(index + 1, unaskedOf(field.kind));
    std::uint64_t& word = column[index];
    if (word == unaskedOf(field.kind)) {
        // joinWalk also answers yes for a known column that was turned away because the walk was
        // full, so membership is checked here. A field outside the walk is looked up alone; readAt
        // would leave its word unasked.
        if (walked && std::find(walked_.begin(), walked_.end(), &field) != walked_.end())
            readAt(index, owner);
        else
            word = wordOf(field.kind, elementOf(owner, field));
    }
    return valueOfWord(field.kind, word);
}

bool ElementIndex::joinWalk(const FieldInfo& field, Column& column, bool added)
{
    // Only a new column can join, and only while fewer than 64 fields have.
    const bool walked = findable(field) && (!added || walked_.size() < 64);
    if (added && walked) {
        walked_.push_back(&field);
        // Keeps the column's address, so columns_ must be a container that does not move its
        // values when it grows.
        walkedColumns_.push_back(&column);
        // The finder was built for the shorter list. readAt builds the next one when it is needed,
        // so several fields joining in a row cost one build.
        finder_.reset();
    }
    return walked;
}

// Lets a field join before it is asked for, so that the first walk over an owner already reads it.
// For a field that has a column this changes nothing.
void ElementIndex::walkAlso(const FieldInfo& field)
{
    auto [at, added] = columns_.try_emplace(&field);
    joinWalk(field, at->second, added);
}

void ElementIndex::readAt(std::size_t index, pugi::xml_node owner)
{
    // Only the fields this owner was not asked for yet: a field that joins the finder later walks
    // each owner again, and the walk can end where that field's element stands.
    std::uint64_t wanted = 0;
    for (std::size_t i = 0; i < walked_.size(); ++i) {
        const Kind kind = walked_[i]->kind;
        Column& column = *walkedColumns_[i];
        if (index >= column.size()) column.resize(index + 1, unaskedOf(kind));
        if (column[index] == unaskedOf(kind)) wanted |= std::uint64_t{1} << i;
    }
    if (!finder_) finder_.emplace(walked_);
    finder_->find(owner, found_, wanted);
    // Fields the walk did not find are written too, with the mark for a missing element, so that
    // they are not searched for again.
    for (std::uint64_t left = wanted; left; left &= left - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(left));
        (*walkedColumns_[i])[index] = wordOf(walked_[i]->kind, found_[i]);
    }
}

} // namespace platform::planfile
