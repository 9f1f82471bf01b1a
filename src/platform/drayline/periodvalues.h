#pragma once
// A value set's values by period start, kept in one array in the order of their periods. A set of a
// long plan holds a value for each of tens of thousands of weeks, read from the chart in their
// order and drawn in it: a tree node apiece cost more to make (and to free) than the reading.
#include "common/dates.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::drayline {

class PeriodValues {
  public:
    using value_type = std::pair<common::DateTime, double>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator; // the periods stay in order: they are changed by [] alone
    using const_reverse_iterator = std::vector<value_type>::const_reverse_iterator;

    PeriodValues() = default;
    PeriodValues(std::initializer_list<value_type> values)
    {
        for (const auto& [when, value] : values)
            (*this)[when] = value;
    }

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    const_reverse_iterator rbegin() const { return values_.rbegin(); }
    const_reverse_iterator rend() const { return values_.rend(); }
    bool empty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }
    void clear() { values_.clear(); }

    // The value of the period starting at `when`, made (as 0) if there is none.
    double& operator[](common::DateTime when)
    {
        if (values_.empty() || values_.back().first < when) return values_.emplace_back(when, 0.0).second;
        auto at =
            std::lower_bound(values_.begin(), values_.end(), when,
                             [](const value_type& held, common::DateTime key) { return held.first < key; });
        if (at == values_.end() || at->first != when) at = values_.insert(at, value_type(when, 0.0));
        return at->second;
    }
    const_iterator find(common::DateTime when) const
    {
        const auto at =
            std::lower_bound(values_.begin(), values_.end(), when,
                             [](const value_type& held, common::DateTime key) { return held.first < key; });
        return at != values_.end() && at->first == when ? at : values_.end();
    }

    bool operator==(const PeriodValues&) const = default;

  private:
    std::vector<value_type> values_;
};

} // namespace platform::drayline
