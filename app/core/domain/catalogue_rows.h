#pragma once

#include "core/domain/catalog_product.h"

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quillo {

// The live catalogue's rows, read-only, kept in shared immutable blocks: a copy shares every
// block, and setting one row copies only its block. The catalogue is copied to each listener
// after every sale, and at a supermarket's size a whole-list copy (and its free on the UI thread)
// would cost more than the sale's own re-read.
class CatalogueRows {
public:
    static constexpr std::size_t kBlockRows = 256;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = CatalogProduct;
        using difference_type = std::ptrdiff_t;
        using pointer = const CatalogProduct*;
        using reference = const CatalogProduct&;

        const_iterator() = default;
        const_iterator(const CatalogueRows* rows, difference_type at) : rows_(rows), at_(at) {}

        reference operator*() const { return (*rows_)[std::size_t(at_)]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {rows_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {rows_, at_--}; }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.at_ <=> b.at_;
        }

    private:
        const CatalogueRows* rows_ = nullptr;
        difference_type at_ = 0;
    };
    using iterator = const_iterator;
    using value_type = CatalogProduct;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = const CatalogProduct&;
    using reference = const CatalogProduct&;

    CatalogueRows() = default;
    CatalogueRows(const std::vector<CatalogProduct>& rows);  // NOLINT: a list is its rows
    CatalogueRows(std::vector<CatalogProduct>&& rows);       // NOLINT
    CatalogueRows(std::initializer_list<CatalogProduct> rows)
        : CatalogueRows(std::vector<CatalogProduct>(rows)) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CatalogProduct& operator[](std::size_t i) const {
        return (*blocks_[i / kBlockRows])[i % kBlockRows];
    }
    const CatalogProduct& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("CatalogueRows::at");
        return (*this)[i];
    }
    const CatalogProduct& front() const { return (*this)[0]; }
    const CatalogProduct& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, difference_type(size_)}; }

    // Replaces row i, copying only the block that holds it.
    void set(std::size_t i, CatalogProduct row);
    std::vector<CatalogProduct> toVector() const;

    friend bool operator==(const CatalogueRows& a, const CatalogueRows& b);

private:
    using Block = std::vector<CatalogProduct>;
    std::vector<std::shared_ptr<const Block>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace quillo
