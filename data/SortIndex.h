#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecordStore;
class TextCollator;

// A table's default sort: its records' storage places ordered by some key fields, NULL first, texts by
// the Spanish collation, equal keys in storage order. Kept in order as records come, change and go.
class SortIndex {
public:
    // Orders `places` (given in storage order). Text keys compare through `collator`.
    SortIndex(const RecordStore& store, std::vector<int> keyFields, bool descending,
              std::shared_ptr<const TextCollator> collator, const std::vector<std::uint32_t>& places);

    const std::vector<std::uint32_t>& order() const { return order_; }
    // For renumbering the places when the store is packed; the order itself must not change.
    std::vector<std::uint32_t>& order() { return order_; }

    // A new or changed record goes before the first one whose key is greater or equal.
    void insert(const RecordStore& store, std::uint32_t place);
    void remove(std::uint32_t place);

private:
    std::string keyOf(const RecordStore& store, std::uint32_t place) const;
    int compare(const std::string& a, const std::string& b) const;

    std::vector<int> keyFields_;
    bool descending_;
    std::shared_ptr<const TextCollator> collator_;
    std::vector<std::uint32_t> order_;
};
