// A grid of cells (rows first); a read past its edges answers a zero cell, a write there is refused.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

template <typename T>
class TCRaster {
public:
    TCRaster() = default;
    TCRaster(const TCRaster&) = delete;
    TCRaster& operator=(const TCRaster&) = delete;

    // The cells are left uninitialised. The counts are recorded even when the answer is false.
    bool Create(int rows, int columns) { return CreateWithStride(rows, columns, columns); }

    // A stride shorter than a row would let the last rows read past the block: refused.
    bool CreateWithStride(int rows, int columns, int stride) {
        cells_.reset();
        rowTable_.reset();
        rowCount_ = rows;
        columnCount_ = columns;
        if (rows <= 0 || columns <= 0 || stride < columns) return false;
        const size_t cellCount = static_cast<size_t>(rows) * static_cast<size_t>(stride);
        cells_.reset(new (std::nothrow) T[cellCount]);
        rowTable_.reset(new (std::nothrow) T*[static_cast<size_t>(rows)]);
        if (cells_ == nullptr || rowTable_ == nullptr) {
            cells_.reset();
            rowTable_.reset();
            return false;
        }
        for (int r = 0; r < rows; ++r) rowTable_[r] = cells_.get() + static_cast<size_t>(r) * stride;
        return true;
    }

    // Copies rows x stride cells of data; a null source is refused like a bad size.
    bool Load(int rows, int columns, int stride, const T* data) {
        if (data == nullptr || !CreateWithStride(rows, columns, stride)) return false;
        std::memcpy(cells_.get(), data, static_cast<size_t>(rows) * static_cast<size_t>(stride) * sizeof(T));
        return true;
    }

    T Get(int row, int column) const {
        if (rowTable_ == nullptr || row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_)
            return T();
        return rowTable_[row][column];
    }

    bool Set(T value, int row, int column) {
        if (rowTable_ == nullptr || row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_)
            return false;
        rowTable_[row][column] = value;
        return true;
    }

    void GetSize(int* rows, int* columns) const {
        if (rows != nullptr) *rows = rowCount_;
        if (columns != nullptr) *columns = columnCount_;
    }

private:
    std::unique_ptr<T[]> cells_;
    std::unique_ptr<T*[]> rowTable_;
    int columnCount_ = -1;
    int rowCount_ = -1;
};
