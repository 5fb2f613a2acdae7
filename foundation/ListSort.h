#pragma once

// The lists' quicksort over indexes: middle element as pivot, exchanging entries, the pivot index following
// its entry when it moves. The order of equal entries is not kept.
template <typename TCompare, typename TExchange>
void IndexQuickSort(int left, int right, const TCompare& compare, const TExchange& exchange)
{
    int i = left;
    do {
        i = left;
        int j = right;
        int pivot = left + (right - left) / 2;
        do {
            while (compare(i, pivot) < 0) {
                ++i;
            }
            while (compare(j, pivot) > 0) {
                --j;
            }
            if (i <= j) {
                if (i != j) {
                    exchange(i, j);
                }
                if (pivot == i) {
                    pivot = j;
                } else if (pivot == j) {
                    pivot = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) {
            IndexQuickSort(left, j, compare, exchange);
        }
        left = i;
    } while (i < right);
}

// Binary search over sorted entries: true when found; index is the position, or where the key would go. With
// accepted duplicates the index is the first of the equal entries, else the one the search met.
template <typename TCompareAt>
bool IndexBinarySearch(int count, bool acceptDuplicates, const TCompareAt& compareAt, int& index)
{
    bool found = false;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int order = compareAt(mid);
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (order == 0) {
                found = true;
                if (!acceptDuplicates) {
                    low = mid;
                }
            }
        }
    }
    index = low;
    return found;
}
