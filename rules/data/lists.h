#pragma once
// The list templates of the rule model and the data tables: an ordered pointer list that deletes
// only the items it owns, a plain pointer list, and a value list (GUID lists with their set
// operations and the split of long lists for IN conditions).
#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/guid.h"

namespace BVT_Lib {

template <class T>
class CMPtrList {
 public:
  CMPtrList() = default;
  CMPtrList(const CMPtrList&) = delete;
  CMPtrList& operator=(const CMPtrList&) = delete;
  virtual ~CMPtrList() { RemoveAll(); }

  // Appends the item and takes ownership of it.
  void Add(T* item) {
    items_.push_back(item);
    owned_.insert(item);
  }
  // Adds every item of the other list (which keeps its own ownership records).
  void AddRange(const CMPtrList& other) {
    for (T* item : other.items_) Add(item);
  }
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  T* GetAt(int index) const {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("CMPtrList: index out of range");
    return items_[static_cast<size_t>(index)];
  }
  // Deletes the item when owned and takes it out of the list.
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) throw std::invalid_argument("CMPtrList<T>::Remove: target item not found");
    items_.erase(it);
    if (owned_.erase(item)) delete item;
  }
  // Takes or gives up ownership of an item of the list.
  void SetOwnedTo(T* item, bool owned) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end())
      throw std::invalid_argument("CMPtrList<T>::SetOwnedTo: target item not found");
    if (owned)
      owned_.insert(item);
    else
      owned_.erase(item);
  }
  bool IsOwned(const T* item) const { return owned_.count(const_cast<T*>(item)) > 0; }
  // Deletes the owned items and empties the list.
  void RemoveAll() {
    for (T* item : owned_) delete item;
    std::vector<T*>().swap(items_);
    std::unordered_set<T*>().swap(owned_);
  }
  // Moves every item, with its ownership, to the end of `target`.
  void MoveAllTo(CMPtrList& target) {
    for (T* item : items_) {
      target.items_.push_back(item);
      if (IsOwned(item)) target.owned_.insert(item);
    }
    items_.clear();
    owned_.clear();
  }
  // Stable ascending exchange sort on a key; neighbours swap only when the first key is greater.
  template <class Key>
  void SortBy(Key key) {
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (size_t i = 1; i < items_.size(); ++i) {
        if (key(*items_[i - 1]) > key(*items_[i])) {
          std::swap(items_[i - 1], items_[i]);
          swapped = true;
        }
      }
    }
  }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
  std::unordered_set<T*> owned_;  // the items it deletes
};

template <class T>
class CMSimplePtrList {
 public:
  virtual ~CMSimplePtrList() = default;  // never deletes its items
  void Add(T* item) { items_.push_back(item); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  T* GetAt(int index) const {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("CMSimplePtrList: index out of range");
    return items_[static_cast<size_t>(index)];
  }
  void RemoveAll(bool deleteItems) {
    if (deleteItems)
      for (T* item : items_) delete item;
    std::vector<T*>().swap(items_);
  }

 private:
  std::vector<T*> items_;
};

template <class T>
class CMSimpleValueList {
 public:
  virtual ~CMSimpleValueList() = default;
  void Add(const T& value) { values_.push_back(value); }
  int GetCount() const { return static_cast<int>(values_.size()); }
  bool IsEmpty() const { return values_.empty(); }
  T GetAt(int index) const {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("CMSimpleValueList: index out of range");
    return values_[static_cast<size_t>(index)];
  }
  void SetAt(int index, const T& value) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("CMSimpleValueList: index out of range");
    values_[static_cast<size_t>(index)] = value;
  }
  void Resize(int count, const T& fill) { values_.resize(static_cast<size_t>(count), fill); }
  void RemoveAll() { std::vector<T>().swap(values_); }
  int IndexOf(const T& value) const {
    auto it = std::find(values_.begin(), values_.end(), value);
    return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
  }
  void AddUnique(const T& value) {
    if (IndexOf(value) < 0) values_.push_back(value);
  }
  void Append(const CMSimpleValueList& other) { values_.insert(values_.end(), other.values_.begin(), other.values_.end()); }
  void AssignDistinct(const CMSimpleValueList& other) {
    std::vector<T> copy = other.values_;
    RemoveAll();
    for (const T& v : copy) AddUnique(v);
  }
  const std::vector<T>& Values() const { return values_; }
  bool operator==(const CMSimpleValueList& o) const { return values_ == o.values_; }

 private:
  std::vector<T> values_;
};

using CMGuidValueList = CMSimpleValueList<CMGuid>;
using CMIntValueList = CMSimpleValueList<int>;

inline void AddUniqueGuid(CMGuidValueList& list, const CMGuid& guid) { list.AddUnique(guid); }

// Splits a GUID list for IN conditions of at most 50 values: the chunk holds the last 1..50
// values, the rest the ones before (a multiple of 50).
void SplitGuidListForQuery(const CMGuidValueList& source, CMGuidValueList& rest, CMGuidValueList& chunk);

// Owning list of GUID copies.
class CMGuidPtrList : public CMPtrList<CMGuid> {
 public:
  CMGuid* AddCopy(const CMGuid& guid) {
    auto* copy = new CMGuid(guid);
    Add(copy);
    return copy;
  }
  const CMGuid* Find(const CMGuid& guid) const {
    for (const CMGuid* g : *this)
      if (*g == guid) return g;
    return nullptr;
  }
};

}  // namespace BVT_Lib
