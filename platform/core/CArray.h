// The class library's growable array, over std::vector. ARG_TYPE is how elements are passed in.
#pragma once

#include "WinTypes.h"

#include <cassert>
#include <stdexcept>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    INT_PTR Add(ARG_TYPE item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        assert(index >= 0 && count >= 0 && index + count <= GetSize());
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void SetSize(INT_PTR size) { m_items.resize(static_cast<std::size_t>(size)); }

    const TYPE& GetAt(INT_PTR index) const { return At(index); }
    TYPE& ElementAt(INT_PTR index) { return At(index); }
    void SetAt(INT_PTR index, ARG_TYPE item) { At(index) = item; }
    const TYPE& operator[](INT_PTR index) const { return At(index); }
    TYPE& operator[](INT_PTR index) { return At(index); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // An index outside the array throws instead of touching memory that is not an element.
    TYPE& At(INT_PTR index) { return m_items.at(static_cast<std::size_t>(index)); }
    const TYPE& At(INT_PTR index) const { return m_items.at(static_cast<std::size_t>(index)); }

    std::vector<TYPE> m_items;
};
