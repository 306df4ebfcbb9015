/*
 * Builds the block list from a plain vector, copies one block when a row is set, flattens the
 * blocks back into a vector, and compares two lists block by block. Each block is a shared,
 * read-only vector of at most kBlockRows rows. Every block except the last is full, which is why
 * row i is always found in block i / kBlockRows at slot i % kBlockRows.
 */
#include "core/domain/catalogue_rows.h"

#include <algorithm>

namespace quillo {

CatalogueRows::CatalogueRows(const std::vector<CatalogProduct>& rows)
    : CatalogueRows(std::vector<CatalogProduct>(rows)) {}

CatalogueRows::CatalogueRows(std::vector<CatalogProduct>&& rows) : size_(rows.size()) {
    // Ceiling division: 600 rows give (600 + 255) / 256 = 3 blocks, and the last one holds 88
    // rows.
    blocks_.reserve((rows.size() + kBlockRows - 1) / kBlockRows);
    for (std::size_t first = 0; first < rows.size(); first += kBlockRows) {
        const std::size_t last = std::min(rows.size(), first + kBlockRows);
        blocks_.push_back(std::make_shared<const Block>(
            std::make_move_iterator(rows.begin() + std::ptrdiff_t(first)),
            std::make_move_iterator(rows.begin() + std::ptrdiff_t(last))));
    }
}

void CatalogueRows::set(std::size_t i, CatalogProduct row) {
    auto& block = blocks_[i / kBlockRows];
    // The block is copied and the pointer swapped, so any other list sharing the old block keeps
    // the old row. There is no bounds check, so i must be below size().
    auto copy = std::make_shared<Block>(*block);
    (*copy)[i % kBlockRows] = std::move(row);
    block = std::move(copy);
}

std::vector<CatalogProduct> CatalogueRows::toVector() const {
    std::vector<CatalogProduct> out;
    out.reserve(size_);
    for (const auto& block : blocks_) out.insert(out.end(), block->begin(), block->end());
    return out;
}

bool operator==(const CatalogueRows& a, const CatalogueRows& b) {
    // Equal sizes mean equal block counts, so the loop can index b's blocks by a's.
    if (a.size_ != b.size_) return false;
    // Lists sharing a block hold the same rows there: only the blocks a refresh copied differ.
    for (std::size_t i = 0; i < a.blocks_.size(); ++i)
        if (a.blocks_[i] != b.blocks_[i] && *a.blocks_[i] != *b.blocks_[i]) return false;
    return true;
}

}  // namespace quillo
