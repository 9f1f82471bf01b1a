#pragma once
// The values of each task's and assignment's elements in the plan file, found by name and read
// once: a task holds some fifty elements, and a walk over the plan (a graph's weekly values, the
// columns of an earned-value chart) asks each task for the same dozen again and again.
#include "common/variant.h"
#include "platform/planfile/fieldtable.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::planfile {

// The child element of that name, as node.child(name) finds it, names compared only where their
// first letters agree.
pugi::xml_node childNamed(pugi::xml_node node, const char* name);
// The element that holds a field of the owner's own (an element or a baseline's), or none.
pugi::xml_node elementOf(pugi::xml_node owner, const FieldInfo& field);

// The elements of several fields of an owner (each an element's or a baseline's, at most 64), each
// the one elementOf finds, found in one walk over the owner's children: reading a dozen fields of
// every task of a plan one by one walks each task's children a dozen times.
class ElementFinder {
  public:
    explicit ElementFinder(std::vector<const FieldInfo*> fields);
    // found[i] becomes the element of fields[i], or none; only the fields whose bits `wanted` holds
    // are looked for (the others stay none), so that the walk ends once those are found.
    void find(pugi::xml_node owner, std::vector<pugi::xml_node>& found,
              std::uint64_t wanted = ~std::uint64_t{0}) const;

  private:
    std::vector<const FieldInfo*> fields_;
    std::array<std::uint64_t, 256> byFirstLetter_{}; // the elements' fields by their name's first letter
    std::uint64_t baselines_ = 0;                    // the baselines' fields
};

class ElementIndex {
  public:
    // The value of the element `field` names (elementOf) of owner number `index` (a row of the plan,
    // which only ever grows), `owner` being that owner's element; nullopt where it has none. Found
    // by name the first time, later from the index. The file's elements never change once read
    // (what is written since is kept apart), so what was read stays true while the plan is open.
    std::optional<common::Variant> value(const FieldInfo& field, std::size_t index, pugi::xml_node owner);
    // Reads `field` too on each owner's walk from now on, before it is asked: fields asked together
    // later would each walk every owner's elements once more.
    void walkAlso(const FieldInfo& field);

  private:
    using Column = std::vector<std::uint64_t>;
    // Makes `field` one the walk reads, where there is room; whether it is one.
    bool joinWalk(const FieldInfo& field, Column& column, bool added);
    // Reads every field of the finder's that owner has not been asked for, in one walk.
    void readAt(std::size_t index, pugi::xml_node owner);

    // Per field, per owner, one word: a number's or a date's value as read (a date as its minutes),
    // the element of any other kind, or one of the marks of elementindex.cpp (not asked yet, none).
    std::unordered_map<const FieldInfo*, Column> columns_;
    // The fields asked so far that a finder finds (up to its 64), their columns, and the finder over
    // them, made again when one joins: the first question of an owner reads them all in one walk
    // over its elements, where each field found by name walked them once.
    std::vector<const FieldInfo*> walked_;
    std::vector<Column*> walkedColumns_;
    std::optional<ElementFinder> finder_;
    std::vector<pugi::xml_node> found_;
};

} // namespace platform::planfile
