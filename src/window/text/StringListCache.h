#pragma once
// The display lists that one context keeps for composed strings, by glyph
// set and bytes. It holds at most a fixed number; the string drawn least
// recently falls out first. It only keeps the books: the caller creates and
// deletes the lists it is handed.

#include "StringBitmap.h"

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CachedString {
    unsigned list = 0;   // the display list that draws the composed bitmap
    StringBitmap layout; // its glyphs' places (the bits live in the list)
};

class StringListCache {
  public:
    explicit StringListCache(std::size_t capacity) : capacity_(capacity) {}

    // The entry for these bytes of the glyph set, now the most recently used;
    // null when there is none.
    const CachedString* Find(unsigned glyphSet, std::string_view bytes);

    // Keeps entry for these bytes (replacing one there is); returns the
    // lists that no longer have an entry, for the caller to delete.
    std::vector<unsigned> Add(unsigned glyphSet, std::string_view bytes, CachedString entry);

    // Forgets every string of the glyph set; returns their lists.
    std::vector<unsigned> RemoveGlyphSet(unsigned glyphSet);

    std::size_t Size() const { return byKey_.size(); }

  private:
    using Key = std::pair<unsigned, std::string>;
    using KeyView = std::pair<unsigned, std::string_view>;
    struct KeyOrder {
        using is_transparent = void;
        static KeyView View(const Key& key) { return {key.first, key.second}; }
        static KeyView View(const KeyView& key) { return key; }
        template <typename A, typename B> bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Entry {
        Key key;
        CachedString value;
    };
    using Recency = std::list<Entry>; // most recently used first

    std::size_t capacity_;
    Recency recency_;
    std::map<Key, Recency::iterator, KeyOrder> byKey_;
};
