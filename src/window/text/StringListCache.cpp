/*
 * Keeps the entries in a list ordered by use and finds them through a map of list iterators; each
 * change must update both.
 */
#include "StringListCache.h"

const CachedString* StringListCache::Find(unsigned glyphSet, std::string_view bytes) {
    const auto found = byKey_.find(KeyView{glyphSet, bytes});
    if (found == byKey_.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the map stays valid.
    recency_.splice(recency_.begin(), recency_, found->second);
    return &found->second->value;
}

std::vector<unsigned> StringListCache::Add(unsigned glyphSet, std::string_view bytes,
                                           CachedString entry) {
    std::vector<unsigned> unused;
    const auto found = byKey_.find(KeyView{glyphSet, bytes});
    if (found != byKey_.end()) {
        // A list handed in again is still in use and must not be returned for deletion.
        if (found->second->value.list != entry.list)
            unused.push_back(found->second->value.list);
        recency_.erase(found->second);
        byKey_.erase(found);
    }
    Key key{glyphSet, std::string(bytes)};
    recency_.push_front({key, std::move(entry)});
    byKey_.emplace(std::move(key), recency_.begin());
    while (byKey_.size() > capacity_) {
        unused.push_back(recency_.back().value.list);
        // The key lives in the last entry, so the map is cleared before the entry goes.
        byKey_.erase(recency_.back().key);
        recency_.pop_back();
    }
    return unused;
}

std::vector<unsigned> StringListCache::RemoveGlyphSet(unsigned glyphSet) {
    std::vector<unsigned> removed;
    for (auto it = recency_.begin(); it != recency_.end();) {
        if (it->key.first != glyphSet) {
            ++it;
            continue;
        }
        removed.push_back(it->value.list);
        byKey_.erase(it->key);
        it = recency_.erase(it);
    }
    return removed;
}
